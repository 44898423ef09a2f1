/*
 * Puts the fast variants that the running CPU supports into the routine
 * slots. Called once per encode by the encoder's set-up, after the plain
 * routines are in place; slots without a usable variant keep them.
 */
#include "fast_routines.h"

#include "jpeginternal.h"

/* From this quality on, codes are long enough that the bit buffer fills
 * every few codes; a store after every code then costs less than the
 * mispredicted branch on a full word (on photographs, quality 90 gains 6
 * to 10 % in colour; lower qualities lose). */
enum { kDenseQuality = 90 };

#if VELMORAJ_X86
static bool HasFastLoop(unsigned cpu)
{
    return (cpu & CPU_AVX2) && (cpu & CPU_BMI2);
}

/* The AVX-512 coders are the AVX2 ones with two byte permutes in place of
 * eight table lookups and their ORs (about 22 instructions a block) and
 * with each multiply-add of the transform one instruction instead of two
 * (20 a block), all on 256-bit registers, so they do less work on any CPU
 * that has them. The AVX-512 coders of
 * before, which put the coefficient words themselves into zigzag order,
 * were 2 to 17 % slower than the AVX2 ones on an Intel Xeon (Sapphire
 * Rapids) with 512-bit permutes and up to 11 % slower in colour on 256-bit
 * registers: their lane-crossing permutes all go to the one port that
 * Intel cores have for them, which the transform already keeps busy. */
static bool UsesAvx512(unsigned cpu, bool avx512)
{
    return avx512 && HasFastLoop(cpu) && (cpu & CPU_AVX512);
}
#endif

const char *FastRoutinesName([[maybe_unused]] bool avx512)
{
#if VELMORAJ_X86
    const unsigned cpu = CpuFeatures();
    if (UsesAvx512(cpu, avx512))
        return "AVX-512 VBMI VNNI (256-bit)";
    if (HasFastLoop(cpu))
        return "AVX2";
    if (cpu & CPU_SSE2)
        return "SSE2";
#endif
    return "portable";
}

void SelectFastRoutines(const JpegJob *job, [[maybe_unused]] bool avx512, EncoderOptions *opts)
{
    const bool dense = job->quality >= kDenseQuality;
    if (job->bits_per_pixel == 8)
        opts->pixel_reader = ReadGreyMcuFast;
    opts->mcu_coder = dense ? EncodeMcusPortableDense : EncodeMcusPortable;
#if VELMORAJ_X86
    const unsigned cpu = CpuFeatures();
    if (cpu & CPU_SSE2) {
        opts->block_transform = TransformBlockSse2;
        opts->block_coder = EncodeBlockSse2;
        opts->mcu_coder = EncodeMcusSse2;
        if (opts->chroma_sampler == Sample420)
            opts->chroma_sampler = Sample420Sse2;
        else if (opts->chroma_sampler == Sample422)
            opts->chroma_sampler = Sample422Sse2;
    }
    if (HasFastLoop(cpu)) {
        opts->block_coder = EncodeBlockBmi2;
        if (UsesAvx512(cpu, avx512))
            opts->mcu_coder = dense ? EncodeMcusAvx512Dense : EncodeMcusAvx512;
        else
            opts->mcu_coder = dense ? EncodeMcusAvx2Dense : EncodeMcusAvx2;
    }
    if (cpu & CPU_AVX2) {
        opts->block_transform = TransformBlockAvx2;
        if (job->bits_per_pixel != 8)
            opts->pixel_reader = ColourReaderAvx2(
                job->bits_per_pixel, job->channel_order == JPEG_ORDER_BLUE_LOW, job->sampling);
    }
#endif
}
