// Round two's enhancement library (namespace hdx4roundtwo): lumivex/hdx4 at
// commit 591c42bc, only its includes and namespace changed; the reference
// the optimization's judge holds casts and cost to (bench/README.md).

#include "LightCast.h"

#include <algorithm>
#include <optional>

namespace hdx4roundtwo {

namespace {

constexpr int64_t unitGain = 65536;

// White pixels in this share (1/5000) show a neutral light; so many pixels
// at the white point (1/2500) show a white surface.
constexpr uint64_t whitePixelShare = 5000;
constexpr uint64_t whitePatchShare = 2500;
// The neutral surfaces: the densest box of chromaticities within this many
// steps of the white point's, holding at least 1/25 of the pixels counted.
constexpr int32_t searchRadius = 6;
constexpr int32_t boxRadius = 2;
constexpr uint64_t clusterShare = 25;
// The two agree within a third of the tint, at least 3 % and at most 5 %;
// a clipped top only bounds its channel.
constexpr int64_t closestAgreement = unitGain * 3 / 100;
constexpr int64_t widestAgreement = unitGain * 5 / 100;
// Light tints no stronger than this ratio of channels: about 1.25 stops
// between warm and cool, 0.6 stops off that axis (green or magenta).
constexpr int64_t strongestRatio = unitGain * 238 / 100;
constexpr int64_t strongestOffAxisRatio = unitGain * 150 / 100;
// Tints below the first are the scene's own; from the second on corrected
// all the way.
constexpr int64_t slightestTint = unitGain * 7 / 100;
constexpr int64_t fullTint = unitGain * 14 / 100;

struct SWhitePoint {
    std::array<int64_t, 3> top{};
    std::array<bool, 3> clipped{};
};

SWhitePoint whitePointOf(const SPixelStatistics& statistics)
{
    SWhitePoint point;
    for (size_t channel = 0; channel < 3; ++channel) {
        point.top[channel] = std::max(statistics.whitePoint[channel], 1);
        point.clipped[channel] = statistics.whitePoint[channel] >= clippedValue;
    }
    return point;
}

SColourSum boxAround(const SPixelStatistics& statistics, int32_t blueStep, int32_t redStep)
{
    SColourSum box;
    for (int32_t blue = std::max(0, blueStep - boxRadius); blue <= std::min(chromaSteps - 1, blueStep + boxRadius);
         ++blue) {
        for (int32_t red = std::max(0, redStep - boxRadius); red <= std::min(chromaSteps - 1, redStep + boxRadius);
             ++red) {
            const SColourSum& bin = statistics.chroma[static_cast<size_t>(blue)][static_cast<size_t>(red)];
            box.count += bin.count;
            for (size_t channel = 0; channel < 3; ++channel)
                box.channel[channel] += bin.channel[channel];
        }
    }
    return box;
}

// The chromaticity step of a colour over green.
int32_t stepOver(uint64_t channel, uint64_t green, uint64_t count)
{
    return stopSteps(static_cast<int32_t>(channel / count)) - stopSteps(static_cast<int32_t>(green / count))
        + chromaSteps / 2;
}

// The densest cluster of chromaticities near the white point's, centred
// again on its own mean colour.
SColourSum neutralSurfaces(const SPixelStatistics& statistics, const SWhitePoint& white)
{
    const int32_t blueStart = stopSteps(static_cast<int32_t>(white.top[blueByte]))
        - stopSteps(static_cast<int32_t>(white.top[greenByte])) + chromaSteps / 2;
    const int32_t redStart = stopSteps(static_cast<int32_t>(white.top[redByte]))
        - stopSteps(static_cast<int32_t>(white.top[greenByte])) + chromaSteps / 2;
    SColourSum densest;
    for (int32_t blue = blueStart - searchRadius; blue <= blueStart + searchRadius; ++blue) {
        for (int32_t red = redStart - searchRadius; red <= redStart + searchRadius; ++red) {
            const int32_t distance = (blue - blueStart) * (blue - blueStart) + (red - redStart) * (red - redStart);
            if (distance > searchRadius * searchRadius)
                continue;
            const SColourSum box = boxAround(statistics, blue, red);
            if (box.count > densest.count)
                densest = box;
        }
    }
    if (densest.count == 0)
        return densest;
    const auto& sum = densest.channel;
    return boxAround(statistics, stepOver(sum[blueByte], sum[greenByte], densest.count),
                     stepOver(sum[redByte], sum[greenByte], densest.count));
}

// Whether the white point, seen through the gains, is neutral as far as
// its unclipped channels show.
bool agreesWithWhitePoint(const ChannelGains& gains, const SWhitePoint& white, int64_t tint)
{
    const int64_t agreement = std::clamp(tint / 3, closestAgreement, widestAgreement);
    for (const size_t channel : {size_t{blueByte}, size_t{redByte}}) {
        // The channel's top over green's, through the gains: 1 when neutral.
        const int64_t ratio =
            white.top[channel] * gains[channel] * unitGain / (white.top[greenByte] * gains[greenByte]);
        const bool tooLow = ratio < unitGain - agreement && !white.clipped[greenByte];
        const bool tooHigh = ratio > unitGain + agreement && !white.clipped[channel];
        if (tooLow || tooHigh)
            return false;
    }
    return true;
}

// The neutral surfaces' gains, when they agree with the white point.
std::optional<ChannelGains> surfaceGains(const SPixelStatistics& statistics, const SWhitePoint& white)
{
    const SColourSum surfaces = neutralSurfaces(statistics, white);
    uint64_t counted = 0;
    for (const auto& row : statistics.chroma) {
        for (const SColourSum& bin : row)
            counted += bin.count;
    }
    if (surfaces.count == 0 || surfaces.count * clusterShare < counted)
        return std::nullopt;
    const auto& sum = surfaces.channel;
    const uint64_t strongest = std::max({sum[0], sum[1], sum[2]});
    const uint64_t weakest = std::min({sum[0], sum[1], sum[2]});
    if (weakest == 0)
        return std::nullopt;
    ChannelGains gains{};
    for (size_t channel = 0; channel < 3; ++channel)
        gains[channel] = static_cast<int64_t>(sum[greenByte] * unitGain / sum[channel]);
    const auto tint = static_cast<int64_t>((strongest - weakest) * unitGain / strongest);
    if (!agreesWithWhitePoint(gains, white, tint))
        return std::nullopt;
    return gains;
}

}

ChannelGains lightCastGains(const SPixelStatistics& statistics)
{
    const ChannelGains none{unitGain, unitGain, unitGain};
    if (statistics.count == 0 || statistics.white * whitePixelShare >= statistics.count)
        return none;
    const SWhitePoint white = whitePointOf(statistics);
    // Without a white surface, the neutral surfaces must agree with a white
    // point none of whose channels is clipped.
    const bool whitePatch = statistics.atWhitePoint * whitePatchShare >= statistics.count;
    const bool unclipped = !white.clipped[0] && !white.clipped[1] && !white.clipped[2];
    const std::optional<ChannelGains> bySurfaces = surfaceGains(statistics, white);
    if (!bySurfaces && !whitePatch)
        return none;
    if (!whitePatch && !unclipped)
        return none;
    // The light's colour: the white point where a channel is not clipped,
    // else as far as the neutral surfaces show it brighter.
    std::array<int64_t, 3> light = white.top;
    if (bySurfaces) {
        size_t reference = 3;
        for (size_t channel = 0; channel < 3; ++channel) {
            if (!white.clipped[channel] && (reference == 3 || white.top[channel] > white.top[reference]))
                reference = channel;
        }
        for (size_t channel = 0; channel < 3; ++channel) {
            // light[c] / light[reference] = gains[reference] / gains[c].
            const int64_t shown = reference == 3
                ? unitGain * 255 / (*bySurfaces)[channel]
                : white.top[reference] * (*bySurfaces)[reference] / (*bySurfaces)[channel];
            if (white.clipped[channel] || reference == 3)
                light[channel] = std::max(light[channel], shown);
        }
    }
    const int64_t strongest = std::max({light[0], light[1], light[2]});
    const int64_t weakest = std::min({light[0], light[1], light[2]});
    const bool offAxis = light[greenByte] == strongest || light[greenByte] == weakest;
    if (strongest * unitGain > weakest * (offAxis ? strongestOffAxisRatio : strongestRatio))
        return none;
    // Gains that make the light grey, with the white point's brightest
    // channel keeping its value.
    ChannelGains gains{};
    int64_t brightest = 0;
    int64_t brightestGained = 0;
    for (size_t channel = 0; channel < 3; ++channel) {
        gains[channel] = strongest * unitGain / light[channel];
        brightest = std::max(brightest, white.top[channel]);
        brightestGained = std::max(brightestGained, white.top[channel] * gains[channel]);
    }
    for (int64_t& gain : gains)
        gain = gain * brightest * unitGain / brightestGained;
    const int64_t tint = (strongest - weakest) * unitGain / strongest;
    const int64_t strength =
        std::clamp((tint - slightestTint) * unitGain / (fullTint - slightestTint), int64_t{0}, unitGain);
    for (int64_t& gain : gains)
        gain = unitGain + (gain - unitGain) * strength / unitGain;
    return gains;
}

}
