// Only the simulation: the file table of the file search.
#include "world.h"

#include <cctype>
#include <cstring>
#include <set>

namespace qv::sim {

namespace {

struct Entry {
    std::string directory;
    std::string name;
    std::string shortName;
    uint64_t size;
    uint32_t attributes;
};

struct FilesState {
    std::vector<Entry> entries;
    std::vector<std::string> searchRequests;
    std::set<uintptr_t> searches;
    uintptr_t nextSearch = 0x5000;
};

FilesState& State() {
    return AreaState<FilesState>();
}

void Split(const std::string& path, std::string* directory, std::string* name) {
    size_t slash = path.find_last_of('\\');
    *directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

char Fold(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) {
            return false;
        }
    }
    return true;
}

// '*' is any run of characters, '?' any one character; letters match either case. One
// pass with a single point to back up to (the last star), so that no pattern takes
// more than length × length steps, however many stars it holds.
bool Glob(const char* pattern, const char* name) {
    const char* star = nullptr; // the last star met, and where in name it stands
    const char* starName = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = ++pattern;
            starName = name;
        } else if (*pattern != '\0' && (*pattern == '?' || Fold(*pattern) == Fold(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star; // the star takes one more character
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*') {
        ++pattern;
    }
    return *pattern == '\0';
}

void Fill(const Entry& e, sys::FindData* data) {
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = e.attributes;
    data->ftCreationTime = {0x11111111, 0x01d00000};
    data->ftLastAccessTime = {0x33333333, 0x01d00000};
    data->ftLastWriteTime = {0x22222222, 0x01d00000};
    data->nFileSizeHigh = static_cast<uint32_t>(e.size >> 32);
    data->nFileSizeLow = static_cast<uint32_t>(e.size);
    std::snprintf(data->cFileName, sizeof data->cFileName, "%s", e.name.c_str());
    std::snprintf(data->cAlternateFileName, sizeof data->cAlternateFileName, "%s",
                  e.shortName.c_str());
}

void ResetFiles() {
    FilesState& s = State();
    s.entries.clear();
    s.searchRequests.clear();
    // Searches left open are the finding of the test that left them; the count goes on.
}

void CountFiles(Resources& r) {
    r.findHandles += static_cast<long>(State().searches.size());
}

Area gArea("files", &ResetFiles, &CountFiles);

} // namespace

void AddFile(const std::string& path, uint64_t size, const std::string& shortName,
             uint32_t attributes) {
    Entry e;
    Split(path, &e.directory, &e.name);
    e.shortName = shortName;
    e.size = size;
    e.attributes = attributes;
    State().entries.push_back(e);
}

void AddDirectory(const std::string& path) {
    AddFile(path, 0, "", sys::kFileAttributeDirectory);
}

const std::vector<std::string>& SearchRequests() {
    return State().searchRequests;
}

} // namespace qv::sim

namespace qv::sys {

SearchHandle FindFirstFileA(const char* name, FindData* data) {
    sim::FilesState& s = sim::State();
    s.searchRequests.emplace_back(name);
    if (sim::ShouldFail("FindFirstFileA")) {
        SetLastError(sys::kErrorFileNotFound);
        return InvalidSearchHandle();
    }
    std::string directory, pattern;
    sim::Split(name, &directory, &pattern);
    for (const sim::Entry& e : s.entries) {
        if (!pattern.empty() && sim::SameText(e.directory, directory) &&
            (sim::Glob(pattern.c_str(), e.name.c_str()) ||
             (!e.shortName.empty() && sim::Glob(pattern.c_str(), e.shortName.c_str())))) {
            sim::Fill(e, data);
            uintptr_t handle = s.nextSearch++;
            s.searches.insert(handle);
            return reinterpret_cast<SearchHandle>(handle);
        }
    }
    SetLastError(sys::kErrorFileNotFound);
    return InvalidSearchHandle();
}

bool FindClose(SearchHandle search) {
    return sim::State().searches.erase(reinterpret_cast<uintptr_t>(search)) != 0;
}

} // namespace qv::sys
