#include "lumivex/hdx4/EnhancementPlan.h"

#include <algorithm>
#include <vector>

namespace hdx4 {

namespace {

// Fixed point: channel values and curve positions in 0 .. 65535, gains and
// the mid-tone factor in 1/65536.
constexpr int64_t fullScale = 65535;
constexpr int64_t unitFactor = 65536;
constexpr int64_t smallestGain = unitFactor * 4 / 5;
constexpr int64_t largestGain = unitFactor * 5 / 4;
constexpr uint64_t clippedShare = 200;  // 0.5 %
constexpr int32_t narrowestRange = 64;
constexpr int64_t midToneLow = fullScale * 42 / 100;
constexpr int64_t midToneHigh = fullScale * 58 / 100;
constexpr int64_t smallestMidToneFactor = unitFactor / 2;
constexpr int64_t largestMidToneFactor = unitFactor * 2;
constexpr int64_t chromaTarget = 40;
constexpr int64_t largestSaturationBoost = 31;  // 12 % in 1/256

struct SLevels {
    int64_t black = 0;
    int64_t white = fullScale;

    int64_t stretch(int64_t value) const { return std::clamp((value - black) * fullScale / (white - black), int64_t{0}, fullScale); }
};

std::array<int64_t, 3> castGains(const SPixelStatistics& statistics, EProcessing processing)
{
    std::array<int64_t, 3> gains{unitFactor, unitFactor, unitFactor};
    if (processing != EProcessing::fullOptimization || statistics.count == 0)
        return gains;
    const auto& sum = statistics.channelSum;
    const uint64_t grey = (29 * sum[blueByte] + 150 * sum[greenByte] + 77 * sum[redByte]) / 256;
    for (size_t channel = 0; channel < 3; ++channel) {
        const int64_t gain = sum[channel] == 0 ? largestGain
                                               : static_cast<int64_t>(grey * unitFactor / sum[channel]);
        gains[channel] = std::clamp(gain, smallestGain, largestGain);
    }
    return gains;
}

SLevels levelsOf(const SPixelStatistics& statistics)
{
    const uint64_t clipped = statistics.count / clippedShare;
    int32_t low = 0;
    for (uint64_t below = 0; low < 255; ++low) {
        below += statistics.luminance[static_cast<size_t>(low)];
        if (below > clipped)
            break;
    }
    int32_t high = 255;
    for (uint64_t above = 0; high > 0; --high) {
        above += statistics.luminance[static_cast<size_t>(high)];
        if (above > clipped)
            break;
    }
    if (statistics.count == 0 || high <= low)
        return {};
    if (high - low < narrowestRange) {
        low = std::clamp((low + high) / 2 - narrowestRange / 2, 0, 255 - narrowestRange);
        high = low + narrowestRange;
    }
    return {low * 257, high * 257};
}

// The factor of the mid-tone curve that moves the stretched mean luminance
// into the band; unitFactor when it is there already.
int64_t midToneFactor(const SPixelStatistics& statistics, const SLevels& levels)
{
    if (statistics.count == 0)
        return unitFactor;
    uint64_t stretchedSum = 0;
    for (size_t value = 0; value < 256; ++value)
        stretchedSum += statistics.luminance[value] * static_cast<uint64_t>(levels.stretch(static_cast<int64_t>(value) * 257));
    const auto mean = static_cast<int64_t>(stretchedSum / statistics.count);
    if (mean <= 0 || mean >= fullScale)
        return unitFactor;
    const int64_t target = std::clamp(mean, midToneLow, midToneHigh);
    if (target == mean)
        return unitFactor;
    // f(mean) = target for f(x) = x a / (x (a - 1) + 1).
    const int64_t factor = target * (fullScale - mean) * unitFactor / ((fullScale - target) * mean);
    return std::clamp(factor, smallestMidToneFactor, largestMidToneFactor);
}

int64_t midToneCurve(int64_t position, int64_t factor)
{
    return position * factor / (position * (factor - unitFactor) / fullScale + unitFactor);
}

int32_t saturationOf(const SPixelStatistics& statistics, const SLevels& levels, EProcessing processing)
{
    if (processing != EProcessing::fullOptimization || statistics.count == 0)
        return 256;
    // The mean chroma after the levels stretch it.
    const auto expectedChroma = static_cast<int64_t>(statistics.chromaSum * static_cast<uint64_t>(fullScale)
                                                     / (statistics.count * static_cast<uint64_t>(levels.white - levels.black)));
    if (expectedChroma >= chromaTarget)
        return 256;
    return static_cast<int32_t>(256 + largestSaturationBoost * (chromaTarget - expectedChroma) / chromaTarget);
}

uint8_t clampToByte(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

}

SEnhancementPlan planEnhancement(const SPixelStatistics& statistics, EProcessing processing)
{
    const std::array<int64_t, 3> gains = castGains(statistics, processing);
    const SLevels levels = levelsOf(statistics);
    const int64_t midTone = midToneFactor(statistics, levels);
    SEnhancementPlan plan;
    for (size_t channel = 0; channel < 3; ++channel) {
        for (int64_t value = 0; value < 256; ++value) {
            const int64_t balanced = std::min(fullScale, (value * 257 * gains[channel] + unitFactor / 2) / unitFactor);
            const int64_t curved = midToneCurve(levels.stretch(balanced), midTone);
            plan.channelCurve[channel][static_cast<size_t>(value)] = static_cast<uint8_t>((curved * 255 + fullScale / 2) / fullScale);
        }
    }
    plan.saturation = saturationOf(statistics, levels, processing);
    return plan;
}

void applyEnhancement(const SEnhancementPlan& plan, uint8_t* pixels, int64_t pixelCount)
{
    const auto& blueCurve = plan.channelCurve[blueByte];
    const auto& greenCurve = plan.channelCurve[greenByte];
    const auto& redCurve = plan.channelCurve[redByte];
    uint8_t* const end = pixels + pixelCount * 4;
    if (plan.saturation == 256) {
        for (uint8_t* pixel = pixels; pixel != end; pixel += 4) {
            pixel[blueByte] = blueCurve[pixel[blueByte]];
            pixel[greenByte] = greenCurve[pixel[greenByte]];
            pixel[redByte] = redCurve[pixel[redByte]];
        }
        return;
    }
    // The saturation step by (colour, luminance): a table instead of three
    // multiplications and clamps a pixel.
    std::vector<uint8_t> saturated(256 * 256);
    for (int32_t colour = 0; colour < 256; ++colour) {
        for (int32_t luminance = 0; luminance < 256; ++luminance)
            saturated[static_cast<size_t>(colour * 256 + luminance)] =
                clampToByte(luminance + (((colour - luminance) * plan.saturation + 128) >> 8));
    }
    for (uint8_t* pixel = pixels; pixel != end; pixel += 4) {
        const int32_t blue = blueCurve[pixel[blueByte]];
        const int32_t green = greenCurve[pixel[greenByte]];
        const int32_t red = redCurve[pixel[redByte]];
        const int32_t luminance = luminanceOf(blue, green, red);
        pixel[blueByte] = saturated[static_cast<size_t>(blue * 256 + luminance)];
        pixel[greenByte] = saturated[static_cast<size_t>(green * 256 + luminance)];
        pixel[redByte] = saturated[static_cast<size_t>(red * 256 + luminance)];
    }
}

}
