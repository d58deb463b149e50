// Only the runtime layer: the module's load configuration (_load_config_used), in place of
// Microsoft's. It names the stack cookie, for a loader that sets cookies, and the guard's
// call pointers and tables, which lld-link fills under /guard:cf (its __guard_* symbols;
// without /guard:cf they are 0 and the record says no guard).
#include <stddef.h>
#include <stdint.h>

namespace qv::msvc {

// IMAGE_LOAD_CONFIG_DIRECTORY64 up to the EH continuation table: MinGW's headers carry only
// its first fields. The size tells a loader which fields there are; the later ones (XFG,
// cast guard, memcpy guard) belong to features not built here.
struct LoadConfig {
    uint32_t size;
    uint32_t timeDateStamp;
    uint16_t majorVersion;
    uint16_t minorVersion;
    uint32_t globalFlagsClear;
    uint32_t globalFlagsSet;
    uint32_t criticalSectionDefaultTimeout;
    uint64_t deCommitFreeBlockThreshold;
    uint64_t deCommitTotalFreeThreshold;
    uint64_t lockPrefixTable;
    uint64_t maximumAllocationSize;
    uint64_t virtualMemoryThreshold;
    uint64_t processAffinityMask;
    uint32_t processHeapFlags;
    uint16_t csdVersion;
    uint16_t dependentLoadFlags;
    uint64_t editList;
    uint64_t securityCookie;
    uint64_t seHandlerTable;
    uint64_t seHandlerCount;
    uint64_t guardCFCheckFunctionPointer;
    uint64_t guardCFDispatchFunctionPointer;
    uint64_t guardCFFunctionTable;
    uint64_t guardCFFunctionCount;
    // GuardFlags (32 bits) and above them CodeIntegrity's Flags and Catalog (both 0) as one
    // field: clang cannot make a 32-bit cut of a link-time address a constant initialiser.
    uint64_t guardFlags;
    uint32_t codeIntegrityCatalogOffset;
    uint32_t codeIntegrityReserved;
    uint64_t guardAddressTakenIatEntryTable;
    uint64_t guardAddressTakenIatEntryCount;
    uint64_t guardLongJumpTargetTable;
    uint64_t guardLongJumpTargetCount;
    uint64_t dynamicValueRelocTable;
    uint64_t chpeMetadataPointer;
    uint64_t guardRFFailureRoutine;
    uint64_t guardRFFailureRoutineFunctionPointer;
    uint32_t dynamicValueRelocTableOffset;
    uint16_t dynamicValueRelocTableSection;
    uint16_t reserved2;
    uint64_t guardRFVerifyStackPointerFunctionPointer;
    uint32_t hotPatchTableOffset;
    uint32_t reserved3;
    uint64_t enclaveConfigurationPointer;
    uint64_t volatileMetadataPointer;
    uint64_t guardEHContinuationTable;
    uint64_t guardEHContinuationCount;
};
static_assert(offsetof(LoadConfig, securityCookie) == 0x58, "SecurityCookie");
static_assert(offsetof(LoadConfig, guardCFCheckFunctionPointer) == 0x70, "guard pointers");
static_assert(offsetof(LoadConfig, guardFlags) == 0x90, "GuardFlags");
static_assert(offsetof(LoadConfig, guardAddressTakenIatEntryTable) == 0xA0, "guard IAT table");
static_assert(offsetof(LoadConfig, enclaveConfigurationPointer) == 0xF8, "enclave");
static_assert(sizeof(LoadConfig) == 0x118, "up to GuardEHContinuationCount");

} // namespace qv::msvc

extern "C" {

extern uintptr_t __security_cookie;
extern void (*const __guard_check_icall_fptr)(uintptr_t);
extern void (*const __guard_dispatch_icall_fptr)();
// Defined by the linker: tables by their address, counts and flags as their address.
extern const char __guard_fids_table, __guard_fids_count, __guard_flags;
extern const char __guard_iat_table, __guard_iat_count;
extern const char __guard_longjmp_table, __guard_longjmp_count;
extern const char __guard_eh_cont_table, __guard_eh_cont_count;

#define QV_SYMBOL(name) reinterpret_cast<uint64_t>(&name)

// A field left 0: none, or the loader's default.
// clang-format off
extern const qv::msvc::LoadConfig _load_config_used = {
    sizeof(qv::msvc::LoadConfig),
    0, 0, 0, 0, 0, 0,           // TimeDateStamp .. CriticalSectionDefaultTimeout
    0, 0, 0, 0, 0, 0,           // DeCommitFreeBlockThreshold .. ProcessAffinityMask
    0, 0, 0, 0,                 // ProcessHeapFlags .. EditList
    QV_SYMBOL(__security_cookie),
    0, 0,                       // SEHandlerTable, SEHandlerCount: 32-bit images only
    QV_SYMBOL(__guard_check_icall_fptr),
    QV_SYMBOL(__guard_dispatch_icall_fptr),
    QV_SYMBOL(__guard_fids_table),
    QV_SYMBOL(__guard_fids_count),
    QV_SYMBOL(__guard_flags),
    0, 0,                       // CodeIntegrity's CatalogOffset and Reserved
    QV_SYMBOL(__guard_iat_table),
    QV_SYMBOL(__guard_iat_count),
    QV_SYMBOL(__guard_longjmp_table),
    QV_SYMBOL(__guard_longjmp_count),
    0, 0, 0, 0,                 // DynamicValueRelocTable .. GuardRFFailureRoutineFunctionPointer
    0, 0, 0, 0, 0, 0,           // DynamicValueRelocTableOffset .. Reserved3
    0, 0,                       // EnclaveConfigurationPointer, VolatileMetadataPointer
    QV_SYMBOL(__guard_eh_cont_table),
    QV_SYMBOL(__guard_eh_cont_count)};
// clang-format on

#undef QV_SYMBOL

} // extern "C"
