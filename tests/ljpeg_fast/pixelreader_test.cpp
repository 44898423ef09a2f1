// Fast pixel readers and samplers against the plain ones, MCU by MCU:
// same MCU buffer, same result, same status word.
#include <cstring>

#include "jpegtestutil.h"

namespace {

// A plain colour reader, with the bits per pixel and channel order (blue_low is set for the Bgr
// readers) needed to build its AVX2 counterpart, and a name for traces.
struct ReaderPair {
    PixelReader plain;
    uint16_t bits;
    bool blue_low;
    const char *name;

    // The fast reader for a sampling, which builds the MCU buffer itself.
    PixelReader Fast(int sampling) const
    {
        return ColourReaderAvx2(bits, blue_low, (uint8_t)sampling);
    }
};

// 16, 24 and 32 bits, each in both channel orders.
const ReaderPair kColourReaders[] = {
    {ReadRgb16Mcu, 16, false, "rgb16"}, {ReadBgr16Mcu, 16, true, "bgr16"},
    {ReadRgb24Mcu, 24, false, "rgb24"}, {ReadBgr24Mcu, 24, true, "bgr24"},
    {ReadRgb32Mcu, 32, false, "rgb32"}, {ReadBgr32Mcu, 32, true, "bgr32"},
};

const ChromaSampler kPlainSamplers[3] = {Sample420, Sample422, Sample444};
// Indexed by sampling like kPlainSamplers; the 4:4:4 entry is the same routine in both tables.
const ChromaSampler kFastSamplers[3] = {Sample420Sse2, Sample422Sse2, Sample444};

bool HaveAvx2()
{
    return (CpuFeatures() & CPU_AVX2) != 0;
}

// A reader's view of one image: the context fields a reader uses.
struct ReaderRig {
    // A memory stream over the caller's pixels; each rig has its own, so the two readers never
    // share a read position.
    ByteStream in{};
    // Zero-initialised, so every field the constructor does not set starts at zero.
    EncoderContext ctx{};

