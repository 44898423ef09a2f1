// The status word table of dist/README-windows.txt against the library:
// every failure a host can cause is provoked, and the values that come back
// are exactly the table's. The minimum input size it states is checked too.
#include <gtest/gtest.h>

#include <stdio.h>

#include <fstream>
#include <set>
#include <string>

#include "jpegtestutil.h"

namespace {

// The table's rows: lines that begin with two spaces and a value 0x2nnn.
std::set<uint16_t> DocumentedValues()
{
    std::set<uint16_t> values;
    std::ifstream in(README_WINDOWS);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, 5, "  0x2") == 0 && line.size() > 9 && line[9] == ' ')
            values.insert((uint16_t)std::stoul(line.substr(2, 6), nullptr, 16));
    }
    return values;
}

uint16_t Encode(JpegJob job, uint8_t mode)
{
    return Jpeg_EncodeStart(&job, mode);
}

// Invalid jobs; every output length short of the stream; every input
// length short of the minimum, in both modes.
std::set<uint16_t> ProvokedValues()
{
    Bitmap colour(13, 11, 24), grey(9, 10, 8);
    const JpegJob good = MakeJob(colour);
    JpegJob bad[6] = {good, good, good, good, good, good};
    bad[0].width = 0, bad[1].height = 70000, bad[2].quality = 101, bad[3].sampling = 3;
    bad[4].bits_per_pixel = 15;
    std::set<uint16_t> seen = {Jpeg_EncodeStart(nullptr, 0), Encode(good, 2)};
    for (const JpegJob &job : bad)
        seen.insert(Encode(job, JPEG_MODE_MEASURE));
    seen.erase(0);  // bad[5] is the good job

    for (const Bitmap *bmp : {&colour, &grey}) {
        EncodeResult full = EncodeJob(MakeJob(*bmp));
        std::vector<uint8_t> out(full.bytes.size());
        for (uint32_t cut = 0; cut < out.size(); cut++) {
            JpegJob job = MakeJob(*bmp);
            job.output = out.data();
            job.output_size = cut;
            seen.insert(Encode(job, JPEG_MODE_ENCODE));
        }
        const uint32_t minimum = bmp->Stride() * (bmp->height - 1) + bmp->width * bmp->bpp / 8;
        for (uint32_t size = 0; size < minimum; size++) {
            JpegJob job = MakeJob(*bmp);
            job.input_size = size;
            seen.insert(Encode(job, JPEG_MODE_MEASURE));
        }
    }
    return seen;
}

std::set<std::string> Hex(const std::set<uint16_t> &values)
{
    std::set<std::string> texts;
    for (uint16_t v : values) {
        char text[8];
        snprintf(text, sizeof text, "0x%04X", v);
        texts.insert(text);
    }
    return texts;
}

TEST(StatusTable, ListsExactlyTheValuesTheLibraryReturns)
{
    std::set<uint16_t> documented = DocumentedValues();
    ASSERT_FALSE(documented.empty()) << "no table in " << README_WINDOWS;
    EXPECT_EQ(Hex(documented), Hex(ProvokedValues()));
}

// stride * (height - 1) + width * bytes per pixel suffices, one byte less not.
TEST(StatusTable, MinimumInputSize)
{
    for (uint32_t bpp : {8, 16, 24, 32}) {
        Bitmap bmp(13, 5, bpp);
        JpegJob job = MakeJob(bmp, 75, 2);
        job.input_size = bmp.Stride() * 4 + 13 * bpp / 8;
        EXPECT_EQ(Encode(job, JPEG_MODE_MEASURE), 0) << bpp;
        job.input_size--;
        EXPECT_NE(Encode(job, JPEG_MODE_MEASURE), 0) << bpp;
    }
}

}  // namespace
