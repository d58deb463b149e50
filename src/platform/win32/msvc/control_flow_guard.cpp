// Only the runtime layer: the two pointers through which code built for Control Flow
// Guard makes its indirect calls, in place of Microsoft's. The load configuration names
// them; a Windows that enforces the guard points them at its own checks when it loads
// the module, and everywhere else they keep these pass-through functions.
#include <stdint.h>

extern "C" {

// x86-64 code calls through the dispatch pointer with the target in RAX.
void _guard_dispatch_icall_nop();
__asm__(R"(
    .text
    .globl _guard_dispatch_icall_nop
    .p2align 4
_guard_dispatch_icall_nop:
    jmpq *%rax
)");

// The check form takes the target in RCX and returns when the call may go ahead.
void __cdecl _guard_check_icall_nop(uintptr_t) {}

// Read-only data of their own section, as Microsoft's linker expects; the loader makes
// the page writable for the moment it writes them.
#pragma section(".00cfg", read)
__declspec(allocate(".00cfg")) extern void (*const __guard_check_icall_fptr)(uintptr_t) =
    _guard_check_icall_nop;
__declspec(allocate(".00cfg")) extern void (*const __guard_dispatch_icall_fptr)() =
    _guard_dispatch_icall_nop;

} // extern "C"
