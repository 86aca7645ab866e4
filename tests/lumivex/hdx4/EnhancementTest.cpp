#include "HDX4Library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace {

using hdx4test::HDX4Objects;
using Pixels = std::vector<uint8_t>;
using Degradation = std::function<int(int channel, int value)>;

struct SNamedDegradation {
    const char* name;
    Degradation degrade;
};

constexpr int32_t width = 96;
constexpr int32_t height = 64;

uint8_t* pixelAt(Pixels& pixels, int32_t x, int32_t y)
{
    return &pixels[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4];
}

void setPixel(Pixels& pixels, int32_t x, int32_t y, int blue, int green, int red)
{
    uint8_t* p = pixelAt(pixels, x, y);
    p[0] = static_cast<uint8_t>(std::clamp(blue, 0, 255));
    p[1] = static_cast<uint8_t>(std::clamp(green, 0, 255));
    p[2] = static_cast<uint8_t>(std::clamp(red, 0, 255));
    p[3] = 255;
}

// A small well-exposed scene: a grey ramp from black to white, six colour
// patches in complementary pairs and a sky-to-ground gradient; its colours
// balance and its levels span the whole range.
Pixels scene()
{
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    const int patches[6][3] = {{60, 60, 190},  {190, 190, 60}, {60, 190, 60},
                               {190, 60, 190}, {190, 60, 60},  {60, 190, 190}};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (x < 32) {
                const int value = (x * 32 + y / 2) * 255 / (32 * 32 - 1);
                setPixel(pixels, x, y, value, value, value);
            } else if (x < 64) {
                const int* patch = patches[(y / 22) * 2 + (x - 32) / 16];
                const int shade = (x + y) % 7 - 3;
                setPixel(pixels, x, y, patch[0] + shade, patch[1] + shade, patch[2] + shade);
            } else {
                const int t = y * 255 / (height - 1);
                setPixel(pixels, x, y, 230 - t * 3 / 4, 170 - t / 4, 90 + t / 4);
            }
        }
    }
    return pixels;
}

// Warm by what it shows (wood and skin tones in shade and light, deep
// shadows), under neutral light: a few white highlights.
Pixels warmScene()
{
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int light = (x * 3 + y * 2) % 160;
            if (x < 8 && y < 32)
                setPixel(pixels, x, y, 236 + y % 8, 238 + y % 8, 240 + y % 8);
            else if (y >= 56)
                setPixel(pixels, x, y, 4 + x % 6, 6 + x % 6, 10 + x % 6);
            else
                setPixel(pixels, x, y, 30 + light * 2 / 5, 50 + light * 3 / 4, 80 + light);
        }
    }
    return pixels;
}

// Low key: mostly deep, textured shadow, with real highlights.
Pixels lowKeyScene()
{
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int texture = (x * 7 + y * 13) % 29;
            if (x >= 80 && y < 24)
                setPixel(pixels, x, y, 174 + texture * 2, 184 + texture * 2, 194 + texture * 2);
            else
                setPixel(pixels, x, y, 6 + texture, 8 + texture, 10 + texture);
        }
    }
    return pixels;
}

// A flat grey surface of little contrast.
Pixels flatSurface()
{
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int value = 96 + (x * 17 + y * 31) % 72;
            setPixel(pixels, x, y, value, value, value);
        }
    }
    return pixels;
}

// A saturated single-hue subject: a shaded orange flower on dark green
// leaves, no white anywhere.
Pixels orangeFlower()
{
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int dx = x - width / 2;
            const int dy = y - height / 2;
            const int texture = (x * 7 + y * 13) % 17;
            if (dx * dx + dy * dy < 28 * 28) {
                const int light = std::min(250, 160 + (dx + dy + 40) * 90 / 80);
                setPixel(pixels, x, y, 10 + light / 12, light * 9 / 20 + texture, light);
            } else {
                setPixel(pixels, x, y, 10 + texture / 2, 40 + texture * 2, 18 + texture);
            }
        }
    }
    return pixels;
}

// The orange flower over a strip of deep shadow.
Pixels flowerOverShadow()
{
    Pixels pixels = orangeFlower();
    for (int32_t y = height - 8; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            setPixel(pixels, x, y, x % 4, x % 4, x % 4);
    }
    return pixels;
}

