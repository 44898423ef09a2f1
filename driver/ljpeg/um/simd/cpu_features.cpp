#include "fast_routines.h"

#if VELMORAJ_X86
#include <cpuid.h>

/* LZCNT, from its CPUID bit: not every compiler's __builtin_cpu_supports
 * knows it. */
static bool HasLzcnt(void)
{
    unsigned a, b, c, d;
    return __get_cpuid(0x80000001u, &a, &b, &c, &d) && (c & (1u << 5)) != 0;
}
#endif

static unsigned DetectFeatures(void)
{
#if VELMORAJ_X86
    __builtin_cpu_init();
    unsigned f = 0;
    if (__builtin_cpu_supports("sse2"))
        f |= CPU_SSE2;
    /* AVX2 alone is not enough: the OS must save the YMM state, which
     * __builtin_cpu_supports already checks through XGETBV. */
    if (__builtin_cpu_supports("avx2"))
        f |= CPU_AVX2;
    if (__builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && HasLzcnt())
        f |= CPU_BMI2;
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi"))
        f |= CPU_AVX512;
    return f;
#else
    return 0;
#endif
}

enum { kFeaturesKnown = 1u << 31 };

/* The features with kFeaturesKnown set, 0 until first asked. Process-wide
 * because under a hypervisor every CPUID traps: asking on each encode call
 * cost 2 % of a 0.4-megapixel call. Threads that race to fill it store the
 * same value. */
static unsigned g_features;

unsigned CpuFeatures(void)
{
    unsigned f = __atomic_load_n(&g_features, __ATOMIC_RELAXED);
    if (f == 0) {
        f = DetectFeatures() | kFeaturesKnown;
        __atomic_store_n(&g_features, f, __ATOMIC_RELAXED);
    }
    return f & ~kFeaturesKnown;
}
