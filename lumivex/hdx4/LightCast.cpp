#include "lumivex/hdx4/LightCast.h"

#include "lumivex/hdx4/FixedPoint.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace hdx4 {

namespace {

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
constexpr int64_t closestAgreement = fixedPointUnit * 3 / 100;
constexpr int64_t widestAgreement = fixedPointUnit * 5 / 100;
// Light tints no stronger than this ratio of channels: about 1.25 stops
// between warm and cool, 0.6 stops off that axis (green or magenta).
constexpr int64_t strongestRatio = fixedPointUnit * 238 / 100;
constexpr int64_t strongestOffAxisRatio = fixedPointUnit * 150 / 100;
// A reading in the tone range this far beyond (in 1/65536) is not of light.
constexpr int64_t farBeyondLights = fixedPointUnit * 2;
// A tint the edges show a sixth of is a subject's; from a third on, the
// light's.
constexpr int64_t leastEdgeShare = fixedPointUnit / 6;
constexpr int64_t fullEdgeShare = fixedPointUnit / 3;
// Blacks lifted to this level or beyond carry the light's tint where a
// flare, haze or a flattened range lifted them.
constexpr int32_t liftedBlack = 16;
// A coloured veil: a channel's black this far from green's, its top as
// far within veilAgreement levels.
constexpr int32_t veilOffset = 8;
constexpr int32_t veilAgreement = 4;
// Tints below the first are the scene's own, of any hue (a pale wood, a
// meadow, a sky); from the second on corrected all the way.
constexpr int64_t slightestTint = fixedPointUnit * 7 / 100;
constexpr int64_t fullTint = fixedPointUnit * 14 / 100;

struct SWhitePoint {
    std::array<int64_t, 3> top{};
    std::array<bool, 3> clipped{};
};

SWhitePoint whitePointOf(const SPixelStatistics& statistics)
{
    SWhitePoint point;
    for (size_t channel = 0; channel < 3; ++channel) {
        point.top[channel] = std::max(statistics.whitePoint[channel], 1);
        point.clipped[channel] = statistics.clipped[channel];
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
// its unclipped channels show: a clipped top only bounds its channel.
bool agreesWithWhitePoint(const ChannelGains& gains, const SWhitePoint& white, int64_t tint)
{
    const int64_t agreement = std::clamp(tint / 3, closestAgreement, widestAgreement);
    for (const size_t channel : {size_t{blueByte}, size_t{redByte}}) {
        // The channel's top over green's, through the gains: 1 when neutral.
        const int64_t ratio =
            white.top[channel] * gains[channel] * fixedPointUnit / (white.top[greenByte] * gains[greenByte]);
        const bool tooLow = ratio < fixedPointUnit - agreement && !white.clipped[greenByte];
        const bool tooHigh = ratio > fixedPointUnit + agreement && !white.clipped[channel];
        if (tooLow || tooHigh)
            return false;
    }
    return true;
}

// The neutral surfaces' gains, where asked only when they agree with the
// white point (in the tone range, the black taken off moves the mid-tones'
// chromaticity further than the top's).
std::optional<ChannelGains> surfaceGains(const SPixelStatistics& statistics, const SWhitePoint& white, bool agreeing)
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
        gains[channel] = static_cast<int64_t>(sum[greenByte] * fixedPointUnit / sum[channel]);
    const auto tint = static_cast<int64_t>((strongest - weakest) * fixedPointUnit / strongest);
    if (agreeing && !agreesWithWhitePoint(gains, white, tint))
        return std::nullopt;
    return gains;
}

// The light's colour by byte index, where the statistics show it.
std::optional<std::array<int64_t, 3>> lightColourOf(const SPixelStatistics& statistics, bool surfacesAgreeing)
{
    if (statistics.count == 0 || statistics.white * whitePixelShare >= statistics.count)
        return std::nullopt;
    const SWhitePoint white = whitePointOf(statistics);
    // Without a white surface, the neutral surfaces must agree with a white
    // point none of whose channels is clipped.
    const bool whitePatch = statistics.atWhitePoint * whitePatchShare >= statistics.count;
    const bool unclipped = !white.clipped[0] && !white.clipped[1] && !white.clipped[2];
    const std::optional<ChannelGains> bySurfaces = surfaceGains(statistics, white, surfacesAgreeing);
    if (!whitePatch && (!bySurfaces || !unclipped))
        return std::nullopt;
    // The white point where a channel is not clipped, else as far as the
    // neutral surfaces show it brighter.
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
                ? fixedPointUnit * 255 / (*bySurfaces)[channel]
                : white.top[reference] * (*bySurfaces)[reference] / (*bySurfaces)[channel];
            if (white.clipped[channel] || reference == 3)
                light[channel] = std::max(light[channel], shown);
        }
    }
    return light;
}

