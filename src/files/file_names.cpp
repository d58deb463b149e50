#include <qvcore/files.h>

#include "path_rules.h"

#include "../core/ansi_code_page.h"

#include "sys/sys.h"

namespace {

// The first entry for name into *data; the search is closed at once.
bool FindFirstEntry(const char* name, qv::sys::FindData* data) {
    qv::sys::SearchHandle search = qv::sys::FindFirstFileA(name, data);
    if (search == qv::sys::InvalidSearchHandle()) {
        return false;
    }
    qv::sys::FindClose(search);
    return true;
}

} // namespace

#if !defined(_WIN32)
static_assert(sizeof(WIN32_FIND_DATAA) == sizeof(qv::sys::FindData), "record size");
#endif

QV_API bool FileExists(const char* name) {
    qv::sys::FindData data;
    return FindFirstEntry(name, &data);
}

QV_API bool FindFileInfo(const char* name, WIN32_FIND_DATAA* data) {
    // Both records have the Win32 layout; on Windows the public one is only declared.
    return FindFirstEntry(name, reinterpret_cast<qv::sys::FindData*>(data));
}

QV_API void RealityCheckFileName(char* path, size_t size) {
    qv::sys::FindData data;
    if (!FindFirstEntry(path, &data)) {
        return;
    }
    // The platform terminates the name; never read past the record whatever it wrote.
    data.cFileName[sizeof data.cFileName - 1] = '\0';
    qv::files::ReplaceLastComponent(path, size, data.cFileName, qv::core::CodePageFor(path));
}
