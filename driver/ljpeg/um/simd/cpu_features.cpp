#include "fast_routines.h"

#if VELMORAJ_X86
#include <cpuid.h>

/* The CPU's features from CPUID and the OS's saved register state from
 * XGETBV, read here rather than through __builtin_cpu_supports: that needs
 * the compiler's runtime library (libgcc's __cpu_model, filled by a
 * constructor), which the Windows DLL does not link. */
enum {
    XCR0_AVX = 0x06,    /* SSE and AVX (YMM) state */
    XCR0_AVX512 = 0xE6, /* those and the opmask and ZMM state */
};

static unsigned SavedState(unsigned leaf1_ecx)
{
    if (!(leaf1_ecx & bit_OSXSAVE))
        return 0;
    unsigned lo, hi;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return lo;
}

static unsigned DetectFeatures(void)
{
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return 0;
    unsigned f = (d & bit_SSE2) ? CPU_SSE2 : 0;
    const unsigned xcr0 = SavedState(c);
    const bool avx = (c & bit_AVX) && (xcr0 & XCR0_AVX) == XCR0_AVX;
    unsigned b7 = 0, c7 = 0;
    if (__get_cpuid_max(0, nullptr) >= 7)
        __cpuid_count(7, 0, a, b7, c7, d);
    if (avx && (b7 & bit_AVX2))
        f |= CPU_AVX2;
    /* LZCNT is in the extended leaf. */
    const bool lzcnt = __get_cpuid(0x80000001u, &a, &b, &c, &d) && (c & bit_LZCNT);
    if ((b7 & bit_BMI) && (b7 & bit_BMI2) && lzcnt)
        f |= CPU_BMI2;
    const unsigned avx512 = bit_AVX512F | bit_AVX512BW | bit_AVX512VL;
    const unsigned avx512_c7 = bit_AVX512VBMI | bit_AVX512VNNI;
    if ((xcr0 & XCR0_AVX512) == XCR0_AVX512 && (b7 & avx512) == avx512 &&
        (c7 & avx512_c7) == avx512_c7)
        f |= CPU_AVX512;
    return f;
}
#else
static unsigned DetectFeatures(void)
{
    return 0;
}
#endif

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
