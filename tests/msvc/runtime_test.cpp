// The runtime layer itself, in the forms this program and a probe DLL link (the same
// objects as in qvcore.dll): the formatters' results, the stack probe, new and delete, the
// type descriptors' vtable, and the DLL entry point's order at load and unload. Exit code
// 0 passes.
#include <windows.h>

#include <stdio.h>

#include "probes/runtime_record.h"
#include "support/check.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <new>
#include <typeinfo>

// The vtable that every type descriptor begins with.
extern "C" const void* const gTypeInfoVtable __asm__("??_7type_info@@6B@");

namespace {

int Legacy(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = _vsnprintf(buffer, size, format, args);
    va_end(args);
    return result;
}

int Measure(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = _vscprintf(format, args);
    va_end(args);
    return result;
}

void TestFormatters() {
    // The legacy formatter: -1 and no NUL when cut, the count and no NUL when exact.
    struct Case {
        size_t size;
        int result;
        const char* written;
        bool terminated;
    };
    const Case cases[] = {
        {4, -1, "abcd", false},
        {6, 6, "abcdef", false},
        {7, 6, "abcdef", true},
        {1, -1, "a", false},
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::memset(buffer, 'X', sizeof buffer);
        QV_CHECK(Legacy(buffer, c.size, "%s", "abcdef") == c.result);
        QV_CHECK(std::memcmp(buffer, c.written, std::strlen(c.written)) == 0);
        QV_CHECK((buffer[std::strlen(c.written)] == '\0') == c.terminated);
        QV_CHECK(c.terminated || buffer[c.size] == 'X');
    }
    QV_CHECK(Legacy(nullptr, 0, "%d-%s", 1234, "ab") == 7);
    QV_CHECK(Measure("%d-%s", 1234, "ab") == 7);
    QV_CHECK(Measure("") == 0);

    // C99's: the length the whole output needs, always terminated.
    char buffer[16];
    std::memset(buffer, 'X', sizeof buffer);
    QV_CHECK(std::snprintf(buffer, 4, "%s", "abcdef") == 6 && std::strcmp(buffer, "abc") == 0);
    QV_CHECK(buffer[4] == 'X');
    QV_CHECK(std::snprintf(buffer, 6, "%s", "abcdef") == 6 && std::strcmp(buffer, "abcde") == 0);
    QV_CHECK(std::snprintf(nullptr, 0, "%lld|%zu|%.2f", -5LL, size_t{7}, 0.125) == 9);
    QV_CHECK(std::snprintf(buffer, sizeof buffer, "%lld|%zu|%.2f", -5LL, size_t{7}, 0.125) == 9);
    QV_CHECK(std::strcmp(buffer, "-5|7|0.12") == 0 || std::strcmp(buffer, "-5|7|0.13") == 0);
}

// Frames of 64 KiB each: the stack grows only through the probe's touches, page by page.
__attribute__((noinline)) int DeepFrames(int depth) {
    volatile char frame[64 * 1024];
    frame[0] = static_cast<char>(depth);
    frame[sizeof frame - 1] = static_cast<char>(depth);
    int below = depth > 0 ? DeepFrames(depth - 1) : 0;
    return below + frame[0] + frame[sizeof frame - 1];
}

struct alignas(64) Wide {
    char bytes[64];
};

struct Polymorphic {
    virtual ~Polymorphic() = default;
};

void TestHeapStackAndTypes() {
    QV_CHECK(DeepFrames(10) == 110);

    auto* one = new int(5);
    auto* many = new int[100]();
    QV_CHECK(*one == 5 && many[99] == 0);
    delete one;
    delete[] many;
    auto* wide = new Wide;
    auto* wides = new Wide[3];
    QV_CHECK(reinterpret_cast<uintptr_t>(wide) % 64 == 0);
    QV_CHECK(reinterpret_cast<uintptr_t>(wides) % 64 == 0);
    delete wide;
    delete[] wides;

    const void* descriptor = &typeid(Polymorphic);
    QV_CHECK(*static_cast<const void* const*>(descriptor) == &gTypeInfoVtable);
}

template <typename F>
F Function(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

void TestDllEntry() {
    HMODULE probe = LoadLibraryA("runtime_probe.dll");
    QV_CHECK(probe != nullptr);
    if (probe == nullptr) {
        return;
    }
    auto initialized = Function<int (*)()>(probe, "ProbeInitialized");
    auto makeStatics = Function<void (*)(RuntimeRecord*)>(probe, "ProbeMakeStatics");
    auto fill = Function<int (*)()>(probe, "ProbeFillExitTable");
    QV_CHECK(initialized != nullptr && makeStatics != nullptr && fill != nullptr);
    if (initialized == nullptr || makeStatics == nullptr || fill == nullptr) {
        return;
    }
    QV_CHECK(initialized() == 1);
    static RuntimeRecord record = {};
    makeStatics(&record);
    // 32 places: the global object's destructor and the three statics' hold four.
    QV_CHECK(fill() == 28);
    QV_CHECK(record.count == 0);
    QV_CHECK(FreeLibrary(probe) != 0);
    QV_CHECK(GetModuleHandleA("runtime_probe.dll") == nullptr);
    // DllMain's detach step first, then the exit table, the last registered first.
    const int expected[] = {kDllMainDetach, kStaticThird, kStaticSecond, kStaticFirst,
                            kGlobalDestroyed};
    QV_CHECK(record.count == 5);
    QV_CHECK(std::memcmp(record.events, expected, sizeof expected) == 0);
}

} // namespace

int main() {
    qvmsvc::StartTest();
    TestFormatters();
    TestHeapStackAndTypes();
    TestDllEntry();
    return qvmsvc::EndTest("runtime");
}