// Whether the colour is tinted off the warm-cool axis: green or magenta.
bool offAxis(const std::array<int64_t, 3>& colour)
{
    const int64_t strongest = std::max({colour[0], colour[1], colour[2]});
    const int64_t weakest = std::min({colour[0], colour[1], colour[2]});
    return colour[greenByte] == strongest || colour[greenByte] == weakest;
}

// How far the colour's strongest channel is over its weakest, against the
// most a light's tint reaches in that direction (1 at that tint).
int64_t tintAgainstLights(const std::array<int64_t, 3>& light)
{
    const int64_t strongest = std::max({light[0], light[1], light[2]});
    const int64_t weakest = std::max(int64_t{1}, std::min({light[0], light[1], light[2]}));
    return strongest * fixedPointUnit / weakest * fixedPointUnit
        / (offAxis(light) ? strongestOffAxisRatio : strongestRatio);
}

// The channel over green less 1: 0 where the colour is grey.
int64_t tintOverGreen(const std::array<int64_t, 3>& colour, size_t channel)
{
    return colour[channel] * fixedPointUnit / colour[greenByte] - fixedPointUnit;
}

// Of two readings of the light's colour, the tint both show: each channel
// over green as far as both take it the same way.
std::array<int64_t, 3> sharedTint(const std::array<int64_t, 3>& first, const std::array<int64_t, 3>& second)
{
    std::array<int64_t, 3> light{};
    for (size_t channel = 0; channel < 3; ++channel) {
        const int64_t one = tintOverGreen(first, channel);
        const int64_t other = tintOverGreen(second, channel);
        const bool agree = (one > 0 && other > 0) || (one < 0 && other < 0);
        light[channel] = fixedPointUnit + (agree ? (std::abs(one) < std::abs(other) ? one : other) : 0);
    }
    return light;
}

// The tint read, as far as the edges lean its way: none where they show
// up to leastEdgeShare of it along it, all from fullEdgeShare on, in
// proportion between.
std::array<int64_t, 3> confirmedTint(const std::array<int64_t, 3>& read, const std::array<int64_t, 3>& edges)
{
    std::array<int64_t, 3> tint{};
    int64_t along = 0;
    int64_t length = 0;
    for (const size_t channel : {size_t{blueByte}, size_t{redByte}}) {
        tint[channel] = tintOverGreen(read, channel);
        // Beyond any light's tint where green has hardly a step.
        const int64_t edgeTint = std::min(tintOverGreen(edges, channel), farBeyondLights);
        along += tint[channel] * edgeTint;
        length += tint[channel] * tint[channel];
    }
    const int64_t edgeShare = length == 0 ? 0 : along * fixedPointUnit / length;
    const int64_t share =
        std::clamp((edgeShare - leastEdgeShare) * fixedPointUnit / (fullEdgeShare - leastEdgeShare), int64_t{0},
                   fixedPointUnit);
    std::array<int64_t, 3> light{};
    for (size_t channel = 0; channel < 3; ++channel)
        light[channel] = fixedPointUnit + tint[channel] * share / fixedPointUnit;
    return light;
}

uint64_t integerSquareRoot(uint64_t value)
{
    uint64_t root = 0;
    for (uint64_t bit = uint64_t{1} << 62; bit != 0; bit >>= 2) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return root;
}

// The light's colour as the edges show it: the root of each channel's
// squared steps. None in a picture without edges.
std::optional<std::array<int64_t, 3>> edgeColourOf(const SPixelStatistics& statistics)
{
    std::array<int64_t, 3> colour{};
    for (size_t channel = 0; channel < 3; ++channel)
        colour[channel] = static_cast<int64_t>(integerSquareRoot(statistics.edges[channel]));
    if (std::min({colour[0], colour[1], colour[2]}) == 0)
        return std::nullopt;
    return colour;
}

