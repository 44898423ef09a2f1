// Control Flow Guard on x64. clang's instrumented indirect calls load the
// target into rax and call through __guard_dispatch_icall_fptr (a check
// first, through __guard_check_icall_fptr with the target in rcx, where a
// call cannot be a tail call). Both pointers live in .00cfg, which the
// linker merges into read-only data; a loader that enforces CFG rewrites
// them with its own routines. Until then, and wherever the loader does not
// (no CFG in the system, Wine), these defaults let every call through.
#include "asm.h"

        .text
        .p2align 4
VelmoraGuardDispatchNop:
        jmp     *%rax
        .p2align 4
VelmoraGuardCheckNop:
        ret

        .section .00cfg,"dr"
        .p2align 3
        .globl  __guard_dispatch_icall_fptr
__guard_dispatch_icall_fptr:
        .quad   VelmoraGuardDispatchNop
        .globl  __guard_check_icall_fptr
__guard_check_icall_fptr:
        .quad   VelmoraGuardCheckNop
