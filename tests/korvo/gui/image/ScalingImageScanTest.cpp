#include "korvo/gui/image/ScalingImageScan.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/ImageConversionError.h"
#include "korvo/gui/image/RGBAImageScan.h"

#include "korvo/gui/image/ImageTestSupport.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace imagetest;

namespace {

// The lines of the image of the format and pixels scaled to the target.
std::vector<Bytes> scaled(const P<CRGBAPixelFormat>& format, CSize size, const Bytes& pixels, CSize target)
{
    const P<IRGBAImage> image = imageOf(*format, size, pixels);
    const P<IImageScan> scan = createScalingScan(image->mustCreateScan(format.get(), nullptr, nullptr), target);
    return linesOf(*scan);
}

// One gray pixel of n bytes per value.
Bytes grays(int32_t bytesPerPixel, const Bytes& values)
{
    Bytes bytes;
    for (uint8_t value : values)
        bytes.insert(bytes.end(), size_t(bytesPerPixel), value);
    return bytes;
}

class ScalingImageScanTest : public testing::Test {
protected:
    ScopedConverterManager converters;
};

}

TEST_F(ScalingImageScanTest, passesThroughAtTheSourcesSize)
{
    const P<IRGBAImage> image = imageOf(*workingFormat(), {3, 3}, grays(4, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const CRect area{1, 1, 2, 2};
    const P<IImageScan> source = image->mustCreateScan(workingFormat().get(), &area, nullptr);
    const P<IImageScan> scan = createScalingScan(source, {2, 2});
    EXPECT_EQ(scan->getRect(), (CRect{0, 0, 2, 2}));
    EXPECT_TRUE(scan->getPixelFormat().get() == source->getPixelFormat().get());
    EXPECT_EQ(scan->getLineSize(0), 8);
    ASSERT_TRUE(scan->nextLine());
    EXPECT_EQ(scan->getLine(0), source->getLine(0));
    EXPECT_EQ(scan->getLineIndex(), 0);
    EXPECT_EQ(scan->skipLines(5), 1);
    EXPECT_EQ(source->getLineIndex(), 1);
    scan->rewind();
    EXPECT_EQ(source->getLineIndex(), -1);
}

// Per component: target pixel x combines source columns with the 11-bit
// weights of its 20-bit position; 3 and 4 bytes per pixel run separate loops.
TEST_F(ScalingImageScanTest, interpolatesALineWithTheFixedPointWeights)
{
    const struct {
        const char* what;
        Bytes source;
        int32_t targetWidth;
        Bytes expected;
    } cases[] = {
        // Step 699050: weights 1365 and 2047; the last pixel weighs pixel 1 by 1
        // and pixel 2 by 2047: (100 + 2047 x 200) >> 11 = 199.
        {"3 to 4", {0, 100, 200}, 4, {0, 66, 133, 199}},     {"2 to 3", {10, 20}, 3, {10, 15, 20}},
        {"5 to 3", {1, 2, 3, 4, 5}, 3, {1, 3, 5}},           {"5 to 2", {1, 2, 3, 4, 5}, 2, {1, 5}},
        {"to width 1: the first column", {7, 8, 9}, 1, {7}}, {"from width 1: copies", {42}, 5, {42, 42, 42, 42, 42}},
    };
    for (const auto& c : cases) {
        const int32_t width = static_cast<int32_t>(c.source.size());
        for (const int32_t n : {3, 4}) {
            const P<CRGBAPixelFormat> format = n == 3 ? rgbFormat() : workingFormat();
            EXPECT_EQ(scaled(format, {width, 1}, grays(n, c.source), {c.targetWidth, 1}),
                      (std::vector<Bytes>{grays(n, c.expected)}))
                << c.what << ", " << n << " bytes per pixel";
        }
    }
}

TEST_F(ScalingImageScanTest, enlarging2By2To3By3AveragesTheMiddleAndKeepsTheCorners)
{
    // Components differ per pixel so that each one is followed.
    const Bytes source = {10, 20, 30, 40, 50, 61, 70, 81, 90, 100, 110, 121, 131, 140, 150, 161};
    const std::vector<Bytes> lines = scaled(workingFormat(), {2, 2}, source, {3, 3});
    ASSERT_EQ(lines.size(), 3u);
    const auto pixel = [&](int32_t x, int32_t y) {
        return Bytes(lines[y].begin() + 4 * x, lines[y].begin() + 4 * x + 4);
    };
    EXPECT_EQ(pixel(0, 0), (Bytes{10, 20, 30, 40}));
    EXPECT_EQ(pixel(2, 0), (Bytes{50, 61, 70, 81}));
    EXPECT_EQ(pixel(0, 2), (Bytes{90, 100, 110, 121}));
    EXPECT_EQ(pixel(2, 2), (Bytes{131, 140, 150, 161}));
    Bytes average;
    for (size_t k = 0; k < 4; ++k)
        average.push_back(static_cast<uint8_t>((source[k] + source[4 + k] + source[8 + k] + source[12 + k]) / 4));
    EXPECT_EQ(pixel(1, 1), average);
    EXPECT_EQ(pixel(1, 0), (Bytes{30, 40, 50, 60})) << "(a + b) / 2 rounded down";
}

TEST_F(ScalingImageScanTest, aFractionOfAtMostAThousandthUsesTheUpperLineAlone)
{
    const auto linesRead = [](int32_t targetHeight, int32_t targetLines) {
        const P<CListScan> source =
            adopt(new CListScan(workingFormat(), {0, 0, 1, 2}, {grays(4, {0}), grays(4, {200})}));
        const P<IImageScan> scan = createScalingScan(source, {2, targetHeight});
        for (int32_t line = 0; line < targetLines; ++line) {
            scan->nextLine();
            scan->getLine(0);
        }
        return std::make_pair(source->linesRead, scan->getLine(0)[0]);
    };
    // Line 1 of 2001 lies at 0.0005, of 1001 at 0.001, of 101 at 0.01.
    EXPECT_EQ(linesRead(2001, 2), std::make_pair(1, uint8_t{0}));
    EXPECT_EQ(linesRead(1001, 2), std::make_pair(1, uint8_t{0}));
    EXPECT_EQ(linesRead(101, 2), std::make_pair(2, uint8_t{1})) << "200 x trunc(0.01 x 2048) >> 11";
}

TEST_F(ScalingImageScanTest, aSingleSourceLineOrTargetLineUsesSourceLine0)
{
    const std::vector<Bytes> fromOneLine = scaled(workingFormat(), {2, 1}, grays(4, {10, 20}), {2, 3});
    EXPECT_EQ(fromOneLine, std::vector<Bytes>(3, grays(4, {10, 20})));
    const std::vector<Bytes> toOneLine = scaled(workingFormat(), {1, 3}, grays(4, {10, 20, 30}), {2, 1});
    EXPECT_EQ(toOneLine, std::vector<Bytes>{grays(4, {10, 10})});
}

TEST_F(ScalingImageScanTest, enlargingReadsOneSourceLinePerTargetLineAndNeverRewinds)
{
    std::vector<Bytes> lines;
    for (uint8_t line = 0; line < 4; ++line)
        lines.push_back(grays(4, {static_cast<uint8_t>(60 * line)}));
    const P<CListScan> source = adopt(new CListScan(workingFormat(), {0, 0, 1, 4}, lines));
    const P<IImageScan> scan = createScalingScan(source, {1, 10});
    const std::vector<Bytes> target = linesOf(*scan);
    ASSERT_EQ(target.size(), 10u);
    EXPECT_EQ(target.front(), grays(4, {0}));
    EXPECT_EQ(target.back(), grays(4, {180}));
    EXPECT_LE(source->linesRead, 10);
    EXPECT_EQ(source->rewinds, 0);

    // Reading again from the top rewinds the source once.
    scan->rewind();
    ASSERT_TRUE(scan->nextLine());
    EXPECT_EQ(scan->getLine(0)[0], 0);
    EXPECT_EQ(source->rewinds, 1);
}

TEST_F(ScalingImageScanTest, skipLinesStopsAtTheLastTargetLine)
{
    const P<IImageScan> scan = createScalingScan(
        newRGBAImage({2, 3}, *workingFormat())->mustCreateScan(workingFormat().get(), nullptr, nullptr), {4, 10});
    EXPECT_EQ(scan->getLine(0), nullptr) << "no line before the first";
    EXPECT_EQ(scan->skipLines(1000), 10);
    EXPECT_EQ(scan->getLineIndex(), 9);
    EXPECT_FALSE(scan->nextLine());
    EXPECT_EQ(scan->skipLines(-3), 0);
    EXPECT_EQ(scan->getLineSize(0), 16);
    EXPECT_EQ(scan->getRect(), (CRect{0, 0, 4, 10}));
    EXPECT_THROW(scan->getLine(1), CInvalidArgError);
    EXPECT_THROW(scan->getLineSize(1), CInvalidArgError);
}

TEST_F(ScalingImageScanTest, convertsOtherFormatsTo24Or32BitsRedFirst)
{
    // 16-bit red 31 with its alpha bit, and 5-6-5 red 31.
    const std::vector<Bytes> withAlpha = scaled(tgaFormat16(), {1, 1}, {0x00, 0xFC}, {2, 1});
    EXPECT_EQ(withAlpha, (std::vector<Bytes>{{255, 0, 0, 255, 255, 0, 0, 255}}));
    const std::vector<Bytes> withoutAlpha = scaled(format565(), {1, 1}, {0x00, 0xF8}, {2, 1});
    EXPECT_EQ(withoutAlpha, (std::vector<Bytes>{{255, 0, 0, 255, 0, 0}}));
    // The working format and 24-bit RGB are read as they are.
    const P<IImageScan> unconverted = createScalingScan(
        newRGBAImage({1, 1}, *workingFormat())->mustCreateScan(workingFormat().get(), nullptr, nullptr), {2, 2});
    EXPECT_TRUE(workingFormat()->equals(unconverted->getPixelFormat().get()));
}

TEST_F(ScalingImageScanTest, aSourceWithoutAConverterIsAConversionError)
{
    class COtherFormat : public CObject, public IPixelFormat {};
    const P<IImageScan> source =
        adopt<IImageScan>(new CListScan(adopt(new COtherFormat), {0, 0, 1, 1}, {{1, 2, 3, 4}}));
    EXPECT_THROW(createScalingScan(source, {2, 2}), CImageConversionError);
}

TEST_F(ScalingImageScanTest, refusesANegativeTargetSize)
{
    const P<IImageScan> source =
        newRGBAImage({2, 2}, *workingFormat())->mustCreateScan(workingFormat().get(), nullptr, nullptr);
    EXPECT_THROW(createScalingScan(source, {-1, 2}), CInvalidArgError);
    EXPECT_THROW(createScalingScan(source, {2, -1}), CInvalidArgError);
    EXPECT_FALSE(createScalingScan(source, {0, 0})->nextLine());
}

// A source that had fewer lines than its area left the scaler reading a line
// it had not reached.
TEST_F(ScalingImageScanTest, aSourceThatEndsEarlyIsAConversionError)
{
    const P<IImageScan> source =
        adopt<IImageScan>(new CListScan(workingFormat(), {0, 0, 1, 3}, {grays(4, {1}), grays(4, {2})}));
    const P<IImageScan> scan = createScalingScan(source, {1, 5});
    EXPECT_THROW(linesOf(*scan), CImageConversionError);
}

namespace {

struct WindowCase {
    CSize source;
    CSize target;
    CRect window;
};

// The window's part of every full line, the rows of the window only.
std::vector<Bytes> windowOf(const std::vector<Bytes>& full, const CRect& window, size_t bytesPerPixel)
{
    std::vector<Bytes> lines;
    for (int32_t row = window.y; row < window.y + window.height; ++row) {
        const Bytes& line = full[static_cast<size_t>(row)];
        const auto first = line.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(window.x) * bytesPerPixel);
        lines.emplace_back(first, first + static_cast<ptrdiff_t>(static_cast<size_t>(window.width) * bytesPerPixel));
    }
    return lines;
}

}

TEST_F(ScalingImageScanTest, aWindowGivesTheSamePixelsAsTheFullScan)
{
    const WindowCase cases[] = {
        {{7, 5}, {56, 40}, {0, 0, 56, 40}}, {{7, 5}, {56, 40}, {13, 9, 20, 11}}, {{7, 5}, {56, 40}, {55, 39, 1, 1}},
        {{7, 5}, {56, 40}, {0, 39, 56, 1}}, {{7, 5}, {3, 2}, {1, 1, 2, 1}},      {{7, 5}, {7, 5}, {2, 1, 4, 3}},
        {{7, 5}, {7, 9}, {3, 2, 4, 7}},     {{1, 1}, {9, 4}, {4, 1, 5, 2}},      {{7, 5}, {1, 1}, {0, 0, 1, 1}},
        {{7, 5}, {23, 17}, {22, 0, 1, 17}}, {{13, 11}, {5, 61}, {2, 30, 3, 31}}, {{7, 5}, {56, 40}, {5, 5, 0, 0}},
    };
    for (const P<CRGBAPixelFormat>& format : {workingFormat(), rgbFormat()}) {
        const auto bytesPerPixel = static_cast<size_t>(format->getBitsPerPixel() / 8);
        for (const WindowCase& entry : cases) {
            const P<IRGBAImage> image = imageOf(
                *format, entry.source,
                randomBytes(static_cast<size_t>(entry.source.width * entry.source.height) * bytesPerPixel, 7));
            const P<IImageScan> full =
                createScalingScan(image->mustCreateScan(format.get(), nullptr, nullptr), entry.target);
            const P<IImageScan> window =
                createScalingScan(image->mustCreateScan(format.get(), nullptr, nullptr), entry.target, entry.window);
            EXPECT_EQ(window->getRect(), (CRect{0, 0, entry.window.width, entry.window.height}));
            EXPECT_EQ(linesOf(*window), windowOf(linesOf(*full), entry.window, bytesPerPixel))
                << format->getBitsPerPixel() << " bits, target " << entry.target.width << "x" << entry.target.height
                << ", window " << entry.window.x << "," << entry.window.y << "," << entry.window.width << ","
                << entry.window.height;
        }
    }
}

namespace {

// The lines of the whole target computed pixel by pixel with the documented
// arithmetic: a target line's source position in floating point, its upper
// line and the 11-bit weight of the next (not read at a fraction of at most
// a thousandth); a target column's position in 20-bit fixed point, its left
// column and the 11-bit weight of the right one (the source's last for the
// last target column); each byte the four bytes weighted in both directions,
// shifted down by 22.
std::vector<Bytes> referenceScale(const Bytes& pixels, CSize size, size_t bytesPerPixel, CSize target)
{
    const uint64_t step = target.width > 1 ? (uint64_t(size.width - 1) << 20) / uint64_t(target.width - 1) : 0;
    std::vector<Bytes> lines;
    for (int32_t y = 0; y < target.height; ++y) {
        const double position = target.height == size.height ? double(y)
            : target.height == 1                             ? 0.0
                                                             : double(y) / (target.height - 1) * (size.height - 1);
        const auto upper = static_cast<int32_t>(position);
        const double fraction = position - upper;
        const int32_t lower = fraction > 0.001 ? upper + 1 : upper;
        const auto lowerWeight = static_cast<uint32_t>(fraction * 2048);
        Bytes line;
        for (int32_t x = 0; x < target.width; ++x) {
            const uint64_t columnPosition = uint64_t(x) * step;
            const auto left = static_cast<int32_t>(columnPosition >> 20);
            const int32_t right = x == target.width - 1 ? size.width - 1 : std::min(left + 1, size.width - 1);
            const auto rightWeight = static_cast<uint32_t>((columnPosition & 0xFFFFF) >> 9);
            for (size_t k = 0; k < bytesPerPixel; ++k) {
                const auto byteAt = [&](int32_t row, int32_t column) -> uint32_t {
                    return pixels[(size_t(row) * size_t(size.width) + size_t(column)) * bytesPerPixel + k];
                };
                const auto vertical = [&](int32_t column) {
                    return byteAt(upper, column) * (2048 - lowerWeight) + byteAt(lower, column) * lowerWeight;
                };
                line.push_back(static_cast<uint8_t>(
                    (vertical(left) * (2048 - rightWeight) + vertical(right) * rightWeight) >> 22));
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}

// Random pixels, so that any change of a single byte shows; source lines
// of their pixels alone, so that a read past a line's end shows under the
// address sanitizer.
TEST_F(ScalingImageScanTest, everyByteIsTheDocumentedWeightedSum)
{
    const WindowCase cases[] = {
        {{61, 41}, {12, 8}, {0, 0, 12, 8}}, // shrinking
        {{301, 7}, {7, 3}, {0, 0, 7, 3}}, // shrinking by 50 across
        {{5, 4}, {97, 61}, {0, 0, 97, 61}}, // enlarging
        {{33, 7}, {17, 13}, {0, 0, 17, 13}}, // odd widths, shrinking across, enlarging down
        {{9, 50}, {40, 11}, {0, 0, 40, 11}}, // enlarging across, shrinking down
        {{30, 30}, {101, 70}, {0, 0, 101, 70}}, // a skin piece stretched
        {{3, 3}, {5, 2001}, {0, 0, 5, 2001}}, // lines at most a thousandth below a source line
        {{1, 9}, {7, 3}, {0, 0, 7, 3}}, // one source column
        {{9, 1}, {4, 5}, {0, 0, 4, 5}}, // one source line
        {{13, 9}, {1, 1}, {0, 0, 1, 1}}, // one target pixel
        {{13, 9}, {13, 9}, {0, 0, 13, 9}}, // the source's size
        {{31, 23}, {97, 71}, {13, 9, 50, 40}}, // a window of an enlarged target
        {{200, 150}, {37, 29}, {5, 3, 17, 21}}, // a window of a shrunk target
        {{7, 5}, {56, 40}, {55, 0, 1, 40}}, // the last column alone
    };
    for (const P<CRGBAPixelFormat>& format : {workingFormat(), rgbFormat()}) {
        const auto bytesPerPixel = static_cast<size_t>(format->getBitsPerPixel() / 8);
        for (const WindowCase& entry : cases) {
            const auto lineSize = static_cast<ptrdiff_t>(static_cast<size_t>(entry.source.width) * bytesPerPixel);
            const Bytes pixels = randomBytes(static_cast<size_t>(lineSize * entry.source.height), 11);
            std::vector<Bytes> lines;
            for (auto line = pixels.begin(); line != pixels.end(); line += lineSize)
                lines.emplace_back(line, line + lineSize);
            const P<IImageScan> scan = createScalingScan(
                adopt<IImageScan>(new CListScan(format, {0, 0, entry.source.width, entry.source.height}, lines)),
                entry.target, entry.window);
            EXPECT_EQ(linesOf(*scan),
                      windowOf(referenceScale(pixels, entry.source, bytesPerPixel, entry.target), entry.window,
                               bytesPerPixel))
                << format->getBitsPerPixel() << " bits, " << entry.source.width << "x" << entry.source.height
                << " to " << entry.target.width << "x" << entry.target.height << ", window " << entry.window.x << ","
                << entry.window.y << "," << entry.window.width << "," << entry.window.height;
        }
    }
}

// A window of a huge target makes lines of the window's width only, and
// reads at most two source lines per line.
TEST_F(ScalingImageScanTest, aWindowOfAHugeTargetMakesOnlyItsOwnPixels)
{
    std::vector<Bytes> lines;
    for (uint8_t line = 0; line < 100; ++line)
        lines.push_back(grays(4, {line, line}));
    const P<CListScan> source = adopt(new CListScan(workingFormat(), {0, 0, 2, 100}, lines));
    const P<IImageScan> scan = createScalingScan(source, {2000000, 8000000}, CRect{999999, 4000000, 3, 16});
    EXPECT_EQ(scan->getLineSize(0), 12);
    const std::vector<Bytes> target = linesOf(*scan);
    ASSERT_EQ(target.size(), 16u);
    EXPECT_EQ(target.front().size(), 12u);
    EXPECT_LE(source->linesRead, 2 * 16);
}

TEST_F(ScalingImageScanTest, refusesAWindowOutsideTheTarget)
{
    const P<IRGBAImage> image = newRGBAImage({2, 2}, *workingFormat());
    for (const CRect& window : {CRect{-1, 0, 2, 2}, CRect{0, -1, 2, 2}, CRect{3, 0, 2, 2}, CRect{0, 3, 2, 4},
                                CRect{0, 0, -1, 2}, CRect{0, 0, 2, -1}}) {
        EXPECT_THROW(
            createScalingScan(image->mustCreateScan(workingFormat().get(), nullptr, nullptr), {4, 6}, window),
            CInvalidArgError)
            << window.x << "," << window.y << "," << window.width << "," << window.height;
    }
}

// Shrinking 9 columns to 3 puts the target columns exactly on source
// columns 0, 4 and 8: the columns between are never weighted.
TEST_F(ScalingImageScanTest, shrinkingTakesTheColumnsItFallsOnWhateverLiesBetween)
{
    for (const P<CRGBAPixelFormat>& format : {workingFormat(), rgbFormat()}) {
        const int32_t bytesPerPixel = format->getBitsPerPixel() / 8;
        const Bytes line = grays(bytesPerPixel, {10, 255, 0, 255, 40, 0, 255, 0, 70});
        EXPECT_EQ(scaled(format, {9, 1}, line, {3, 1}), (std::vector<Bytes>{grays(bytesPerPixel, {10, 40, 70})}))
            << format->getBitsPerPixel() << " bits";
    }
}
