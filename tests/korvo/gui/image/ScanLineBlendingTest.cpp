/*
 * Checks the routines that copy or blend a scan of source pixels onto rows of 32-bit destination
 * pixels. Single-pixel cases worked out by hand pin the arithmetic, and modelBlend restates it so
 * that many pixels can be compared bit for bit. The source pixels reach the routines through
 * scanOf. A scan hands out its lines in turn until it runs out, so each drawing call starts with a
 * new one.
 */
#include "korvo/gui/image/ScanLineBlending.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/OpacityFactorTable.h"

#include "korvo/gui/image/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <tuple>

using namespace korvo;
using namespace korvo::gui;
using namespace imagetest;

namespace {

using Pixels = std::vector<uint32_t>;

// A plain scan over one row per entry of 32-bit pixels.
P<IImageScan> scanOf(const std::vector<Pixels>& rows)
{
    const int32_t width = rows.empty() ? 0 : static_cast<int32_t>(rows.front().size());
    const P<IRGBAImage> image = newRGBAImage({width, static_cast<int32_t>(rows.size())}, *workingFormat());
    // The first row sets the width for all, so the rows must be equally long; a longer one would
    // be copied past the end of its image row.
    for (size_t y = 0; y < rows.size(); ++y)
        std::memcpy(image->getFirstRow() + y * size_t(image->getStride()), rows[y].data(), rows[y].size() * 4);
    return image->mustCreateScan(workingFormat().get(), nullptr, nullptr);
}

// Alpha takes the top byte and c0 the lowest: pixel(255, 1, 2, 3) is 0xFF010203. Each argument
// must fit in 8 bits, or it spills into the byte above.
uint32_t pixel(uint32_t alpha, uint32_t c2, uint32_t c1, uint32_t c0)
{
    return alpha << 24 | c2 << 16 | c1 << 8 | c0;
}

using Routine = bool (*)(uint8_t*, int32_t, IImageScan&, int32_t, int32_t, int32_t, double);

// The source pixel drawn onto the destination pixel by the routine.
uint32_t drawn(Routine routine, uint32_t source, uint32_t destination, double opacity)
{
    const P<IImageScan> scan = scanOf({{source}});
    EXPECT_TRUE(routine(reinterpret_cast<uint8_t*>(&destination), 4, *scan, 0, 1, 1, opacity));
    return destination;
}

// The blending rules written out plainly, pixel by pixel.
uint32_t modelBlend(uint32_t s, uint32_t d, double opacity, bool destinationOpaque)
{
    const auto& f = COpacityFactorTable::instance().factors;
    const uint32_t sa = s >> 24;
    const uint32_t da = d >> 24;
    // The product is cut down, not rounded: 0.99 x 128 = 126.72 gives 126. It has to stay within 0
    // to 255 to index the factors, so callers pass opacities from 0 to 1.
    const uint32_t a = opacity == 1.0 ? sa : static_cast<uint32_t>(opacity * sa);
    const uint32_t ws = f[a];
    // A full factor is 65536, and two of them multiplied would overflow 32 bits. Dropping 2 bits
    // first gives at most 16384 x 65536 = 2^30, and the shift by 14 brings the product back to the
    // scale of 65536.
    const uint32_t wd = destinationOpaque ? f[255 - a] : ((f[255 - a] >> 2) * f[da]) >> 14;
    // The alpha comes from sa, not from the scaled a, so opacity does not lower it. For sa = 128
    // and da = 64 it is 255 - (127 x 191 >> 8) = 255 - 94 = 161.
    uint32_t result = destinationOpaque ? 255u << 24 : (255 - (((255 - sa) * (255 - da)) >> 8)) << 24;
    for (int k = 0; k < 3; ++k)
        result |= ((((s >> (8 * k)) & 0xFF) * ws + ((d >> (8 * k)) & 0xFF) * wd) >> 16 & 0xFF) << (8 * k);
    return result;
}

}

