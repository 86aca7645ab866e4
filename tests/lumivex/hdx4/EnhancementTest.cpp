#include "HDX4Library.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

using hdx4test::HDX4Objects;
using Pixels = std::vector<uint8_t>;

constexpr int32_t width = 96;
constexpr int32_t height = 64;

// A small scene: a grey ramp from black to white, six colour patches in
// complementary pairs and a sky-to-ground gradient; its colours balance and
// its levels span the whole range.
Pixels scene()
{
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    const uint8_t patches[6][3] = {{60, 60, 190}, {190, 190, 60}, {60, 190, 60},
                                   {190, 60, 190}, {190, 60, 60},  {60, 190, 190}};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            if (x < 32) {
                const auto value = static_cast<uint8_t>((x * 32 + y / 2) * 255 / (32 * 32 - 1));
                p[0] = p[1] = p[2] = value;
            } else if (x < 64) {
                const uint8_t* patch = patches[(y / 22) * 2 + (x - 32) / 16];
                const int shade = (x + y) % 7 - 3;
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<uint8_t>(patch[c] + shade);
            } else {
                const int t = y * 255 / (height - 1);
                p[0] = static_cast<uint8_t>(230 - t * 3 / 4);
                p[1] = static_cast<uint8_t>(170 - t / 4);
                p[2] = static_cast<uint8_t>(90 + t / 4);
            }
            p[3] = 255;
        }
    }
    return pixels;
}

Pixels mapped(const Pixels& pixels, const std::function<int(int channel, int value)>& map)
{
    Pixels result = pixels;
    for (size_t i = 0; i < result.size(); i += 4) {
        for (int c = 0; c < 3; ++c)
            result[i + c] = static_cast<uint8_t>(std::clamp(map(c, result[i + c]), 0, 255));
    }
    return result;
}

// Colour bytes only.
double psnr(const Pixels& a, const Pixels& b)
{
    double squares = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (i % 4 != 3)
            squares += (a[i] - b[i]) * (a[i] - b[i]);
    }
    const double mean = squares / (static_cast<double>(a.size()) * 3 / 4);
    return mean == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mean);
}

class HDX4Enhancement : public testing::Test {
protected:
    Pixels enhance(const Pixels& pixels, int32_t processing = hdx4::parameterFullOptimization)
    {
        EXPECT_TRUE(objects.isComplete());
        hdx4::IImage& image = *objects.image;
        EXPECT_EQ(image.setPixelFormat(hdx4::formatBGRA32), S_OK);
        EXPECT_EQ(image.setSize(width, height), S_OK);
        for (int32_t y = 0; y < height; ++y)
            EXPECT_EQ(image.writeRow(y, &pixels[static_cast<size_t>(y) * width * 4]), S_OK);
        EXPECT_EQ(objects.enhancer->setParameters(0, processing, 0, 0, 0, 0), S_OK);
        EXPECT_EQ(objects.enhancer->process(&image), S_OK);
        Pixels result(pixels.size());
        for (int32_t y = 0; y < height; ++y)
            EXPECT_EQ(image.readRow(y, &result[static_cast<size_t>(y) * width * 4], width * 4, width * 4, 0), S_OK);
        return result;
    }

    HDX4Objects objects;
};

TEST_F(HDX4Enhancement, bringsDegradedScenesCloserToTheOriginal)
{
    const Pixels original = scene();
    const struct {
        const char* name;
        std::function<int(int, int)> degrade;
    } cases[] = {
        {"washed out", [](int, int v) { return 64 + v / 2; }},
        {"dark and flat", [](int, int v) { return v * 3 / 5; }},
        {"warm cast", [](int c, int v) { return c == 2 ? v * 115 / 100 + 8 : c == 0 ? v * 85 / 100 : v; }},
        {"blue cast", [](int c, int v) { return c == 0 ? v * 112 / 100 + 10 : c == 2 ? v * 88 / 100 : v; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Pixels degraded = mapped(original, c.degrade);
        const double before = psnr(original, degraded);
        const double after = psnr(original, enhance(degraded));
        EXPECT_GT(after, before + 3) << before << " dB before, " << after << " dB after";
    }
}

TEST_F(HDX4Enhancement, changesAGoodPictureLittle)
{
    const Pixels original = scene();
    EXPECT_GT(psnr(original, enhance(original)), 35);
}

TEST_F(HDX4Enhancement, changesLittleTheSecondTime)
{
    for (const auto& degrade : std::vector<std::function<int(int, int)>>{
             [](int, int v) { return 64 + v / 2; }, [](int c, int v) { return c == 2 ? v * 115 / 100 + 8 : v; }}) {
        const Pixels once = enhance(mapped(scene(), degrade));
        EXPECT_GT(psnr(once, enhance(once)), 35);
    }
}

TEST_F(HDX4Enhancement, givesTheSameBytesForTheSameInput)
{
    const Pixels input = mapped(scene(), [](int c, int v) { return 30 + v * (c + 5) / 9; });
    const Pixels first = enhance(input);
    enhance(scene());
    EXPECT_EQ(enhance(input), first);
    EXPECT_NE(first, input);
}

TEST_F(HDX4Enhancement, keepsAlphaAndIgnoresInvisiblePixels)
{
    Pixels input = mapped(scene(), [](int, int v) { return 50 + v / 2; });
    for (size_t i = 0; i < input.size(); i += 4)
        input[i + 3] = static_cast<uint8_t>((i / 4) % 3 == 0 ? 0 : (i / 4) * 37 % 256);
    // The same picture with its invisible pixels glaring red.
    Pixels glaring = input;
    for (size_t i = 0; i < glaring.size(); i += 4) {
        if (glaring[i + 3] == 0) {
            glaring[i] = 0;
            glaring[i + 1] = 0;
            glaring[i + 2] = 255;
        }
    }
    const Pixels result = enhance(input);
    const Pixels glaringResult = enhance(glaring);
    for (size_t i = 0; i < input.size(); i += 4) {
        ASSERT_EQ(result[i + 3], input[i + 3]) << i;
        if (input[i + 3] != 0) {
            ASSERT_EQ(glaringResult[i], result[i]) << i;
            ASSERT_EQ(glaringResult[i + 1], result[i + 1]) << i;
            ASSERT_EQ(glaringResult[i + 2], result[i + 2]) << i;
        }
    }
}

TEST_F(HDX4Enhancement, leavesColoursAloneInTheToneOnlyProcessing)
{
    const Pixels cast = mapped(scene(), [](int c, int v) { return c == 2 ? v * 115 / 100 + 8 : v; });
    const Pixels toneOnly = enhance(cast, hdx4::parameterToneOnly);
    const Pixels full = enhance(cast, hdx4::parameterFullOptimization);
    // A neutral grey of the ramp keeps its cast without the colour step.
    const size_t grey = (static_cast<size_t>(10) * width + 16) * 4;
    EXPECT_GT(toneOnly[grey + 2], toneOnly[grey] + 8);
    EXPECT_LT(std::abs(full[grey + 2] - full[grey]), std::abs(toneOnly[grey + 2] - toneOnly[grey]));
}

}
