// Control Flow Guard on x86. clang's instrumented indirect calls pass the
// target in ecx to the routine __guard_check_icall_fptr points at (fastcall,
// no stack arguments), then make the call themselves. The pointer lives in
// .00cfg, merged into read-only data; a loader that enforces CFG rewrites
// it with its own check. Until then, and wherever the loader does not (no
// CFG in the system, Wine), this default lets every call through.
#include "asm.h"

        .text
        .p2align 4
VelmoraGuardCheckNop:
        ret

        .section .00cfg,"dr"
        .p2align 2
        .globl  ___guard_check_icall_fptr
___guard_check_icall_fptr:
        .long   VelmoraGuardCheckNop
