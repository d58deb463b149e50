// A host of the MinGW flavour whose global new and delete use a heap of its own, as one
// built with another C runtime (MSYS2's UCRT64) has: see support/private_heap_host.h.
// Exit code 0 passes.
#include "support/private_heap_host.h"
#include "support/unhandled_exception.h"

int main() {
    qvtest::EndOnUnhandledException();
    qvtest::host_heap::RunPrivateHeapHost();
    return qvtest::Finish("private heap host");
}
