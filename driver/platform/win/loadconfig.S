// The load configuration directory (_load_config_used), which the linker
// points the PE header at. mingw-w64's runtime brings none, and its
// winnt.h ends the structure at SEHandlerCount; this one follows the
// Windows 10 layout up to the EH continuation table, pointer-sized fields
// being 4 bytes on x86 and 8 elsewhere. It names the security cookie (the
// loader seeds it) and the Control Flow Guard data: the check and dispatch
// pointers of guardcf_<arch>.S and the tables and flags lld defines for
// --guard-cf. Architecture-neutral apart from the dispatch pointer, which
// only x64's instrumentation uses.
#include "asm.h"

        .section .rdata,"dr"
        .globl  SYM(_load_config_used)
        .p2align PTR_ALIGN
SYM(_load_config_used):
        .long   .Lend - SYM(_load_config_used)  // Size
        .long   0                               // TimeDateStamp
        .short  0, 0                            // MajorVersion, MinorVersion
        .long   0, 0, 0                         // GlobalFlagsClear, GlobalFlagsSet, CriticalSectionDefaultTimeout
        PTR     0, 0, 0, 0, 0, 0                // DeCommit*Threshold (2), LockPrefixTable, MaximumAllocationSize,
                                                // VirtualMemoryThreshold, ProcessAffinityMask
        .long   0                               // ProcessHeapFlags
        .short  0, 0                            // CSDVersion, DependentLoadFlags
        PTR     0                               // EditList
        PTR     SYM(__stack_chk_guard)          // SecurityCookie
        PTR     0, 0                            // SEHandlerTable, SEHandlerCount (no handlers: NO_SEH)
        PTR     SYM(__guard_check_icall_fptr)   // GuardCFCheckFunctionPointer
#if defined(__x86_64__)
        PTR     SYM(__guard_dispatch_icall_fptr) // GuardCFDispatchFunctionPointer
#else
        PTR     0                               // (checks only: the target calls itself)
#endif
        PTR     SYM(__guard_fids_table), SYM(__guard_fids_count)
        .long   SYM(__guard_flags)              // GuardFlags
        .short  0, 0                            // CodeIntegrity: Flags, Catalog
        .long   0, 0                            //   CatalogOffset, Reserved
        PTR     SYM(__guard_iat_table), SYM(__guard_iat_count)
        PTR     SYM(__guard_longjmp_table), SYM(__guard_longjmp_count)
        PTR     0, 0                            // DynamicValueRelocTable, CHPEMetadataPointer
        PTR     0, 0                            // GuardRFFailureRoutine, GuardRFFailureRoutineFunctionPointer
        .long   0                               // DynamicValueRelocTableOffset
        .short  0, 0                            // DynamicValueRelocTableSection, Reserved2
        PTR     0                               // GuardRFVerifyStackPointerFunctionPointer
        .long   0, 0                            // HotPatchTableOffset, Reserved3
        PTR     0, 0                            // EnclaveConfigurationPointer, VolatileMetadataPointer
        PTR     SYM(__guard_eh_cont_table), SYM(__guard_eh_cont_count)
.Lend:
