/*
 * Holds CJpegDecoder to libturbojpeg's results on files built in memory. Both decode the same
 * bytes, and the size libturbojpeg computes for a scale is the size then asked of the decoder, so
 * rounding and row layout must agree as well as the pixels. The other tests cover the limit of
 * scans and input whose header cannot be read, where the later calls must fail too.
 */
#include "JpegFiles.h"
#include "JpegWarningFiles.h"

#include "lumivex/image/formats/JpegDecoder.h"

#include <turbojpeg.h>

namespace {

using namespace picturetest;

std::span<const uint8_t> spanOfJpeg(const std::string& jpeg)
{
    // The span borrows the string's bytes, so the string must outlive each use of it.
    return {reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size()};
}

// The rows libturbojpeg decodes at `eighths` / 8, blue, green, red and X;
// empty when it fails.
std::vector<uint8_t> turboJpegRowsOf(const std::string& jpeg, int32_t eighths, korvo::CSize& size)
{
    tjhandle decoder = tjInitDecompress();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    std::vector<uint8_t> rows;
    const auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.data());
    if (tjDecompressHeader3(decoder, bytes, jpeg.size(), &width, &height, &subsampling, &colorspace) == 0) {
        // TJSCALED rounds up: at 1/8 a 61 x 47 picture gives (61 + 7) / 8 = 8 by (47 + 7) / 8 = 6
        // pixels.
        const tjscalingfactor scale{eighths, 8};
        size = {TJSCALED(width, scale), TJSCALED(height, scale)};
        rows.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4);
        // A pitch of 0 means rows without padding, the width * 4 bytes the decoder is given as its
        // stride. The rows already have their full size here, so a failure must clear them to be
        // told from a black picture.
        if (tjDecompress2(decoder, bytes, jpeg.size(), rows.data(), size.width, 0, size.height, TJPF_BGRX, 0) != 0)
            rows.clear();
    }
    tjDestroy(decoder);
    return rows;
}

// The decoder's rows are those libturbojpeg decoded before it, byte for
// byte, at every scale the picture tools decode at.
TEST(JpegDecoder, decodesThePixelsLibturbojpegDecodes)
{
    // Neither 61 nor 47 is a multiple of 8, so blocks at the right and bottom edges are only
    // partly shown, at each sampling.
    const struct {
        const char* name;
        std::string jpeg;
    } cases[] = {
        {"4:2:0", jpegOf(61, 47, quarters, EJpegCoding::baseline, TJSAMP_420)},
        {"4:2:2", jpegOf(61, 47, quarters, EJpegCoding::baseline, TJSAMP_422)},
        {"4:4:4", jpegOf(61, 47, quarters, EJpegCoding::baseline, TJSAMP_444)},
        {"grey", jpegOf(61, 47, quarters, EJpegCoding::baseline, TJSAMP_GRAY)},
        {"progressive", jpegOf(61, 47, quarters, EJpegCoding::progressive)},
        {"arithmetic", libjpegFileOf(61, 47, quarters, {.arithmetic = true})},
        {"restart markers", libjpegFileOf(61, 47, quarters, {.restartBlocks = 3})},
        {"a scan a component", libjpegFileOf(61, 47, quarters, {.scanPerComponent = true})},
    };
    for (const auto& c : cases) {
        for (const int32_t eighths : {1, 2, 4, 8}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << eighths << "/8");
            korvo::CSize size;
            const std::vector<uint8_t> expected = turboJpegRowsOf(c.jpeg, eighths, size);
            ASSERT_FALSE(expected.empty());
            lvx::CJpegDecoder decoder(spanOfJpeg(c.jpeg));
            ASSERT_TRUE(decoder.readHeader());
            EXPECT_EQ(decoder.pictureSize(), (korvo::CSize{61, 47}));
            std::vector<uint8_t> rows(expected.size());
            ASSERT_TRUE(decoder.decodeRows(rows.data(), size, size.width * 4, eighths));
            // The X bytes are compared too, so the decoder must fill them as libturbojpeg does.
            EXPECT_EQ(rows, expected);
            EXPECT_FALSE(decoder.isDamaged());
            EXPECT_TRUE(decoder.heardWarnings().empty());
        }
    }
}

// libturbojpeg's limit of scans, kept: each scan is decoded over the whole
// picture.
TEST(JpegDecoder, refusesAFileOfMoreThan500Scans)
{
    const std::string progressive = jpegOf(64, 48, quarters, EJpegCoding::progressive);
    const size_t lastScan = jpegMarkerAt(progressive, 0xDA, 10);
    const size_t end = jpegMarkerAt(progressive, 0xD9);
    ASSERT_NE(lastScan, std::string::npos);
    // With exactly ten scans in the file, the loop below can count from 10: 490 copies make 500.
    // Each goes in at the same offset, ahead of the end marker.
    ASSERT_EQ(jpegMarkerAt(progressive, 0xDA, 11), std::string::npos);
    const std::string scan = progressive.substr(lastScan, end - lastScan);
    for (const auto& [scans, decoded] : {std::pair{500, true}, std::pair{501, false}}) {
        SCOPED_TRACE(scans);
        std::string jpeg = progressive;
        for (int added = 10; added < scans; ++added)
            jpeg.insert(end, scan);
        lvx::CJpegDecoder decoder(spanOfJpeg(jpeg));
        // The header reads well even with 501 scans; the refusal comes from decodeRows.
        ASSERT_TRUE(decoder.readHeader());
        std::vector<uint8_t> rows(64 * 48 * 4);
        EXPECT_EQ(decoder.decodeRows(rows.data(), {64, 48}, 64 * 4, 8), decoded);
    }
}

TEST(JpegDecoder, decodesNothingOfBytesThatAreNoPicture)
{
    const std::string whole = jpegOf(64, 48, quarters, EJpegCoding::baseline);
    // 120 bytes end inside the second quantization table, before the frame header that gives the
    // size.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"start of image only", whole.substr(0, 2)},
        {"cut in the tables", whole.substr(0, 120)},
        {"text", "no picture in here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lvx::CJpegDecoder decoder(spanOfJpeg(c.bytes));
        EXPECT_FALSE(decoder.readHeader());
        // The buffer is large enough for the whole picture, so its size cannot be why decoding
        // fails.
        std::vector<uint8_t> rows(64 * 48 * 4);
        EXPECT_FALSE(decoder.decodeRows(rows.data(), {64, 48}, 64 * 4, 8));
        EXPECT_FALSE(decoder.readCoefficients());
    }
}

}