// A yellow flower lit so brightly that its red is cut off over a wide disc,
// its green and blue peaking together in a small spot of a few dozen
// pixels, on dark leaves; nothing white. Larger than the other scenes, so
// that the spot is as small a part of it as in a photo.
constexpr int32_t largeWidth = 480;
constexpr int32_t largeHeight = 320;

// A picture of the large size, each pixel's colour (blue, green, red) given
// by `colourAt`, cut to a byte.
Pixels largePicture(const std::function<std::array<long, 3>(int32_t x, int32_t y)>& colourAt)
{
    Pixels pixels(static_cast<size_t>(largeWidth) * largeHeight * 4);
    for (int32_t y = 0; y < largeHeight; ++y) {
        for (int32_t x = 0; x < largeWidth; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * largeWidth + static_cast<size_t>(x)) * 4];
            const std::array<long, 3> colour = colourAt(x, y);
            for (size_t c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::clamp(colour[c], 0L, 255L));
            p[3] = 255;
        }
    }
    return pixels;
}

Pixels yellowFlowerWithRedCutOff()
{
    return largePicture([](int32_t x, int32_t y) {
        const double radius = std::hypot(x - largeWidth / 2.0, y - largeHeight / 2.0);
        const long texture = (x * 7 + y * 13) % 17;
        const double light = 330 - 3.6 * radius;
        return radius < 110 ? std::array{std::lround(light * 0.4), std::lround(light * 0.75), std::lround(light)}
                            : std::array{10 + texture / 2, 40 + texture * 2, 18 + texture};
    });
}

// A garden of yellow flowers on deep green leaves, of the same size: each
// flower's red cut off at its centre, its green and blue peaking beside it;
// a few pale glints, brighter in blue than any flower.
Pixels yellowGarden()
{
    Pixels pixels = largePicture([](int32_t x, int32_t y) {
        const long texture = (x * 7 + y * 13) % 17;
        const long dx = x % 40 - 20;
        const long dy = y % 40 - 20;
        const long offCentre = (dx - 6) * (dx - 6) + dy * dy;
        return dx * dx + dy * dy < 300
            ? std::array{(250 - offCentre / 2) * 2 / 5 + texture / 2, (250 - offCentre / 2) * 4 / 5 + texture / 2,
                         262 - (dx * dx + dy * dy) / 2}
            : std::array{2 + texture / 2, 50 + texture * 3 + y % 7 * 4, 40 + texture * 2 + y % 7 * 4};
    });
    for (int32_t glint = 0; glint < 6; ++glint) {
        uint8_t* p = &pixels[(static_cast<size_t>(101 + glint * 13) * largeWidth + 37 + glint * 61) * 4];
        p[0] = 200;
        p[1] = 205;
        p[2] = 210;
    }
    return pixels;
}

// A blue dusk: a deep blue sky, grainy, brightening toward a pink horizon
// over a black shore.
Pixels blueDusk()
{
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int t = y * 255 / (height - 1);
            if (y >= height * 4 / 5)
                setPixel(pixels, x, y, 6 + x % 5, 4 + x % 5, 4 + x % 5);
            else
                setPixel(pixels, x, y, 115 + t * 3 / 5 + (x * 7 + y * 13) % 9, 30 + t / 2 + (x * 5 + y * 3) % 9,
                         20 + t * 3 / 4 + (x * 11 + y * 7) % 9);
        }
    }
    return pixels;
}

// High-key mist: pale greys up to near white; a tree fades darker into it
// without a hard black.
Pixels highKeyMist()
{
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int dx = std::abs(x - width / 3);
            const int fog = 246 - y / 4 - std::max(0, 90 - dx * 6 - (height - y)) - (x + y) % 5;
            setPixel(pixels, x, y, fog + 3, fog, fog - 2);
        }
    }
    return pixels;
}

// A grey street, stone and shadow, whose brightest surface is a cream sign
// under neutral light.
Pixels streetUnderACreamSign()
{
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int shade = (x + y) % 3;
            if (x >= 66 && x < 88 && y >= 6 && y < 20) {
                setPixel(pixels, x, y, 176 + shade, 222 + shade, 238 + shade);
            } else {
                const int stone = 2 + (x * 7 + y * 13) % 150;
                setPixel(pixels, x, y, stone, stone, stone);
            }
        }
    }
    return pixels;
}

