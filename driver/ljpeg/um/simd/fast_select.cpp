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

/* The AVX-512 coders form the packer's input in zigzag order with byte
 * permutes and save a load per coefficient in the packer. The permutes
 * cross 128-bit lanes, which Intel cores do on one port, already the
 * busiest in the transform; AMD Zen 4 has two. On Zen 4 that made encode
 * 1 to 8 % faster in colour, but 4 to 6 % slower in grey at quality 50 and
 * 75, whose blocks have few coefficients to pack. On an Intel Xeon
 * (Sapphire Rapids) they were slower: by 2 to 17 % everywhere with 512-bit
 * permutes, by about 3 % (up to 11 %) in colour on 256-bit registers. */
static bool UsesAvx512(unsigned cpu, int avx512, bool grey)
{
    if (!HasFastLoop(cpu) || !(cpu & CPU_AVX512))
        return false;
    return avx512 == AVX512_ALWAYS || (avx512 == AVX512_WHERE_FASTER && (cpu & CPU_AMD) && !grey);
}
#endif

const char *FastRoutinesName(int avx512, bool grey)
{
#if VELMORAJ_X86
    const unsigned cpu = CpuFeatures();
    if (UsesAvx512(cpu, avx512, grey))
        return "AVX-512 (256-bit)";
    if (HasFastLoop(cpu))
        return "AVX2";
    if (cpu & CPU_SSE2)
        return "SSE2";
#endif
    return "plain";
}

void SelectFastRoutines(const JpegJob *job, int avx512, EncoderOptions *opts)
{
    if (job->bits_per_pixel == 8)
        opts->pixel_reader = ReadGreyMcuFast;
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
        const bool dense = job->quality >= kDenseQuality;
        opts->block_coder = EncodeBlockBmi2;
        if (UsesAvx512(cpu, avx512, job->bits_per_pixel == 8))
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
