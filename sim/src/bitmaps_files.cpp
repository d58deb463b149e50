// Only the simulation: the file table that CreateFileA, WriteFile and CloseHandle work on.
#include "world.h"

#include <map>

namespace qv::sim {

namespace {

// A handle leads to one of these by position. The name is a key into the file map, so what was
// written outlives the handle that wrote it.
struct OpenFile {
    bool open;
    std::string name;
};

struct FileState {
    std::map<std::string, std::vector<uint8_t>> files;
    // Closed entries stay in place, so a closed handle keeps pointing at its own closed entry and
    // cannot reach a file opened later.
    std::vector<OpenFile> handles; // never reused
    std::vector<FileOpenRequest> openRequests;
    std::vector<uint32_t> writeRequests;
};

// Handles are this base plus 0x10 times a number counted from 1, so the first one is 0x9100010.
constexpr uintptr_t kFileBase = 0x9100000;

FileState& State() {
    return AreaState<FileState>();
}

void ResetFiles() {
    // Drops the disk contents, the handles and both request logs together, so handle numbering
    // starts again at the first value.
    State() = FileState{};
}

void CountFiles(Resources& r) {
    for (const OpenFile& f : State().handles) {
        if (f.open) {
            ++r.openFiles;
        }
    }
}

Area gArea("file writing", &ResetFiles, &CountFiles);

// The inverse of the arithmetic in CreateFileA: 0x9100020 gives 0x20 / 0x10 - 1 = index 1. The
// base itself is refused because its index would wrap below zero. The pointer goes into a vector,
// so it must not be kept across another CreateFileA.
OpenFile* FindFile(sys::FileHandle handle) {
    auto value = reinterpret_cast<uintptr_t>(handle);
    if (value <= kFileBase || (value - kFileBase) % 0x10 != 0) {
        return nullptr;
    }
    size_t index = (value - kFileBase) / 0x10 - 1;
    auto& handles = State().handles;
    return index < handles.size() && handles[index].open ? &handles[index] : nullptr;
}

} // namespace

void PutDiskFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    State().files[name] = bytes;
}

// An empty file comes back as an empty vector; nullopt means that no file of that name exists.
std::optional<std::vector<uint8_t>> DiskFile(const std::string& name) {
    auto& files = State().files;
    auto it = files.find(name);
    if (it == files.end()) {
        return std::nullopt;
    }
    return it->second;
}

const std::vector<FileOpenRequest>& FileOpenRequests() {
    return State().openRequests;
}

const std::vector<uint32_t>& WriteRequests() {
    return State().writeRequests;
}

} // namespace qv::sim

namespace qv::sys {

FileHandle CreateFileA(const char* fileName, uint32_t desiredAccess, uint32_t creationDisposition) {
    sim::FileState& s = sim::State();
    // Logged before any check, so refused calls appear too, a null name as an empty string.
    s.openRequests.push_back(
        {fileName != nullptr ? fileName : "", desiredAccess, creationDisposition});
    if (sim::ShouldFail("CreateFileA") || fileName == nullptr || fileName[0] == '\0' ||
        creationDisposition != kCreateAlways || (desiredAccess & kGenericWrite) == 0) {
        return InvalidFile();
    }
    // Creates the entry or truncates the one already there, as create-always demands.
    s.files[fileName].clear();
    s.handles.push_back({true, fileName});
    return reinterpret_cast<FileHandle>(sim::kFileBase + 0x10 * s.handles.size());
}

bool WriteFile(FileHandle file, const void* data, uint32_t bytes, uint32_t* written) {
    sim::FileState& s = sim::State();
    s.writeRequests.push_back(bytes);
    *written = 0;
    sim::OpenFile* f = sim::FindFile(file);
    if (f == nullptr) {
        return false;
    }
    // A forced failure is a short write, not an error: 5 bytes requested store 2, and the call
    // still returns true. Callers notice it only by comparing the written count.
    uint32_t count = sim::ShouldFail("WriteFile") ? bytes / 2 : bytes;
    const auto* from = static_cast<const uint8_t*>(data);
    // There is no file position: each write appends to the named contents, whichever handle it
    // came through.
    auto& contents = s.files[f->name];
    contents.insert(contents.end(), from, from + count);
    *written = count;
    return true;
}

// A second close of the same handle returns false, because FindFile skips closed entries.
bool CloseHandle(FileHandle file) {
    sim::OpenFile* f = sim::FindFile(file);
    if (f == nullptr) {
        return false;
    }
    f->open = false;
    return true;
}

} // namespace qv::sys
