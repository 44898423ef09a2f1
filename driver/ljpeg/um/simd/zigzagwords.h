/*
 * The AVX-512 (F, BW, VL and VBMI) sink of the MCU step (mcusteps.h): the
 * quantised block goes through byte permutes into zigzag order, which give
 * the non-zero mask by one test and the coefficient words in the order the
 * packer walks them. All on 256-bit registers: on CPUs that give up a
 * vector port while 512-bit work is in flight, 512-bit permutes here slowed
 * the AVX2 transform beside them by more than they saved. For files built
 * with AVX-512 throughout.
 */
#ifndef DRIVER_LJPEG_UM_SIMD_ZIGZAGWORDS_H
#define DRIVER_LJPEG_UM_SIMD_ZIGZAGWORDS_H

#include "mcusteps.h"
#include "target_attrs.h"

namespace {

/* Vector j of a block in zigzag order holds the coefficients of zigzag
 * indexes 16j to 16j + 15 with their middle quarters swapped (0-3, 8-11,
 * 4-7, 12-15), so that interleaving its words with their sizes in each
 * 128-bit lane gives the words of 16j to 16j + 7, then 16j + 8 to 16j + 15.
 * Lane p of vector j comes from natural position n: word n % 32 of the
 * pair of natural vectors 0-1 or 2-3, the latter when bit p of from_high
 * is set. The permutes move bytes: on some CPUs a byte permute is one
 * operation and a word permute three. */
struct ZigzagLanes {
    uint8_t index[4][32];
    uint16_t from_high[4];
};

static constexpr ZigzagLanes MakeZigzagLanes()
{
    ZigzagLanes t{};
    for (int j = 0; j < 4; ++j)
        for (int p = 0; p < 16; ++p) {
            int k = 16 * j + ((p & 3) | (p >> 2 & 1) << 3 | (p >> 3 & 1) << 2);
            t.index[j][2 * p] = (uint8_t)(kZigzag[k] % 32 * 2);
            t.index[j][2 * p + 1] = (uint8_t)(kZigzag[k] % 32 * 2 + 1);
            if (kZigzag[k] >= 32)
                t.from_high[j] |= (uint16_t)(1u << p);
        }
    return t;
}

static constexpr ZigzagLanes kZigzagLanes = MakeZigzagLanes();

/* The non-zero mask of vectors in that order, in zigzag order: the middle
 * quarters of each 16 bits swapped back. */
static AVX512_INLINE uint64_t UnswapQuarters(uint64_t m)
{
    const uint64_t second = 0x00F000F000F000F0ull;
    return (m & ~(second | second << 4)) | (m & second) << 4 | (m >> 4 & second);
}

struct ZigzagWords {
    struct Block {
        Coefficients c;
        uint64_t nonzero; /* zigzag order */
        int16_t dc;
    };

    /* The quantised values stay in registers until Finish. */
    static AVX512_INLINE void Rows(__m256i, __m256i, Block *, int, Block *, int) {}

    /* n[i]: rows 2i and 2i + 1 of the block. */
    static AVX512_INLINE void Finish(const __m256i n[4], Block *a)
    {
        uint64_t nonzero = 0;
        for (int j = 0; j < 4; ++j) {
            __m256i index = _mm256_loadu_si256((const __m256i *)kZigzagLanes.index[j]);
            __m256i z = _mm256_mask_blend_epi16(kZigzagLanes.from_high[j],
                                                _mm256_permutex2var_epi8(n[0], index, n[1]),
                                                _mm256_permutex2var_epi8(n[2], index, n[3]));
            nonzero |= (uint64_t)_mm256_test_epi16_mask(z, z) << 16 * j;
            __m256i size = _mm256_abs_epi16(z);
            __m256i bits = _mm256_add_epi16(z, _mm256_srai_epi16(z, 15));
            _mm256_storeu_si256((__m256i *)(a->c.word + 16 * j), _mm256_unpacklo_epi16(bits, size));
            _mm256_storeu_si256((__m256i *)(a->c.word + 16 * j + 8),
                                _mm256_unpackhi_epi16(bits, size));
        }
        a->nonzero = UnswapQuarters(nonzero);
    }

    static AVX512_INLINE void FinishOne(const __m256i *, const __m256i q[4], Block *a)
    {
        const __m256i n[4] = {_mm256_permute2x128_si256(q[0], q[1], 0x20),
                              _mm256_permute2x128_si256(q[2], q[3], 0x20),
                              _mm256_permute2x128_si256(q[0], q[1], 0x31),
                              _mm256_permute2x128_si256(q[2], q[3], 0x31)};
        Finish(n, a);
    }

    static AVX512_INLINE void FinishTwo(const __m256i *, const __m256i q[8], Block *a, Block *b)
    {
        __m256i n[2][4];
        for (int i = 0; i < 4; ++i) {
            n[0][i] = _mm256_permute2x128_si256(q[2 * i], q[2 * i + 1], 0x20);
            n[1][i] = _mm256_permute2x128_si256(q[2 * i], q[2 * i + 1], 0x31);
        }
        Finish(n[0], a);
        Finish(n[1], b);
    }

    template <int kPut>
    static AVX512_INLINE void Pack(BitBuffer *b, ComponentSpec *comp, const Block *a)
    {
        PackBlock<kPut, ZIGZAG_ORDER>(b, comp, a->dc, a->nonzero, &a->c);
    }
};

}  // namespace

#endif
