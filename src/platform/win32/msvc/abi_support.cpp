// Only the runtime layer: what code compiled for Microsoft's C++ ABI refers to besides
// the heap, the exit table and type_info: the marker of floating-point use, the handler
// of a call to a pure virtual function, the stack probe, and the tag of the nothrow
// forms of new.
#include <stdlib.h>

#include <new>

// Referred to by every object that uses floating point; its value means nothing.
extern "C" {
int _fltused = 0x9875;
}

// A pure virtual function called while its object is being made or destroyed: a fault
// of the caller, which ends the process as Microsoft's runtime does.
extern "C" int __cdecl _purecall() {
    abort();
}

// Named by `new (std::nothrow)`; code that calls a class's nothrow form instead of
// inlining it (a Debug build) passes its address.
namespace std {
const nothrow_t nothrow{};
} // namespace std

// The stack probe for frames larger than a page: touches each page from the caller's
// stack pointer down by RAX bytes, so the guard page grows the stack in order. Every
// register is kept; the caller moves RSP itself.
__asm__(R"(
    .text
    .globl __chkstk
    .p2align 4
__chkstk:
    pushq %rcx
    pushq %rax
    leaq 24(%rsp), %rcx
    cmpq $0x1000, %rax
    jb 2f
1:
    subq $0x1000, %rcx
    testq %rcx, (%rcx)
    subq $0x1000, %rax
    cmpq $0x1000, %rax
    ja 1b
2:
    subq %rax, %rcx
    testq %rcx, (%rcx)
    popq %rax
    popq %rcx
    retq
)");
