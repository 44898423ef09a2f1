// Calls into Windows ARM64 code with x18 holding a thread environment
// block, as Windows keeps it for every thread: the code reads its TLS
// through x18. Linux treats x18 as a scratch register, so it is set for the
// call only.
//   uint64_t CallWithTeb(const void *fn, void *teb, uint64_t a0, uint64_t a1, uint64_t a2)
        .text
        .p2align 2
        .globl  CallWithTeb
        .type   CallWithTeb, %function
CallWithTeb:
        stp     x29, x30, [sp, #-32]!
        mov     x29, sp
        str     x18, [sp, #16]
        mov     x18, x1
        mov     x16, x0
        mov     x0, x2
        mov     x1, x3
        mov     x2, x4
        blr     x16
        ldr     x18, [sp, #16]
        ldp     x29, x30, [sp], #32
        ret
        .size   CallWithTeb, . - CallWithTeb

// The same on a stack of the caller's: sp starts at stack_top.
//   uint64_t CallWithTebOnStack(const void *fn, void *teb, void *stack_top, uint64_t a0, uint64_t a1)
        .globl  CallWithTebOnStack
        .type   CallWithTebOnStack, %function
CallWithTebOnStack:
        stp     x29, x30, [sp, #-32]!
        mov     x29, sp
        stp     x18, x19, [sp, #16]
        mov     x19, sp
        mov     x18, x1
        mov     x16, x0
        mov     sp, x2
        mov     x0, x3
        mov     x1, x4
        blr     x16
        mov     sp, x19
        ldp     x18, x19, [sp, #16]
        ldp     x29, x30, [sp], #32
        ret
        .size   CallWithTebOnStack, . - CallWithTebOnStack
        .section .note.GNU-stack,"",%progbits
