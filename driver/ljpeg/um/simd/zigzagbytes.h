/*
 * The AVX-512 (BW, VL and VBMI) way to the zigzag-order non-zero mask
 * for the sink of naturalwords.h: two byte permutes, each taking its 32
 * bytes from the whole block, instead of eight table lookups. Everything
 * else, the coefficient words and the packer, is the AVX2 set's. On
 * 256-bit registers only: 512-bit work makes Intel cores give up a vector
 * port, which the transform beside it needs. For files built with AVX-512
 * throughout.
 */
#ifndef DRIVER_LJPEG_UM_SIMD_ZIGZAGBYTES_H
#define DRIVER_LJPEG_UM_SIMD_ZIGZAGBYTES_H

#include "naturalwords.h"
#include "target_attrs.h"

namespace {

/* vpermt2b indexes: byte k of vector h is the natural position of zigzag
 * index 32h + k, whose bit 5 picks rows 0-3 or rows 4-7. */
struct ZigzagBytes {
    uint8_t index[2][32];
};

static constexpr ZigzagBytes MakeZigzagBytes()
{
    ZigzagBytes t{};
    for (int k = 0; k < 64; ++k)
        t.index[k / 32][k % 32] = (uint8_t)kZigzag[k];
    return t;
}

static constexpr ZigzagBytes kZigzagBytes = MakeZigzagBytes();

/* A Zigzag record of naturalwords.h. */
struct PermutedZigzag {
    static AVX512_INLINE uint64_t Nonzero(__m256i lo, __m256i hi)
    {
        __m256i first = _mm256_loadu_si256((const __m256i *)kZigzagBytes.index[0]);
        __m256i second = _mm256_loadu_si256((const __m256i *)kZigzagBytes.index[1]);
        return ~ZeroMask(_mm256_permutex2var_epi8(lo, first, hi),
                         _mm256_permutex2var_epi8(lo, second, hi));
    }
};

}  // namespace

#endif
