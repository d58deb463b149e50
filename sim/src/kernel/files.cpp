// Only the simulation: the disk, one file system for the file search (FindFirstFileA)
// and for file writing (CreateFileA, WriteFile, CloseHandle).
#include "code_page.h"

#include "../handle_table.h"
#include "../world.h"

#include <cctype>
#include <cstring>

namespace qv::sim {

namespace {

struct Entry {
    std::string directory; // both spelt as first added or written
    std::string name;
    std::string shortName;
    uint32_t attributes;
    uint64_t size;
    std::vector<uint8_t> bytes; // what was written or put; AddFile gives a size only
};

struct OpenFile {
    size_t entry; // entries are never removed while the world lasts
};

struct Search {};

struct DiskState {
    std::vector<Entry> entries; // the search reports the first that matches
    HandleTable<OpenFile, HandleKind::File> files;
    std::vector<FileOpenRequest> openRequests;
    std::vector<uint32_t> writeRequests;
    std::vector<std::string> searchRequests;
};

DiskState& State() {
    return StateOf<DiskState>();
}

// Searches left open are the finding of the test that left them: they stay, and the
// count goes on, until none is open.
HandleTable<Search, HandleKind::Search>& Searches() {
    return StateOf<HandleTable<Search, HandleKind::Search>>();
}

void ResetDisk() {
    State() = DiskState{};
    if (Searches().Live() == 0) {
        Searches().Clear();
    }
}

void CountDisk(Resources& r) {
    r[Resource::OpenFiles] += State().files.Live();
    r[Resource::FindHandles] += Searches().Live();
}

Area gArea("disk", &ResetDisk, &CountDisk);

// The platform names files in UTF-16, each path converted from the ANSI code page first:
// names are split, compared and matched a character at a time, so that the second byte
// of a double-byte character is never a separator, a wildcard or a letter.
size_t CharAt(const char* text) {
    return CharBytes(text, std::strlen(text));
}

void Split(const std::string& path, std::string* directory, std::string* name) {
    size_t slash = std::string::npos;
    for (size_t i = 0; i < path.size(); i += CharBytes(path.c_str() + i, path.size() - i)) {
        if (path[i] == '\\') {
            slash = i;
        }
    }
    *directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

char Fold(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The characters at a and b, of length n and m, are the same without regard to case.
bool SameCharacter(const char* a, size_t n, const char* b, size_t m) {
    return n == m && (n == 1 ? Fold(*a) == Fold(*b) : std::memcmp(a, b, n) == 0);
}

bool SameName(const std::string& a, const std::string& b) {
    const char* x = a.c_str();
    const char* y = b.c_str();
    while (*x != '\0' && *y != '\0') {
        size_t n = CharAt(x);
        size_t m = CharAt(y);
        if (!SameCharacter(x, n, y, m)) {
            return false;
        }
        x += n;
        y += m;
    }
    return *x == *y;
}

// '*' is any run of characters, '?' any one character; letters match either case. One
// pass with a single point to back up to (the last star), so that no pattern takes
// more than length × length steps, however many stars it holds.
bool Glob(const char* pattern, const char* name) {
    const char* star = nullptr; // the last star met, and where in name it stands
    const char* starName = nullptr;
    while (*name != '\0') {
        const size_t n = CharAt(name);
        const size_t p = *pattern != '\0' ? CharAt(pattern) : 0;
        if (*pattern == '*') {
            star = ++pattern;
            starName = name;
        } else if (p != 0 && (*pattern == '?' || SameCharacter(pattern, p, name, n))) {
            pattern += p;
            name += n;
        } else if (star != nullptr) {
            pattern = star; // the star takes one more character
            starName += CharAt(starName);
            name = starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*') {
        ++pattern;
    }
    return *pattern == '\0';
}

// The entry of that path, without regard to case, or null.
Entry* Lookup(const std::string& path) {
    std::string directory, name;
    Split(path, &directory, &name);
    for (Entry& e : State().entries) {
        if (SameName(e.directory, directory) && SameName(e.name, name)) {
            return &e;
        }
    }
    return nullptr;
}

// The entry of that path, made (spelt as given, with these attributes) when there is none.
Entry& Place(const std::string& path, uint32_t attributes) {
    if (Entry* e = Lookup(path)) {
        return *e;
    }
    Entry e{};
    Split(path, &e.directory, &e.name);
    e.attributes = attributes;
    State().entries.push_back(std::move(e));
    return State().entries.back();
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

} // namespace

void AddFile(const std::string& path, uint64_t size, const std::string& shortName,
             uint32_t attributes) {
    Entry& e = Place(path, attributes);
    e.attributes = attributes;
    e.shortName = shortName;
    e.size = size;
    e.bytes.clear();
}

void AddDirectory(const std::string& path) {
    AddFile(path, 0, "", sys::kFileAttributeDirectory);
}

void PutDiskFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    Entry& e = Place(path, sys::kFileAttributeArchive);
    e.bytes = bytes;
    e.size = bytes.size();
}

std::optional<std::vector<uint8_t>> DiskFile(const std::string& path) {
    const Entry* e = Lookup(path);
    if (e == nullptr || (e->attributes & sys::kFileAttributeDirectory) != 0) {
        return std::nullopt;
    }
    return e->bytes;
}

const std::vector<FileOpenRequest>& FileOpenRequests() {
    return State().openRequests;
}

const std::vector<uint32_t>& WriteRequests() {
    return State().writeRequests;
}

const std::vector<std::string>& SearchRequests() {
    return State().searchRequests;
}

} // namespace qv::sim

namespace qv::sys {

FileHandle CreateFileA(const char* fileName, uint32_t desiredAccess, uint32_t creationDisposition) {
    sim::DiskState& s = sim::State();
    s.openRequests.push_back(
        {fileName != nullptr ? fileName : "", desiredAccess, creationDisposition});
    if (sim::ShouldFail(sim::Op::CreateFileA) || fileName == nullptr || fileName[0] == '\0' ||
        creationDisposition != kCreateAlways || (desiredAccess & kGenericWrite) == 0) {
        return InvalidFile();
    }
    if (const sim::Entry* e = sim::Lookup(fileName);
        e != nullptr && (e->attributes & kFileAttributeDirectory) != 0) {
        SetLastError(kErrorAccessDenied); // as the platform answers for a directory
        return InvalidFile();
    }
    sim::Entry& e = sim::Place(fileName, kFileAttributeArchive);
    e.bytes.clear();
    e.size = 0;
    return s.files.Add<FileHandle>({static_cast<size_t>(&e - s.entries.data())});
}

bool WriteFile(FileHandle file, const void* data, uint32_t bytes, uint32_t* written) {
    sim::DiskState& s = sim::State();
    s.writeRequests.push_back(bytes);
    *written = 0;
    const sim::OpenFile* f = s.files.Find(file);
    if (f == nullptr) {
        return false;
    }
    uint32_t count = sim::ShouldFail(sim::Op::WriteFile) ? bytes / 2 : bytes;
    const auto* from = static_cast<const uint8_t*>(data);
    sim::Entry& e = s.entries[f->entry];
    e.bytes.insert(e.bytes.end(), from, from + count);
    e.size = e.bytes.size();
    *written = count;
    return true;
}

bool CloseHandle(FileHandle file) {
    return sim::State().files.Release(file);
}

SearchHandle FindFirstFileA(const char* name, FindData* data) {
    sim::DiskState& s = sim::State();
    s.searchRequests.emplace_back(name);
    if (sim::ShouldFail(sim::Op::FindFirstFileA)) {
        SetLastError(kErrorFileNotFound);
        return InvalidSearchHandle();
    }
    std::string directory, pattern;
    sim::Split(name, &directory, &pattern);
    for (const sim::Entry& e : s.entries) {
        if (!pattern.empty() && sim::SameName(e.directory, directory) &&
            (sim::Glob(pattern.c_str(), e.name.c_str()) ||
             (!e.shortName.empty() && sim::Glob(pattern.c_str(), e.shortName.c_str())))) {
            sim::Fill(e, data);
            return sim::Searches().Add<SearchHandle>({});
        }
    }
    SetLastError(kErrorFileNotFound);
    return InvalidSearchHandle();
}

bool FindClose(SearchHandle search) {
    return sim::Searches().Release(search);
}

} // namespace qv::sys