// Like most photos, tones that thin out toward both ends: a narrow grey
// ramp whose values grow rare toward black and white (a fifth power), a
// grey wall, colour patches and a sky in the mid-tones.
Pixels thinEndedScene()
{
    Pixels pixels = scene();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            const double position = (x * height + y) * 2.0 / (16 * height - 1) - 1;
            const int value = static_cast<int>(std::lround(127.5 + 127.5 * std::pow(position, 5)));
            setPixel(pixels, x, y, value, value, value);
        }
        for (int32_t x = 16; x < 32; ++x)
            setPixel(pixels, x, y, 128, 128, 128);
    }
    return pixels;
}

// Hazy: the thin-ended scene with its shadows lifted by haze, its whites
// a little short of white.
Pixels hazyScene()
{
    Pixels pixels = thinEndedScene();
    for (size_t i = 0; i < pixels.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<uint8_t>(36 + pixels[i + c] * 204 / 255);
    }
    return pixels;
}

// A dim scene, as large as the yellow flower: a black notebook in shadow at
// its top edge on a blue desk, and a lime band across both, deeper where
// darker and lit paler toward a glint whose green, the picture's brightest
// value, lies 49 levels below white; nothing white.
Pixels dimSceneWithALimeBand()
{
    return largePicture([](int32_t x, int32_t y) {
        const long texture = (x * 7 + y * 13) % 9;
        if (x >= 300 && x < 360) {
            const double glint = std::max(0.0, 1 - std::hypot(x - 330, y - 160) / 40);
            const double light = 120 + 86 * std::pow(glint, 3);
            return std::array{std::lround(light * (0.55 + 0.14 * glint)), std::lround(light),
                              std::lround(light * (0.8 + 0.11 * glint))};
        }
        if (y < 16)
            return std::array{x % 4L, x % 4L, x % 4L};
        if (y < largeHeight * 3 / 4)
            return std::array{16 + texture, 22 + texture, 24 + texture};
        return std::array{110 + texture, 80 + texture, 50 + texture};
    });
}

// Light tints of every hue: each channel times the factor in 1/100.
Degradation lightTint(int blue, int green, int red)
{
    return [blue, green, red](int c, int v) { return v * (c == 0 ? blue : c == 1 ? green : red) / 100; };
}

int tintedLight(int channel, int value)
{
    return value * (channel == 0 ? 6 : channel == 1 ? 9 : 10) / 10;
}

Pixels mapped(const Pixels& pixels, const Degradation& map)
{
    Pixels result = pixels;
    for (size_t i = 0; i < result.size(); i += 4) {
        for (int c = 0; c < 3; ++c)
            result[i + c] = static_cast<uint8_t>(std::clamp(map(c, result[i + c]), 0, 255));
    }
    return result;
}

// A faded print: blacks lifted, whites lowered, the colours paler by the
// factor (in 1/100) toward their luminance.
Pixels faded(const Pixels& pixels, int black, int white, int saturation)
{
    Pixels result = pixels;
    for (size_t i = 0; i < result.size(); i += 4) {
        const int luminance = (29 * pixels[i] + 150 * pixels[i + 1] + 77 * pixels[i + 2] + 128) >> 8;
        for (size_t c = 0; c < 3; ++c) {
            const int paler = luminance + (pixels[i + c] - luminance) * saturation / 100;
            result[i + c] = static_cast<uint8_t>(std::clamp(black + paler * (white - black) / 255, 0, 255));
        }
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

// The mean of a channel (byte index), or with -1 of the Rec. 601 luminance.
double meanOf(const Pixels& pixels, int channel)
{
    double sum = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        sum += channel >= 0 ? pixels[i + static_cast<size_t>(channel)]
                            : 0.114 * pixels[i] + 0.587 * pixels[i + 1] + 0.299 * pixels[i + 2];
    return sum / static_cast<double>(pixels.size() / 4);
}

using Points = std::vector<std::pair<int32_t, int32_t>>;

// Points of greyObjects() that no channel clips under the lights tried.
const Points greyPoints = {{16, 20}, {24, 20}, {80, 16}, {80, 40}};

// Expects the channels at each point within `spread` levels of each other.
void expectNeutralAt(Pixels& pixels, const Points& points, int spread)
{
    for (const auto& [x, y] : points) {
        const uint8_t* p = pixelAt(pixels, x, y);
        EXPECT_LE(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}), spread) << "at " << x << ", " << y;
    }
}

class HDX4Enhancement : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(objects.isComplete()) << "the enhancement library did not load"; }

    Pixels enhance(const Pixels& pixels, int32_t processing = hdx4::parameterFullOptimization)
    {
        return enhanceSized(pixels, width, height, processing);
    }

    Pixels enhanceSized(const Pixels& pixels, int32_t pictureWidth, int32_t pictureHeight,
                        int32_t processing = hdx4::parameterFullOptimization)
    {
        hdx4::IImage& image = *objects.image();
        const auto rowBytes = static_cast<size_t>(pictureWidth) * 4;
        EXPECT_EQ(image.setPixelFormat(hdx4::formatBGRA32), S_OK);
        EXPECT_EQ(image.setSize(pictureWidth, pictureHeight), S_OK);
        for (int32_t y = 0; y < pictureHeight; ++y)
            EXPECT_EQ(image.writeRow(y, &pixels[static_cast<size_t>(y) * rowBytes]), S_OK);
        EXPECT_EQ(objects.enhancer()->setParameters(0, processing, 0, 0, 0, 0), S_OK);
        EXPECT_EQ(objects.enhancer()->process(&image), S_OK);
        Pixels result(pixels.size());
        for (int32_t y = 0; y < pictureHeight; ++y)
            EXPECT_EQ(
                image.readRow(y, &result[static_cast<size_t>(y) * rowBytes], pictureWidth * 4, pictureWidth * 4, 0),
                S_OK);
        return result;
    }

    // Each degradation of the original, enhanced: the grey objects' points
    // come back neutral within `spread`; `check`, where given, gets the
    // degraded copy and the result.
    void expectGreysNeutralAfter(const Pixels& original, std::span<const SNamedDegradation> degradations, int spread,
                                 const std::function<void(const Pixels&, const Pixels&)>& check = {})
    {
        for (const SNamedDegradation& degradation : degradations) {
            SCOPED_TRACE(degradation.name);
            const Pixels degraded = mapped(original, degradation.degrade);
            Pixels result = enhance(degraded);
            expectNeutralAt(result, greyPoints, spread);
            if (check)
                check(degraded, result);
        }
    }

    HDX4Objects objects;
};

const struct {
    const char* name;
    Degradation degrade;
    // The least PSNR against the original that the optimization gives back.
    // The casts are taken off in part: under the tinted light the scene's
    // blue sky looks as grey as its grey ramp, and the light is neutralised
    // only as far as both agree.
    double restored;
} degradations[] = {
    {"contrast compressed to 25-70 %", [](int, int v) { return 64 + v * 115 / 255; }, 40},
    {"washed out", [](int, int v) { return 64 + v / 2; }, 40},
    {"under-exposed x0.4", [](int, int v) { return v * 2 / 5; }, 40},
    {"dark and flat", [](int, int v) { return v * 3 / 5; }, 40},
    {"flat with a red loss", [](int c, int v) { return (38 + v * 7 / 10) * (c == 2 ? 8 : 10) / 10; }, 38},
    {"tinted light R x1 G x0.9 B x0.6", tintedLight, 22},
    {"warm cast, red clipped", [](int c, int v) { return c == 2 ? v * 115 / 100 + 8
                                                      : c == 0  ? v * 85 / 100
                                                                : v; },
     23},
    {"blue cast", [](int c, int v) { return c == 0 ? v * 112 / 100 + 10
                                         : c == 2  ? v * 88 / 100
                                                   : v; }, 28},
};

TEST_F(HDX4Enhancement, restoresDegradedScenes)
{
    const Pixels original = scene();
    for (const auto& degradation : degradations) {
        SCOPED_TRACE(degradation.name);
        const Pixels degraded = mapped(original, degradation.degrade);
        const double before = psnr(original, degraded);
        const double after = psnr(original, enhance(degraded));
        EXPECT_GT(after, degradation.restored) << before << " dB before, " << after << " dB after";
    }
}

// Losses of range mild and strong: the range comes back whole, not part of
// the way.
TEST_F(HDX4Enhancement, restoresAToneLossOfAnyStrengthWhole)
{
    const Pixels original = scene();
    const SNamedDegradation losses[] = {
        {"mild contrast loss 6-94 %", [](int, int v) { return 16 + v * 224 / 255; }},
        {"mild under-exposure x0.9", [](int, int v) { return v * 9 / 10; }},
        {"under-exposed x0.22", [](int, int v) { return v * 22 / 100; }},
    };
    for (const auto& loss : losses) {
        SCOPED_TRACE(loss.name);
        const Pixels degraded = mapped(original, loss.degrade);
        const double before = psnr(original, degraded);
        const double after = psnr(original, enhance(degraded));
        EXPECT_GT(after, 40) << before << " dB before, " << after << " dB after";
    }
}

// Both ends moved toward grey by related amounts, in a picture whose tones
// thin out toward black and white: nothing piles up at the moved ends.
TEST_F(HDX4Enhancement, restoresAFlattenedRangeWithThinEnds)
{
    const Pixels original = thinEndedScene();
    // The range comes back; a faded print's colours stay as pale.
    const struct {
        const char* name;
        Pixels degraded;
        Pixels restored;
    } cases[] = {
        {"faded print 20-235, colours at 80 %", faded(original, 20, 235, 80), faded(original, 0, 255, 80)},
        {"faded print 40-215, colours at 65 %", faded(original, 40, 215, 65), faded(original, 0, 255, 65)},
        {"contrast at 60 % toward mid grey", mapped(original, [](int, int v) { return 51 + v * 60 / 100; }),
         original},
        {"over-exposed, black lifted to 70, white at white",
         mapped(original, [](int, int v) { return 70 + v * 185 / 255; }), original},
        {"over-exposed, black lifted to 48, white at white",
         mapped(original, [](int, int v) { return 48 + v * 207 / 255; }), original},
        {"mild contrast loss, ends 30 and 39 levels off",
         mapped(original, [](int, int v) { return 30 + v * 186 / 255; }), original},
        {"contrast loss, ends 24 and 32 levels off", mapped(original, [](int, int v) { return 24 + v * 199 / 255; }),
         original},
        {"over-exposed, black lifted to 100, white 14 short of white",
         mapped(original, [](int, int v) { return 100 + v * 141 / 255; }), original},
        {"over-exposed, black lifted to 60, white 9 short of white",
         mapped(original, [](int, int v) { return 60 + v * 186 / 255; }), original},
    };
    for (const auto& flattened : cases) {
        SCOPED_TRACE(flattened.name);
        const double before = psnr(flattened.restored, flattened.degraded);
        const double after = psnr(flattened.restored, enhance(flattened.degraded));
        EXPECT_GT(after, 40) << before << " dB before, " << after << " dB after";
    }
}

// A cast or a slight darkening that takes a dim scene's thin top a few
// levels further from white brightens it a little, not as an
// under-exposure.
TEST_F(HDX4Enhancement, brightensLittleADimSceneWhoseThinTopACastTookFurtherOff)
{
    const Pixels original = dimSceneWithALimeBand();
    const SNamedDegradation changes[] = {
        {"magenta R x1.045 G x0.884 B x1.045", [](int c, int v) { return v * (c == 1 ? 884 : 1045) / 1000; }},
        {"warm G x0.925 B x0.71",
         [](int c, int v) {
             return v * (c == 0 ? 71 : c == 1 ? 925 : 1000) / 1000;
         }},
        {"darkened x0.95", [](int, int v) { return v * 95 / 100; }},
    };
    EXPECT_GT(psnr(original, enhanceSized(original, largeWidth, largeHeight)), 40) << "the scene itself";
    for (const SNamedDegradation& change : changes) {
        SCOPED_TRACE(change.name);
        const Pixels result = enhanceSized(mapped(original, change.degrade), largeWidth, largeHeight);
        EXPECT_LT(meanOf(result, -1), meanOf(original, -1) * 1.1);
    }
}

TEST_F(HDX4Enhancement, brightensAnUnderExposedPictureToItsRange)
{
    const Pixels result = enhance(mapped(scene(), [](int, int v) { return v * 2 / 5; }));
    EXPECT_GE(*std::max_element(result.begin(), result.end()), 250);
    EXPECT_NEAR(meanOf(result, -1), meanOf(scene(), -1), 2.0);
}

