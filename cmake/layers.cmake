# The library's families, bottom first: each builds on the ones before it, never on one
# after it. src/CMakeLists.txt makes one target of each, in this order, and the layer
# check (check_layers.cmake) holds every include to it. lifetime, the top, is the library
# as a whole: its load and unload steps, and in lifetime/entry/ the platform's entry
# points (DllMain, the native library's constructor and destructor).
set(QV_FAMILIES core strings lists memory time dialogs bitmaps files lifetime)

# The public headers (include/qvcore/) of each family; qvcore_version.h is generated.
# export.h (QV_API, qv_long, the handle types) is the base below them all and below the
# seam, which every layer of the library may include.
set(QV_BASE_HEADERS export.h)
set(QV_FAMILY_HEADERS_core errors.h version.h qvcore_version.h)
set(QV_FAMILY_HEADERS_strings strings.h)
set(QV_FAMILY_HEADERS_lists lists.h)
set(QV_FAMILY_HEADERS_memory memory.h)
set(QV_FAMILY_HEADERS_time time.h periodicals.h)
set(QV_FAMILY_HEADERS_dialogs dialogs.h)
set(QV_FAMILY_HEADERS_bitmaps bitmaps.h)
set(QV_FAMILY_HEADERS_files files.h)
set(QV_FAMILY_HEADERS_lifetime qvcore.h)

# The files the check reads under src/, sim/ and include/ (relative to those folders).
set(QV_LAYERED_PATTERNS *.h *.hh *.hpp *.hxx *.inc *.ipp *.c *.cc *.cpp *.cxx)
