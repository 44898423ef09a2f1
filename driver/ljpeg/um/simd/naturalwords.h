/*
 * The sink of the MCU step (mcusteps.h): the results of the transform in
 * registers give the packer its coefficients' sizes and bits, in natural
 * order, and the non-zero mask directly, without a quantised block in
 * between. The mask goes into zigzag order by table lookups in AVX2, or by
 * byte permutes with AVX-512 (zigzagbytes.h). For files built with AVX2
 * and BMI2 throughout.
 */
#ifndef DRIVER_LJPEG_UM_SIMD_NATURALWORDS_H
#define DRIVER_LJPEG_UM_SIMD_NATURALWORDS_H

#include "mcusteps.h"

namespace {

/* The mask of zero coefficients from eight rows of quantised sizes packed
 * to bytes: lo holds rows 0 to 3 and hi rows 4 to 7. */
static AVX2_INLINE uint64_t ZeroMask(__m256i lo, __m256i hi)
{
    const __m256i zero = _mm256_setzero_si256();
    uint32_t z_lo = (uint32_t)_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, zero));
    uint32_t z_hi = (uint32_t)_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, zero));
    return z_lo | (uint64_t)z_hi << 32;
}

/* The zigzag-order mask of the non-zero coefficients from their sizes
 * packed to bytes in natural order, lo holding rows 0 to 3 and hi rows 4
 * to 7, by table lookups. */
struct TableZigzag {
    static AVX2_INLINE uint64_t Nonzero(__m256i lo, __m256i hi)
    {
        return ToZigzag(~ZeroMask(lo, hi));
    }
};

static AVX2_INLINE void StoreHalves(uint16_t *lo, uint16_t *hi, __m256i v)
{
    _mm_storeu_si128((__m128i *)lo, _mm256_castsi256_si128(v));
    _mm_storeu_si128((__m128i *)hi, _mm256_extracti128_si256(v, 1));
}

/* Zigzag: a record like TableZigzag. */
template <class Zigzag>
struct NaturalWords {
    struct Block {
        Coefficients c;
        uint64_t nonzero; /* zigzag order */
        int16_t dc;
    };

    static AVX2_INLINE void Rows(__m256i size, __m256i dct, Block *a, int lo_row, Block *b,
                                 int hi_row)
    {
        /* The magnitude bits: the size, or its complement where the
         * coefficient is negative (they are not read where it is 0). */
        __m256i bits = _mm256_xor_si256(size, _mm256_srai_epi16(dct, 15));
        StoreHalves(a->c.size + 8 * lo_row, b->c.size + 8 * hi_row, size);
        StoreHalves(a->c.bits + 8 * lo_row, b->c.bits + 8 * hi_row, bits);
    }

    static AVX2_INLINE void FinishOne(const __m256i size[4], Block *a)
    {
        /* Packing pairs of vectors gives rows 0 1 4 5 and 2 3 6 7. */
        __m256i r0145 = _mm256_packs_epi16(size[0], size[1]),
                r2367 = _mm256_packs_epi16(size[2], size[3]);
        a->nonzero = Zigzag::Nonzero(_mm256_permute2x128_si256(r0145, r2367, 0x20),
                                     _mm256_permute2x128_si256(r0145, r2367, 0x31));
    }

    static AVX2_INLINE void FinishTwo(const __m256i size[8], Block *a, Block *b)
    {
        /* Packing pairs of vectors gives rows k, k + 1 of the first block
         * in the low half and of the second in the high half. */
        __m256i r01 = _mm256_packs_epi16(size[0], size[1]),
                r23 = _mm256_packs_epi16(size[2], size[3]);
        __m256i r45 = _mm256_packs_epi16(size[4], size[5]),
                r67 = _mm256_packs_epi16(size[6], size[7]);
        a->nonzero = Zigzag::Nonzero(_mm256_permute2x128_si256(r01, r23, 0x20),
                                     _mm256_permute2x128_si256(r45, r67, 0x20));
        b->nonzero = Zigzag::Nonzero(_mm256_permute2x128_si256(r01, r23, 0x31),
                                     _mm256_permute2x128_si256(r45, r67, 0x31));
    }

    template <int kPut>
    static AVX2_INLINE void Pack(BitBuffer *b, ComponentSpec *comp, const Block *a)
    {
        PackBlock<kPut>(b, comp, a->dc, a->nonzero, &a->c);
    }
};

}  // namespace

#endif