// A picture that is already right: its levels, mid-tones and colours are
// kept, also where its colours are warm or of one strong hue, its tones
// mostly dark or soft by nature.
TEST_F(HDX4Enhancement, leavesAGoodPictureAlone)
{
    const struct {
        const char* name;
        Pixels picture;
    } cases[] = {{"neutral", scene()},
                 {"warm with neutral highlights", warmScene()},
                 {"low key", lowKeyScene()},
                 {"saturated single-hue subject", orangeFlower()},
                 {"blue dusk", blueDusk()},
                 {"high-key mist", highKeyMist()},
                 {"thin ends", thinEndedScene()},
                 {"haze, whites a little short", hazyScene()},
                 {"grey street whose brightest surface is a cream sign", streetUnderACreamSign()}};
    for (const auto& good : cases) {
        SCOPED_TRACE(good.name);
        const Pixels result = enhance(good.picture);
        EXPECT_GT(psnr(good.picture, result), 40);
        for (int channel = -1; channel < 3; ++channel)
            EXPECT_NEAR(meanOf(result, channel), meanOf(good.picture, channel), 1.5) << "channel " << channel;
    }
}

// Colourful scenes over- or under-exposed: the range comes back and the
// colours stay, the light read alike in the picture and in its own range.
TEST_F(HDX4Enhancement, keepsTheColoursOfAPictureWhoseRangeWasLost)
{
    const Pixels flower = flowerOverShadow();
    const Pixels yellowFlower = yellowFlowerWithRedCutOff();
    const Pixels garden = yellowGarden();
    const struct {
        const char* name;
        const Pixels& original;
        Pixels degraded;
        int32_t width;
        int32_t height;
    } cases[] = {
        {"flower over shadow, black lifted to 90, white at 252", flower,
         mapped(flower, [](int, int v) { return 90 + v * 162 / 255; }), width, height},
        {"flower over shadow, black lifted to 130, white at 252", flower,
         mapped(flower, [](int, int v) { return 130 + v * 122 / 255; }), width, height},
        {"yellow flower with its red cut off, darkened x0.6", yellowFlower,
         mapped(yellowFlower, [](int, int v) { return v * 6 / 10; }), largeWidth, largeHeight},
        {"yellow garden with pale glints, darkened x0.45", garden,
         mapped(garden, [](int, int v) { return v * 45 / 100; }), largeWidth, largeHeight},
    };
    for (const auto& loss : cases) {
        SCOPED_TRACE(loss.name);
        const Pixels result = enhanceSized(loss.degraded, loss.width, loss.height);
        EXPECT_GT(psnr(loss.original, result), 38);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(meanOf(result, channel), meanOf(loss.original, channel), 3) << "channel " << channel;
    }
}

// The scene with grey objects in the sky's place.
Pixels greyObjects()
{
    Pixels greys = scene();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 64; x < width; ++x)
            setPixel(greys, x, y, y * 4, y * 4, y * 4);
    }
    return greys;
}

const SNamedDegradation lightTints[] = {
    {"warm R x1 G x0.9 B x0.6", lightTint(60, 90, 100)},
    {"cool R x0.8 B x1.15, blue clipped", lightTint(115, 100, 80)},
    {"green R x0.85 G x1.06 B x0.85", lightTint(85, 106, 85)},
    {"magenta R x1.06 G x0.85 B x1.06", lightTint(106, 85, 106)},
};

TEST_F(HDX4Enhancement, makesNeutralObjectsUnderTintedLightOfAnyHueNeutral)
{
    const Pixels greys = greyObjects();
    for (const auto& light : lightTints) {
        SCOPED_TRACE(light.name);
        Pixels result = enhance(mapped(greys, light.degrade));
        // Greys that no channel clips under any of the tints.
        expectNeutralAt(result, {{8, 20}, {16, 20}, {24, 20}, {80, 16}, {80, 40}, {80, 48}}, 12);
        EXPECT_GT(psnr(greys, result), 30);
    }
}

// A tint slighter than any cast of light, along the warm-cool axis or off
// it, is the scene's own: kept.
TEST_F(HDX4Enhancement, keepsATintTooSlightForALight)
{
    const SNamedDegradation tints[] = {
        {"warm B x0.95", lightTint(95, 100, 100)},
        {"green R x0.96 B x0.96", lightTint(96, 100, 96)},
        {"magenta G x0.96", lightTint(100, 96, 100)},
    };
    for (const SNamedDegradation& tint : tints) {
        SCOPED_TRACE(tint.name);
        const Pixels tinted = mapped(greyObjects(), tint.degrade);
        EXPECT_TRUE(enhance(tinted) == tinted) << "the slight tint was changed";
    }
}

