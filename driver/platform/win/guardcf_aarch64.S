// Control Flow Guard on ARM64. clang's instrumented indirect calls pass the
// target in x15 to the routine __guard_check_icall_fptr points at, which
// must keep every argument register, then make the call themselves; there
// is no dispatch variant. The pointer lives in .00cfg, merged into
// read-only data; a loader that enforces CFG rewrites it with its own
// check. Until then, and wherever the loader does not, this default lets
// every call through.
        .text
        .p2align 2
VelmoraGuardCheckNop:
        ret

        .section .00cfg,"dr"
        .p2align 3
        .globl  __guard_check_icall_fptr
__guard_check_icall_fptr:
        .quad   VelmoraGuardCheckNop
