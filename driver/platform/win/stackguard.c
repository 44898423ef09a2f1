// The guard that clang's stack protector reads (__stack_chk_guard) and the
// routine its check calls on a mismatch (__stack_chk_fail).
//
// The guard starts at the value Windows' loader looks for: the load
// configuration names it as the image's security cookie, and a loader that
// finds this default there replaces it with a per-process value before the
// entry point runs. Where no loader does so (Wine), VelmoraSeedStackGuard
// seeds it at attach. On x64 the top 16 bits stay clear, as the loader
// keeps them, so that a string copy cannot forge the whole value.
#include <stdint.h>
#include "platform.h"

#if UINTPTR_MAX > 0xFFFFFFFFu
#define DEFAULT_GUARD ((uintptr_t)0x00002B992DDFA232ull)
#define GUARD_MASK ((uintptr_t)0x0000FFFFFFFFFFFFull)
#else
#define DEFAULT_GUARD ((uintptr_t)0xBB40E64Eu)
#define GUARD_MASK ((uintptr_t)0xFFFFFFFFu)
#endif

uintptr_t __stack_chk_guard = DEFAULT_GUARD;

__attribute__((no_stack_protector)) void VelmoraSeedStackGuard(const void *image)
{
    if (__stack_chk_guard != DEFAULT_GUARD)
        return;
    uintptr_t seed = VelmoraCookieEntropy() ^ (uintptr_t)image ^ (uintptr_t)&seed;
    seed ^= seed >> 29;
    seed *= (uintptr_t)0x9E3779B97F4A7C15ull;  // spreads the low-bit entropy upwards
    seed ^= seed >> (sizeof seed * 4 + 1);  // 33 bits on 64-bit, 17 on 32-bit
    seed &= GUARD_MASK;
    if (seed == DEFAULT_GUARD || seed == 0)
        seed ^= (uintptr_t)0x4711;
    __stack_chk_guard = seed;
}

// A smashed frame ends the process at once, without unwinding, handlers or
// error reporting that could run attacker-shaped state: the fast-fail
// request FAST_FAIL_STACK_COOKIE_CHECK_FAILURE, which Windows turns into
// STATUS_STACK_BUFFER_OVERRUN. A trap follows for a system that returns.
__attribute__((noreturn, no_stack_protector)) void __stack_chk_fail(void)
{
#if defined(__i386__) || defined(__x86_64__)
    __asm__ volatile("int $0x29" ::"c"(2));
#elif defined(__aarch64__)
    __asm__ volatile("mov x0, #2\n\tbrk #0xF003" ::: "x0");
#endif
    __builtin_trap();
}
