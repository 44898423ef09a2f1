/*
 * The interval's MCU loop with AVX-512 (F, BW, VL, VBMI and VNNI): the MCU
 * step of mcusteps.h with the transform's multiply-adds of dct_vnni.h and
 * the sink of naturalwords.h, its non-zero mask put into zigzag order by
 * zigzagbytes.h. Built with AVX-512 enabled for this
 * file (see sources.cmake); set-up calls it only on CPUs that have it.
 */
#include "fast_routines.h"

#if VELMORAJ_X86
#include "dct_vnni.h"
#include "zigzagbytes.h"

int EncodeMcusAvx512(EncoderContext *ctx, uint32_t end)
{
    return EncodeMcusWith<VnniLanes, NaturalWords<PermutedZigzag>, false>(ctx, end);
}

int EncodeMcusAvx512Dense(EncoderContext *ctx, uint32_t end)
{
    return EncodeMcusWith<VnniLanes, NaturalWords<PermutedZigzag>, true>(ctx, end);
}

#endif
