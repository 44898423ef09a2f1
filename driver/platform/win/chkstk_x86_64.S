// Stack probe for x64 frames larger than a page, which clang calls for
// mingw targets before it lowers rsp itself: the frame size comes in rax
// and every register but the flags must survive. Windows commits a thread's
// stack one guard page at a time, so the probe touches each page of the
// new frame from the top down before anything writes below the guard page.
        .text
        .p2align 4
        .globl  ___chkstk_ms
___chkstk_ms:
        pushq   %rcx
        pushq   %rax
        leaq    24(%rsp), %rcx          // the caller's rsp before the call
1:      cmpq    $0x1000, %rax
        jb      2f
        subq    $0x1000, %rcx
        testq   %rcx, (%rcx)            // a read reaches the guard page too
        subq    $0x1000, %rax
        jmp     1b
2:      subq    %rax, %rcx
        testq   %rcx, (%rcx)
        popq    %rax
        popq    %rcx
        ret