// Whether a tint is laid over the picture as an offset (a coloured veil):
// each channel's black and top moved apart from green's by the same levels.
// Such offsets leave the steps between neighbours as they were.
bool veiled(const SPixelStatistics& statistics)
{
    const auto& black = statistics.blackPoint;
    bool offset = false;
    for (const size_t channel : {size_t{blueByte}, size_t{redByte}}) {
        const int32_t atBlack = black[channel] - black[greenByte];
        const int32_t atTop = statistics.whitePoint[channel] - statistics.whitePoint[greenByte];
        if (std::abs(atTop - atBlack) > veilAgreement)
            return false;
        offset = offset || std::abs(atBlack) > veilOffset;
    }
    return offset;
}

// Whether every channel's black is lifted and carries the tint read, within
// veilAgreement levels, and one at least shows it: tinted by that many
// levels or more and clearly nearer its tinted level than green's. Flare
// and haze take the light's colour, and a range flattened before the light
// tinted it keeps the tint at its black; a subject's colour lifts no black.
bool tintedAtBlack(const SPixelStatistics& statistics, const std::array<int64_t, 3>& read)
{
    const auto& black = statistics.blackPoint;
    if (std::min({black[0], black[1], black[2]}) < liftedBlack)
        return false;
    bool shown = false;
    for (const size_t channel : {size_t{blueByte}, size_t{redByte}}) {
        const int64_t tinted = black[greenByte] * read[channel] / read[greenByte];
        if (std::abs(black[channel] - tinted) > veilAgreement)
            return false;
        shown = shown
            || (std::abs(tinted - black[greenByte]) >= veilAgreement
                && std::abs(black[channel] - tinted) * 2 < std::abs(black[channel] - black[greenByte]));
    }
    return shown;
}

// The light's colour, where the picture shows it.
std::optional<std::array<int64_t, 3>> lightOf(const SPixelStatistics& statistics,
                                              const SPixelStatistics& inToneRange)
{
    const auto asItIs = lightColourOf(statistics, true);
    const auto inRange = lightColourOf(inToneRange, false);
    // A reading far beyond any light's tint is a subject's colour; a tone
    // range that shows no light (its top cut off, an over-exposure's clipped
    // white) takes the picture's own reading back: a one-hue scene's top
    // may look like a light's there.
    if (!asItIs || !inRange || tintAgainstLights(*inRange) > farBeyondLights)
        return std::nullopt;
    const std::array<int64_t, 3> read = sharedTint(*asItIs, *inRange);
    if (veiled(statistics) || tintedAtBlack(statistics, read))
        return read;
    const auto byEdges = edgeColourOf(statistics);
    if (!byEdges)
        return std::nullopt;
    return confirmedTint(read, *byEdges);
}

}

ChannelGains lightCastGains(const SPixelStatistics& statistics, const SPixelStatistics& inToneRange)
{
    const ChannelGains none{fixedPointUnit, fixedPointUnit, fixedPointUnit};
    const auto shown = lightOf(statistics, inToneRange);
    if (!shown || tintAgainstLights(*shown) > fixedPointUnit)
        return none;
    const std::array<int64_t, 3>& light = *shown;
    const int64_t strongest = std::max({light[0], light[1], light[2]});
    const int64_t weakest = std::min({light[0], light[1], light[2]});
    const SWhitePoint white = whitePointOf(statistics);
    // Gains that make the light grey, with the white point's brightest
    // channel keeping its value.
    ChannelGains gains{};
    int64_t brightest = 0;
    int64_t brightestGained = 0;
    for (size_t channel = 0; channel < 3; ++channel) {
        gains[channel] = strongest * fixedPointUnit / light[channel];
        brightest = std::max(brightest, white.top[channel]);
        brightestGained = std::max(brightestGained, white.top[channel] * gains[channel]);
    }
    for (int64_t& gain : gains)
        gain = gain * brightest * fixedPointUnit / brightestGained;
    const int64_t tint = (strongest - weakest) * fixedPointUnit / strongest;
    const int64_t strength =
        std::clamp((tint - slightestTint) * fixedPointUnit / (fullTint - slightestTint), int64_t{0}, fixedPointUnit);
    for (int64_t& gain : gains)
        gain = fixedPointUnit + (gain - fixedPointUnit) * strength / fixedPointUnit;
    return gains;
}

}
