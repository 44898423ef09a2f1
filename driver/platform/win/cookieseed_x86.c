// Entropy for the stack guard on x86 and x64: the time-stamp counter, which
// differs between processes and needs no import. The caller mixes in the
// image and stack addresses, which ASLR varies too.
#include <x86intrin.h>
#include "platform.h"

__attribute__((no_stack_protector)) uintptr_t VelmoraCookieEntropy(void)
{
    return (uintptr_t)__rdtsc();
}
