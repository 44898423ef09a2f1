// Entropy for the stack guard on ARM64: the virtual counter, which Windows
// lets user mode read and which differs between processes; no import. The
// caller mixes in the image and stack addresses, which ASLR varies too.
#include "platform.h"

__attribute__((no_stack_protector)) uintptr_t VelmoraCookieEntropy(void)
{
    uintptr_t ticks;
    __asm__ volatile("mrs %0, cntvct_el0" : "=r"(ticks));
    return ticks;
}