// The grey objects beside a texture in the patches' place: two tones in a
// fine pattern, `base` plus or minus `swing` (blue, green, red), whose steps
// lean the texture's own way in each channel.
Pixels greyObjectsBeside(std::array<int, 3> base, std::array<int, 3> swing)
{
    Pixels pixels = greyObjects();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 32; x < 64; ++x) {
            const int tone = (x * 5 + y * 3) % 4 < 2 ? 1 : -1;
            setPixel(pixels, x, y, base[0] + tone * swing[0], base[1] + tone * swing[1], base[2] + tone * swing[2]);
        }
    }
    return pixels;
}

// Scenes of one hue, or lit by a tinted light on purpose, whose edges do
// not all lean the tint's way: kept as they are, not taken for a grey scene
// under a cast.
TEST_F(HDX4Enhancement, leavesAOneHueSceneOrATintedLightAsItIs)
{
    const struct {
        const char* name;
        Pixels picture;
    } cases[] = {
        // Dense foliage: its green steps far larger than its red ones.
        {"foliage under a warm evening light R x1 G x0.9 B x0.85",
         mapped(greyObjectsBeside({60, 120, 70}, {10, 50, 4}), lightTint(85, 90, 100))},
        {"foliage under a warm evening light R x1 G x0.92 B x0.88",
         mapped(greyObjectsBeside({60, 120, 70}, {10, 50, 4}), lightTint(88, 92, 100))},
        {"pale wood under a yellow-green light G x1 R x0.96 B x0.935",
         mapped(greyObjectsBeside({150, 190, 200}, {6, 8, 10}), lightTint(93, 100, 96))},
    };
    for (const auto& good : cases) {
        SCOPED_TRACE(good.name);
        const Pixels result = enhance(good.picture);
        EXPECT_GT(psnr(good.picture, result), 40);
        for (int channel = -1; channel < 3; ++channel)
            EXPECT_NEAR(meanOf(result, channel), meanOf(good.picture, channel), 1.5) << "channel " << channel;
    }
}

// A range flattened, then tinted: the lifted blacks carry the tint, which
// is taken though the scene's own colours turn the edges against it.
TEST_F(HDX4Enhancement, takesATintItsLiftedBlacksCarry)
{
    // A blue reef whose red steps (noise in its dark red) lead the other
    // channels' ones.
    const Pixels original = greyObjectsBeside({150, 110, 40}, {4, 4, 30});
    const SNamedDegradation losses[] = {
        {"contrast at 75 %, red x0.85", [](int c, int v) { return (32 + v * 3 / 4) * (c == 2 ? 85 : 100) / 100; }},
        {"contrast at 65 %, red x0.75", [](int c, int v) { return (45 + v * 65 / 100) * (c == 2 ? 3 : 4) / 4; }},
    };
    expectGreysNeutralAfter(original, losses, 8,
                            [&](const Pixels&, const Pixels& result) { EXPECT_GT(psnr(original, result), 35); });
}

// A warm veil over a washed-out range moves the channels apart by offsets,
// which leave the steps between neighbours neutral: its tint is still
// taken, not stretched with the range.
TEST_F(HDX4Enhancement, takesTheTintOfAColouredVeil)
{
    const Pixels veiled = mapped(greyObjects(), [](int c, int v) {
        return 90 + v * 97 / 255 + (c == 0 ? -12 : c == 2 ? 18 : 0);
    });
    const Pixels result = enhance(veiled);
    const auto warmth = [](const Pixels& pixels) { return meanOf(pixels, 2) - meanOf(pixels, 0); };
    EXPECT_LT(warmth(result), warmth(veiled));
}

TEST_F(HDX4Enhancement, stretchesAFlatSurface)
{
    Pixels result = enhance(flatSurface());
    std::sort(result.begin(), result.end());
    // Colour bytes and the 255 of every alpha byte: the darkest colour byte
    // is the first, the brightest sits just below the alpha bytes.
    EXPECT_LE(result[result.size() / 100], 10);
    EXPECT_GE(result[result.size() * 3 / 4 - result.size() / 100], 245);
}

TEST_F(HDX4Enhancement, changesLittleTheSecondTime)
{
    for (const auto& degradation : degradations) {
        SCOPED_TRACE(degradation.name);
        const Pixels once = enhance(mapped(scene(), degradation.degrade));
        EXPECT_GT(psnr(once, enhance(once)), 35);
    }
    const Pixels flat = enhance(flatSurface());
    EXPECT_GT(psnr(flat, enhance(flat)), 35);
}