    ReaderRig(const std::vector<uint8_t> &pixels, uint32_t size, uint32_t width, uint32_t height,
              uint16_t bits, int sampling, ChromaSampler sampler)
    {
        // MCU width and height per sampling: 16x16, 16x8, 8x8. Grey images (8 bits) always use
        // 8x8.
        static const uint8_t kW[3] = {16, 16, 8}, kH[3] = {16, 8, 8};
        InitMemoryStream(&in, size, const_cast<uint8_t *>(pixels.data()));
        ctx.input = &in;
        ctx.width = width;
        ctx.height = height;
        ctx.row_stride = DibRowStride(width, bits);
        ctx.mcu_width = bits == 8 ? 8 : kW[sampling];
        ctx.mcu_height = bits == 8 ? 8 : kH[sampling];
        ctx.mcus_per_row = (uint16_t)((width + ctx.mcu_width - 1) / ctx.mcu_width);
        // Both counts round up, so partial MCUs at the right and bottom edges are included: width
        // 17 and height 9 at sampling 0 give 2 per row, 1 row, 2 MCUs.
        ctx.total_mcus = (height + ctx.mcu_height - 1) / ctx.mcu_height * ctx.mcus_per_row;
        ctx.chroma_sampler = sampler;
    }
};

// Reads every MCU with both readers; the input holds `size` bytes (which
// may be short of what the image needs).
void ExpectSameMcus(const std::vector<uint8_t> &pixels, uint32_t size, uint32_t width,
                    uint32_t height, uint16_t bits, int sampling, PixelReader plain,
                    PixelReader fast)
{
    ReaderRig p(pixels, size, width, height, bits, sampling, kPlainSamplers[sampling]);
    // The fast rig gets the fast sampler, so differences in sampling show up as well as
    // differences in reading.
    ReaderRig f(pixels, size, width, height, bits, sampling, kFastSamplers[sampling]);
    for (uint32_t m = 0; m < p.ctx.total_mcus; ++m) {
        uint8_t want[MCU_BUFFER_SIZE], got[MCU_BUFFER_SIZE];
        // Both buffers start with the same filler, so bytes a reader leaves unwritten match only
        // if the other reader leaves them too.
        memset(want, 0xA5, sizeof want);
        memset(got, 0xA5, sizeof got);
        // Both readers are told by mcus_done which MCU they are reading.
        p.ctx.mcus_done = f.ctx.mcus_done = m;
        // Reset before each call, so the compared status comes from that call alone.
        JpegStatusReset();
        int want_ok = plain(&p.ctx, want);
        uint16_t want_status = JpegStatusGet();
        JpegStatusReset();
        int got_ok = fast(&f.ctx, got);
        ASSERT_EQ(got_ok, want_ok) << "MCU " << m;
        ASSERT_EQ(JpegStatusGet(), want_status) << "MCU " << m;
        // A failed MCU ends the comparison: its buffers and the MCUs after it are not checked.
        if (!want_ok)
            return;
        ASSERT_EQ(0, memcmp(got, want, sizeof want)) << "MCU " << m;
    }
}

std::vector<uint8_t> RandomPixels(std::mt19937 &rng, size_t n)
{
    std::vector<uint8_t> v(n);
    // Runs of extreme bytes among noise: limits and saturation are hit.
    for (auto &b : v) {
        uint32_t r = rng();
        // About a quarter of the bytes, those with bits 8 and 9 of r clear, become 0 or 255 by r's
        // low bit: r = 0x401 gives 255 and r = 0x4FF gives 0xFF from the noise branch.
        b = (r & 0x300) == 0 ? ((r & 1) ? 255 : 0) : (uint8_t)r;
    }
    return v;
}

// Widths and heights fall on both sides of the 8, 16 and 32 pixel MCU edges, so partial MCUs are
// read.
TEST(PixelReaderFast, ColourReadersMatchPlainForOddSizesAndEverySampling)
{
    if (!HaveAvx2())
        GTEST_SKIP() << "no AVX2";
    std::mt19937 rng(9);
    for (const auto &reader : kColourReaders)
        for (int sampling = 0; sampling < 3; ++sampling)
            for (uint32_t width : {1u, 2u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 33u, 40u})
                for (uint32_t height : {1u, 5u, 8u, 9u, 16u, 17u, 23u}) {
                    // Exactly the whole image, so no reader should run short.
                    size_t size = (size_t)DibRowStride(width, reader.bits) * height;
                    auto pixels = RandomPixels(rng, size);
                    SCOPED_TRACE(testing::Message() << reader.name << " sampling " << sampling
                                                    << " " << width << "x" << height);
                    ExpectSameMcus(pixels, (uint32_t)size, width, height, reader.bits, sampling,
                                   reader.plain, reader.Fast(sampling));
                }
}

TEST(PixelReaderFast, ShortInputsFailAtTheSameMcuWithTheSameStatus)
{
    if (!HaveAvx2())
        GTEST_SKIP() << "no AVX2";
    std::mt19937 rng(4);
    for (const auto &reader : kColourReaders)
        for (int sampling = 0; sampling < 3; ++sampling) {
            const uint32_t width = 21, height = 19, bpp = reader.bits / 8;
            uint32_t stride = DibRowStride(width, reader.bits);
            // The last row needs only its pixels, not the padding after them.
            uint32_t needed = (height - 1) * stride + width * bpp;
            auto pixels = RandomPixels(rng, (size_t)stride * height);
            // Steps of 37 while far from needed, then single bytes, so every size just short of
            // the full image is tried.
            for (uint32_t size = 0; size <= needed; size += (size + 37 < needed ? 37 : 1)) {
                SCOPED_TRACE(testing::Message()
                             << reader.name << " sampling " << sampling << " size " << size);
                ExpectSameMcus(pixels, size, width, height, reader.bits, sampling, reader.plain,
                               reader.Fast(sampling));
            }
        }
}

TEST(PixelReaderFast, EveryColourConvertsAsPlain)
{
    if (!HaveAvx2())
        GTEST_SKIP() << "no AVX2";
    // All 2^24 colours, 4096 per image of 64 x 64 pixels; 4:4:4 copies the
    // converted planes unchanged, so the MCUs show the conversion itself.
    const uint32_t side = 64;
    // One image of 64 x 64 pixels at 3 bytes each, rewritten for every red and green band.
    std::vector<uint8_t> pixels(side * side * 3);
    for (uint32_t red = 0; red < 256; ++red)
        for (uint32_t green_high = 0; green_high < 256; green_high += 16) {
            // Pixel i takes blue i & 0xFF and green green_high + (i >> 8), 0 to 15 above the band,
            // so the 4096 pixels hold 256 blues times 16 greens.
            for (uint32_t i = 0; i < side * side; ++i) {
                pixels[3 * i + 0] = (uint8_t)(i & 0xFF);               // blue
                pixels[3 * i + 1] = (uint8_t)(green_high + (i >> 8));  // green
                pixels[3 * i + 2] = (uint8_t)red;
            }
            // Sampling 2 is 4:4:4.
            ExpectSameMcus(pixels, (uint32_t)pixels.size(), side, side, 24, 2, ReadBgr24Mcu,
                           ColourReaderAvx2(24, true, 2));
            // The subsampled MCUs mean limited chroma (pure blue's Cb is 256
            // before limiting): a few reds with blue at both ends suffice.
            if (red % 51 == 0)
                for (int sampling : {0, 1})
                    ExpectSameMcus(pixels, (uint32_t)pixels.size(), side, side, 24, sampling,
                                   ReadBgr24Mcu, ColourReaderAvx2(24, true, (uint8_t)sampling));
            // Stops at the first fatal failure instead of repeating it for every later colour.
            if (testing::Test::HasFatalFailure())
                return;
        }
}

// No CPU check: ReadGreyMcuFast runs on any CPU this test reaches.
TEST(PixelReaderFast, GreyReaderMatchesPlainIncludingShortInputs)
{
    std::mt19937 rng(8);
    for (uint32_t width : {1u, 3u, 8u, 9u, 13u, 16u, 25u})
        for (uint32_t height : {1u, 7u, 8u, 9u, 17u}) {
            uint32_t stride = DibRowStride(width, 8);
            uint32_t needed = (height - 1) * stride + width;
            auto pixels = RandomPixels(rng, (size_t)stride * height);
            // Sizes start at 0 and stop once they are 3 bytes past needed; only padding lies
            // beyond.
            for (uint32_t size = 0; size <= stride * height; ++size) {
                SCOPED_TRACE(testing::Message() << width << "x" << height << " size " << size);
                ExpectSameMcus(pixels, size, width, height, 8, 2, ReadGreyMcu, ReadGreyMcuFast);
                if (size > needed + 2)
                    break;
            }
        }
}

TEST(ChromaSamplerFast, MeansTruncateAsPlain)
{
    // Only sampling 0 and 1 are run below, since the 4:4:4 sampler is the same routine in both
    // tables.
    if (!(CpuFeatures() & CPU_SSE2))
        GTEST_SKIP() << "the CPU has no SSE2";
    std::mt19937 rng(2);
    for (int round = 0; round < 2000; ++round) {
        uint8_t planes[3][MCU_PLANE_SIZE];
        for (auto &plane : planes)
            for (auto &s : plane)
                s = (round & 1) ? (uint8_t)(254 + rng() % 2) : (uint8_t)rng();
        for (int sampling = 0; sampling < 2; ++sampling) {
            // Zero-initialised, so bytes neither sampler writes compare equal.
            uint8_t want[MCU_BUFFER_SIZE] = {}, got[MCU_BUFFER_SIZE] = {};
            kPlainSamplers[sampling](want, planes[0], planes[1], planes[2]);
            kFastSamplers[sampling](got, planes[0], planes[1], planes[2]);
            ASSERT_EQ(0, memcmp(got, want, sizeof want)) << "sampling " << sampling;
        }
    }
}

}  // namespace
