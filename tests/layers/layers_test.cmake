# The layer check itself (run with cmake -P): small trees, each with one line of code (an
# include, a definition), held to what the check must say of them. Inputs (-D): SOURCE_DIR, WORK_DIR.
cmake_minimum_required(VERSION 3.20)

set(check ${SOURCE_DIR}/cmake/check_layers.cmake)
set(failures "")

# case(<name> <file in the tree> <line> <pass|fail>)
function(case name file line verdict)
  set(root ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(existing src/core/version.cpp src/platform/sys/sys.h src/platform/win32/gdi.cpp
                   src/platform/win32/msvc/heap.cpp
                   sim/src/world.h sim/include/qvsim/sim.h include/qvcore/export.h
                   include/qvcore/lists.h include/qvcore/memory.h src/lists/dlist_words.h
                   src/time/clock_rules.h src/lifetime/lifetime.h)
    file(WRITE ${root}/${existing} "// present\n")
  endforeach()
  file(WRITE ${root}/${file} "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${check} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(status EQUAL 0)
    set(got pass)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL verdict)
    set(failures "${failures}${name}: expected ${verdict}, got ${got}\n${out}\n" PARENT_SCOPE)
  endif()
endfunction()

case(logic_seam src/core/errors.cpp "#include \"sys/sys.h\"" pass)
case(logic_public src/core/errors.cpp "#include <qvcore/export.h>" pass)
case(logic_sibling src/core/errors.cpp "#include \"version.cpp\"" pass)
case(logic_standard src/core/errors.cpp "#include <cstring>" pass)
case(logic_windows src/core/errors.cpp "#include <windows.h>" fail)
case(logic_winuser src/lists/dlist.cpp "#include <winuser.h>" fail)
case(logic_sim_header src/core/errors.cpp "#include <qvsim/sim.h>" fail)
case(logic_sim_private src/core/errors.cpp "#include \"../../sim/src/world.h\"" fail)
case(logic_backend src/core/errors.cpp "#include \"../platform/win32/gdi.cpp\"" fail)
case(logic_missing src/core/errors.cpp "#include \"nowhere.h\"" fail)
case(seam_logic src/platform/sys/gdi.h "#include \"../../core/version.cpp\"" fail)
case(sim_seam sim/src/gdi.cpp "#include \"sys/sys.h\"" pass)
case(sim_logic sim/src/gdi.cpp "#include \"../../src/core/version.cpp\"" fail)
case(sim_pure_standard sim/include/qvsim/dialog_template.h "#include <cstdint>" pass)
case(sim_pure_seam sim/include/qvsim/dialog_template.h "#include \"sys/sys.h\"" fail)
case(sim_pure_sim sim/include/qvsim/dialog_template.h "#include <qvsim/sim.h>" fail)
case(backend_windows src/platform/win32/user.cpp "#include <windows.h>" pass)
case(backend_sim src/platform/win32/user.cpp "#include <qvsim/sim.h>" fail)
case(msvc_windows src/platform/win32/msvc/heap.cpp "#include <windows.h>" pass)
case(msvc_sibling src/platform/win32/msvc/program/entry.cpp "#include \"../heap.cpp\"" pass)
case(msvc_seam src/platform/win32/msvc/heap.cpp "#include \"sys/sys.h\"" fail)
case(msvc_public src/platform/win32/msvc/heap.cpp "#include <qvcore/export.h>" fail)
case(msvc_backend src/platform/win32/msvc/heap.cpp "#include \"../gdi.cpp\"" fail)
case(backend_msvc src/platform/win32/user.cpp "#include \"msvc/heap.cpp\"" fail)
case(public_seam include/qvcore/lists.h "#include \"../../src/platform/sys/sys.h\"" fail)

# The order of the families (core strings lists memory time ... lifetime): a family reaches
# down, never up, by a private header or by a public one.
case(family_lower_private src/memory/memory.cpp "#include \"../lists/dlist_words.h\"" pass)
case(family_lower_public src/time/periodical.cpp "#include <qvcore/lists.h>" pass)
case(family_own_public src/lists/xplist.cpp "#include <qvcore/lists.h>" pass)
case(family_higher_private src/lists/xplist.cpp "#include \"../time/clock_rules.h\"" fail)
case(family_higher_public src/lists/xplist.cpp "#include <qvcore/memory.h>" fail)
case(family_higher_public_quoted src/core/errors.cpp
     "#include \"../../include/qvcore/lists.h\"" fail)
case(family_lifetime src/core/errors.cpp "#include \"../lifetime/lifetime.h\"" fail)
case(family_unknown_public src/core/errors.cpp "#include <qvcore/nowhere.h>" fail)
case(public_lower include/qvcore/memory.h "#include \"lists.h\"" pass)
case(public_higher include/qvcore/lists.h "#include \"memory.h\"" fail)
case(public_private include/qvcore/memory.h "#include \"../../src/lists/dlist_words.h\"" fail)
case(seam_base src/platform/sys/base.h "#include <qvcore/export.h>" pass)
case(seam_core_public src/platform/sys/base.h "#include <qvcore/errors.h>" fail)
case(seam_family_public src/platform/sys/base.h "#include <qvcore/lists.h>" fail)
case(base_standard include/qvcore/export.h "#include <stdint.h>" pass)
case(base_public include/qvcore/export.h "#include \"lists.h\"" fail)
case(base_seam include/qvcore/export.h "#include \"../../src/platform/sys/sys.h\"" fail)
case(entry_lifetime src/lifetime/entry/so_entry.cpp "#include \"../lifetime.h\"" pass)
case(entry_windows src/lifetime/entry/dll_main.cpp "#include <windows.h>" pass)
case(entry_backend src/lifetime/entry/dll_main.cpp "#include \"../../platform/win32/gdi.cpp\"" pass)
case(entry_msvc src/lifetime/entry/dll_main.cpp "#include \"../../platform/win32/msvc/heap.cpp\"" fail)
case(entry_sim src/lifetime/entry/so_entry.cpp "#include <qvsim/sim.h>" fail)
case(entry_family src/lifetime/entry/so_entry.cpp "#include \"../../time/clock_rules.h\"" fail)
case(backend_lifetime src/platform/win32/user.cpp "#include \"../../lifetime/lifetime.h\"" fail)

# Every file belongs to a layer.
case(unclassified_folder src/widgets/widget.cpp "// no family of that name" fail)
case(unclassified_src_file src/stray.cpp "// beside the families" fail)
case(unclassified_platform src/platform/native/so_entry.cpp "// no such platform" fail)
case(unclassified_include include/other/other.h "// not under qvcore/" fail)
case(unclassified_public include/qvcore/widgets.h "// assigned to no family" fail)
case(unclassified_fragment src/widgets/table.inc "// an included fragment" fail)
case(unclassified_c_source src/widgets/widget.c "// C, not C++" fail)

# Entry points live in src/lifetime/entry/ only.
set(dll_main "extern \"C\" int DllMain(void* instance, unsigned long reason, void* reserved) {}")
set(constructor "__attribute__((constructor)) static void OnLoad() {}")
case(entry_dll_main src/lifetime/entry/dll_main.cpp "${dll_main}" pass)
case(entry_constructor src/lifetime/entry/so_entry.cpp "${constructor}" pass)
case(dll_main_in_backend src/platform/win32/user.cpp "${dll_main}" fail)
case(dll_main_in_lifetime src/lifetime/lifetime.cpp "${dll_main}" fail)
case(constructor_in_family src/lists/dlist.cpp "${constructor}" fail)
case(destructor_in_sim sim/src/world.cpp "__attribute__((used, destructor)) void End() {}" fail)
case(gnu_constructor_in_family src/time/clock.cpp "[[gnu::constructor]] void Start() {}" fail)
case(init_array_in_family src/time/clock.cpp
     "__attribute__((section(\".init_array\"))) void (*gStart)() = nullptr;" fail)
# The runtime layer's start-up declares and calls DllMain: no definition.
case(dll_main_called src/platform/win32/msvc/dll_entry.cpp
     "int DllMain(void*, unsigned long, void*); int Start() { return DllMain(0, 1, 0); }" pass)
case(dll_main_in_comment src/core/errors.cpp "// DllMain(instance) { runs first" pass)

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
