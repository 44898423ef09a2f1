/*
 * The operations of the AVX2 transform (dct_avx2.h, dct_lanes.h) with
 * AVX-512 VNNI on 256-bit registers: each pmaddwd and the 32-bit add that
 * follows it are one vpdpwssd, which sums the same exact products
 * (dct_weights.h), 40 instructions fewer for a pair of blocks. For files
 * built with AVX-512 throughout.
 */
#ifndef DRIVER_LJPEG_UM_SIMD_DCT_VNNI_H
#define DRIVER_LJPEG_UM_SIMD_DCT_VNNI_H

#include "dct_avx2.h"

struct VnniLanes : Avx2Lanes {
    static AVX512_INLINE V MaddAdd(V acc, V a, V w) { return _mm256_dpwssd_epi32(acc, a, w); }
};

#endif
