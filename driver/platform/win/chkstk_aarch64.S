// Stack probe for ARM64 frames larger than a page. clang calls __chkstk
// before it lowers sp itself, with the frame size in 16-byte units in x15;
// the probe may change only x16, x17 and the flags, and leaves sp alone.
// Windows commits a thread's stack one guard page at a time, so each page
// of the new frame is touched from the top down before anything writes
// below the guard page.
        .text
        .p2align 2
        .globl  __chkstk
__chkstk:
        lsl     x16, x15, #4            // the frame size in bytes
        mov     x17, sp
1:      cmp     x16, #0x1000
        b.lo    2f
        sub     x17, x17, #0x1000
        ldr     xzr, [x17]              // a read reaches the guard page too
        sub     x16, x16, #0x1000
        b       1b
2:      sub     x17, x17, x16
        ldr     xzr, [x17]
        ret
