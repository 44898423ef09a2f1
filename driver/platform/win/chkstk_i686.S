// Stack probe for x86 frames larger than a page. clang calls _alloca for
// mingw targets with the frame size in eax; unlike the x64 probe it lowers
// esp by that size itself and returns with the frame allocated, keeping
// every register but eax and the flags. Windows commits a thread's stack one
// guard page at a time, so each page of the new frame is touched from the
// top down before esp moves below it.
        .text
        .p2align 4
        .globl  __alloca
__alloca:
        pushl   %ecx
        leal    8(%esp), %ecx           // the caller's esp before the call
1:      cmpl    $0x1000, %eax
        jb      2f
        subl    $0x1000, %ecx
        testl   %ecx, (%ecx)            // a read reaches the guard page too
        subl    $0x1000, %eax
        jmp     1b
2:      subl    %eax, %ecx
        testl   %ecx, (%ecx)
        movl    %esp, %eax              // the saved ecx and the return address
        movl    %ecx, %esp
        movl    (%eax), %ecx
        pushl   4(%eax)                 // return to the caller, frame allocated
        ret