// Its own result, optimized again, shows no visible change: the light once
// made neutral, the levels once stretched stay as they are.
TEST_F(HDX4Enhancement, changesNothingVisibleTheSecondTime)
{
    std::vector<std::pair<const char*, Pixels>> inputs;
    for (const auto& degradation : degradations)
        inputs.emplace_back(degradation.name, mapped(scene(), degradation.degrade));
    for (const auto& light : lightTints)
        inputs.emplace_back(light.name, mapped(greyObjects(), light.degrade));
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        const Pixels once = enhance(input);
        const Pixels twice = enhance(once);
        int largest = 0;
        for (size_t i = 0; i < once.size(); ++i)
            largest = std::max(largest, std::abs(once[i] - twice[i]));
        EXPECT_LE(largest, 3);
    }
}

// A picture too large to be read whole for its statistics is planned from
// a sample: tiled from the small scene, it is treated as the scene is.
TEST_F(HDX4Enhancement, treatsALargePictureAsItsSmallTile)
{
    constexpr int32_t tiles = 16;
    // Levels, a cast, and both.
    for (const auto& degradation : {degradations[1], degradations[4], degradations[5]}) {
        SCOPED_TRACE(degradation.name);
        const Pixels tile = mapped(scene(), degradation.degrade);
        const size_t tileRow = static_cast<size_t>(width) * 4;
        Pixels large;
        large.reserve(tile.size() * tiles * tiles);
        for (int32_t y = 0; y < height * tiles; ++y) {
            const auto row = tile.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y % height) * tileRow);
            for (int32_t x = 0; x < tiles; ++x)
                large.insert(large.end(), row, row + static_cast<ptrdiff_t>(tileRow));
        }
        const Pixels enhancedTile = enhance(tile);
        const Pixels enhancedLarge = enhanceSized(large, width * tiles, height * tiles);
        Pixels enhancedCorner(tile.size());
        for (int32_t y = 0; y < height; ++y)
            std::copy_n(&enhancedLarge[static_cast<size_t>(y) * width * tiles * 4], width * 4,
                        &enhancedCorner[static_cast<size_t>(y) * width * 4]);
        EXPECT_GT(psnr(enhancedTile, enhancedCorner), 40);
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
    EXPECT_NE(result, input);
    for (size_t i = 0; i < input.size(); i += 4) {
        ASSERT_EQ(result[i + 3], input[i + 3]) << i;
        if (input[i + 3] != 0) {
            ASSERT_EQ(glaringResult[i], result[i]) << i;
            ASSERT_EQ(glaringResult[i + 1], result[i + 1]) << i;
            ASSERT_EQ(glaringResult[i + 2], result[i + 2]) << i;
        }
    }
}

// Green flat but for one step, blue and red full of steps, tinted at the
// top beyond any light: read as it is, without a cast.
TEST_F(HDX4Enhancement, takesNoCastFromAPictureWhoseGreenHasHardlyAStep)
{
    constexpr int32_t side = 1000;
    Pixels pixels(static_cast<size_t>(side) * side * 4);
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            const size_t at = (static_cast<size_t>(y) * side + x) * 4;
            pixels[at] = static_cast<uint8_t>(40 + (x * 37 + y * 11) % 160);
            pixels[at + 1] = static_cast<uint8_t>(x == 5 && y == 5 ? 129 : 128);
            pixels[at + 2] = static_cast<uint8_t>(60 + (x * 53 + y * 7) % 180);
            pixels[at + 3] = 255;
        }
    }
    EXPECT_EQ(enhanceSized(pixels, side, side), enhanceSized(pixels, side, side, hdx4::parameterToneOnly));
}

TEST_F(HDX4Enhancement, leavesColoursAloneInTheToneOnlyProcessing)
{
    const Pixels cast = mapped(scene(), tintedLight);
    const Pixels toneOnly = enhance(cast, hdx4::parameterToneOnly);
    const Pixels full = enhance(cast, hdx4::parameterFullOptimization);
    // A neutral grey of the ramp keeps its cast without the colour step.
    const size_t grey = (static_cast<size_t>(10) * width + 16) * 4;
    EXPECT_GT(toneOnly[grey + 2], toneOnly[grey] + 30);
    EXPECT_LT(std::abs(full[grey + 2] - full[grey]), std::abs(toneOnly[grey + 2] - toneOnly[grey]));
}

}