// The weights are f[a] for the source and f[255 - a] for the destination, whose own alpha has no
// influence; the case with alpha 7 shows that.
TEST(ScanLineBlending, blendsOntoAnOpaqueDestinationByTheSourcesAlpha)
{
    const struct {
        const char* what;
        uint32_t source;
        uint32_t destination;
        double opacity;
        uint32_t expected;
    } cases[] = {
        {"an opaque source replaces the colour", pixel(255, 1, 2, 3), pixel(255, 200, 100, 50), 1.0,
         pixel(255, 1, 2, 3)},
        {"a transparent source leaves the colour", pixel(0, 1, 2, 3), pixel(255, 200, 100, 50), 1.0,
         pixel(255, 200, 100, 50)},
        // (200 x 32897 + 100 x 32640) >> 16 = 150
        {"half alpha mixes", pixel(128, 200, 200, 200), pixel(255, 100, 100, 100), 1.0, pixel(255, 150, 150, 150)},
        {"the result is opaque whatever the destination's alpha", pixel(0, 0, 0, 0), pixel(7, 10, 20, 30), 1.0,
         pixel(255, 10, 20, 30)},
        // a = trunc(0.5 x 255) = 127: (255 x 32640 + 0 x 32897) >> 16 = 127
        {"the opacity scales the alpha", pixel(255, 255, 255, 255), pixel(255, 0, 0, 0), 0.5,
         pixel(255, 127, 127, 127)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawn(blendScanLinesOpaque, c.source, c.destination, c.opacity), c.expected) << c.what;
}

// The destination's weight also shrinks with its own alpha, and the colour stays as weighted.
// White at opacity 0.5 over transparent black thus gives colour 127 beside alpha 255.
TEST(ScanLineBlending, blendsOntoADestinationWithAlphaWithoutDividingByTheResultAlpha)
{
    const struct {
        const char* what;
        uint32_t source;
        uint32_t destination;
        double opacity;
        uint32_t expected;
    } cases[] = {
        {"an opaque source replaces the pixel", pixel(255, 1, 2, 3), pixel(100, 200, 100, 50), 1.0,
         pixel(255, 1, 2, 3)},
        {"nothing over nothing: colour 0, alpha 255 - (255 x 255 >> 8) = 1", pixel(0, 9, 9, 9), pixel(0, 90, 90, 90),
         1.0, pixel(1, 0, 0, 0)},
        {"a transparent source keeps an opaque destination", pixel(0, 9, 9, 9), pixel(255, 90, 80, 70), 1.0,
         pixel(255, 90, 80, 70)},
        // The result alpha comes from the source's own alpha: 255.
        {"under opacity 0.5 an opaque source still gives alpha 255", pixel(255, 255, 255, 255), pixel(0, 0, 0, 0),
         0.5, pixel(255, 127, 127, 127)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawn(blendScanLines, c.source, c.destination, c.opacity), c.expected) << c.what;
}

// Every source alpha over destinations of the edge alphas and random ones,
// with random colours.
TEST(ScanLineBlending, agreesWithThePlainRulesForEverySourceAlpha)
{
    // The fixed seed gives the same pixels on each run, so a failing index can be reproduced.
    std::mt19937 random(5);
    Pixels sources;
    Pixels destinations;
    for (uint32_t sourceAlpha = 0; sourceAlpha < 256; ++sourceAlpha) {
        // Seven destinations for each of the 256 source alphas make one row of 1792 pixels.
        for (const uint32_t destinationAlpha : {0u, 1u, 127u, 128u, 254u, 255u, uint32_t(random() & 0xFF)}) {
            sources.push_back(sourceAlpha << 24 | (static_cast<uint32_t>(random()) & 0xFFFFFF));
            destinations.push_back(destinationAlpha << 24 | (static_cast<uint32_t>(random()) & 0xFFFFFF));
        }
    }
    const int32_t width = static_cast<int32_t>(sources.size());
    for (const double opacity : {1.0, 0.99, 0.5, 0.0}) {
        for (const bool opaque : {true, false}) {
            Pixels result = destinations;
            const P<IImageScan> scan = scanOf({sources});
            const Routine routine = opaque ? blendScanLinesOpaque : blendScanLines;
            ASSERT_TRUE(routine(reinterpret_cast<uint8_t*>(result.data()), 0, *scan, 0, width, 1, opacity));
            for (size_t i = 0; i < sources.size(); ++i)
                ASSERT_EQ(result[i], modelBlend(sources[i], destinations[i], opacity, opaque))
                    << "pixel " << i << ", opacity " << opacity << (opaque ? ", opaque" : ", with alpha");
        }
    }
}

TEST(ScanLineBlending, drawCopiesAnOpaqueSourceAtFullOpacityAndBlendsOtherwise)
{
    // One draw calls the source opaque at full opacity although its alpha is 0x80. That tells a
    // copy, which keeps 0x80, from a blend, which would give alpha 161 over 0x40.
    const uint32_t source = pixel(0x80, 1, 2, 3);
    const uint32_t destination = pixel(0x40, 200, 100, 50);
    const auto draw = [&](double opacity, bool destinationOpaque, bool sourceOpaque) {
        uint32_t result = destination;
        const P<IImageScan> scan = scanOf({{source}});
        drawScanLines(reinterpret_cast<uint8_t*>(&result), 4, *scan, 0, 1, 1, opacity, destinationOpaque,
                      sourceOpaque);
        return result;
    };
    EXPECT_EQ(draw(1.0, false, true), source) << "copied, alpha included";
    EXPECT_EQ(draw(0.99, false, true), modelBlend(source, destination, 0.99, false));
    EXPECT_EQ(draw(1.0, true, false), modelBlend(source, destination, 1.0, true));
    EXPECT_EQ(draw(1.0, false, false), modelBlend(source, destination, 1.0, false));
}

TEST(ScanLineBlending, readsFromTheSourceXAndStepsByTheDestinationStride)
{
    const P<IImageScan> scan = scanOf({{1, 2, 3}, {4, 5, 6}});
    // Bottom-up destination rows of 2 pixels with one pixel of padding.
    Pixels destination(6, 0xEEEEEEEE);
    ASSERT_TRUE(copyScanLines(reinterpret_cast<uint8_t*>(destination.data() + 3), -12, *scan, 1, 2, 2, 1.0));
    EXPECT_EQ(destination, (Pixels{5, 6, 0xEEEEEEEE, 2, 3, 0xEEEEEEEE}));
}

TEST(ScanLineBlending, answersFalseWhenTheScanRunsOutOfLines)
{
    for (const Routine routine : {copyScanLines, blendScanLines, blendScanLinesOpaque}) {
        const P<IImageScan> scan = scanOf({{pixel(255, 1, 1, 1)}, {pixel(255, 2, 2, 2)}});
        Pixels destination(3, 0);
        // Three rows are asked of a scan with two lines. The rows already drawn stay and the third
        // is not touched; the opaque source makes copying and blending give the same pixels.
        EXPECT_FALSE(routine(reinterpret_cast<uint8_t*>(destination.data()), 4, *scan, 0, 1, 3, 1.0));
        EXPECT_EQ(destination, (Pixels{pixel(255, 1, 1, 1), pixel(255, 2, 2, 2), 0}));
    }
}

// Columns beyond the source line were read past its end.
TEST(ScanLineBlending, refusesColumnsOutsideTheSourceLines)
{
    for (const Routine routine : {copyScanLines, blendScanLines, blendScanLinesOpaque}) {
        Pixels destination(4, 0);
        // The source line is 2 pixels wide, so 1 + 2 and 0 + 3 both end past it; the other three
        // have a negative column, width or height.
        const std::tuple<int32_t, int32_t, int32_t> arguments[] = {
            {1, 2, 1}, {0, 3, 1}, {-1, 1, 1}, {0, -1, 1}, {0, 1, -1}};
        for (const auto& [sourceX, width, height] : arguments) {
            const P<IImageScan> scan = scanOf({{1, 2}});
            EXPECT_THROW(
                routine(reinterpret_cast<uint8_t*>(destination.data()), 16, *scan, sourceX, width, height, 1.0),
                CInvalidArgError)
                << sourceX << " " << width << " " << height;
        }
    }
}

// An opacity above 1 made blending alphas above 255 that indexed past the
// factor table.
TEST(ScanLineBlending, takesOpacitiesOutside0To1AsTheNearestEnd)
{
    const uint32_t source = pixel(200, 10, 20, 30);
    const uint32_t destination = pixel(100, 90, 80, 70);
    // modelBlend does not clamp: an opacity of 2 would give it a = 400, past the factors, so it
    // gets the nearest end instead.
    EXPECT_EQ(drawn(blendScanLines, source, destination, 2.0), modelBlend(source, destination, 1.0, false));
    EXPECT_EQ(drawn(blendScanLinesOpaque, source, destination, 2.0), modelBlend(source, destination, 1.0, true));
    EXPECT_EQ(drawn(blendScanLinesOpaque, source, destination, -1.0), modelBlend(source, destination, 0.0, true));
}
