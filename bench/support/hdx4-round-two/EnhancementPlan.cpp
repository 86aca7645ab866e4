// Round two's enhancement library (namespace hdx4roundtwo): lumivex/hdx4 at
// commit 591c42bc, only its includes and namespace changed; the reference
// the optimization's judge holds casts and cost to (bench/README.md).

#include "EnhancementPlan.h"

#include "LightCast.h"

#include <algorithm>
#include <vector>

namespace hdx4roundtwo {

namespace {

// Fixed point: channel values and curve positions in 0 .. 65535, gains,
// shares and the mid-tone factor in 1/65536.
constexpr int64_t fullScale = 65535;
constexpr int64_t unitFactor = 65536;

// Levels: an end this close to black or white is left alone, one this far
// moved all the way, between a part of the way; so only where the channel
// values pile up at the end, a tonal range cut off by a loss of contrast or
// exposure. An end that thins out is the scene's own (mist, high or low
// key) and is moved only from the soft limit on; a black end (haze lifts
// it) only while the white end is off too.
constexpr int64_t nearBlack = 10 * 257;
constexpr int64_t farFromBlack = 32 * 257;
constexpr int64_t softBlackLimit = 64 * 257;
constexpr int64_t nearWhite = 16 * 257;
constexpr int64_t farFromWhite = 40 * 257;
constexpr int64_t softWhiteLimit = 80 * 257;
constexpr int64_t pileBand = 8 * 257;
constexpr uint64_t pileShare = 400; // 0.25 % of the channel values
constexpr int64_t narrowestRange = 64 * 257;
// A photo reaches within a few levels of black or of white in some channel;
// ends that are both further off, by related amounts (the lesser at least
// 70 % of the greater), show the whole range flattened toward grey (a loss
// of contrast, a faded print), however thin the ends. Haze lifts the black
// end alone, a scene without white lowers the white end alone.
constexpr int64_t flatFrom = 8 * 257;
constexpr int64_t flatAll = 16 * 257;
constexpr int64_t relatedFrom = 70; // in %
constexpr int64_t relatedAll = 80;

// Mid-tones.
constexpr int64_t darkestMean = fullScale * 8 / 100;
constexpr int64_t highlightLevel = fullScale * 60 / 100;
constexpr int64_t fewPixels = unitFactor * 3 / 100;
constexpr int64_t smallestMidToneFactor = unitFactor / 2;
constexpr int64_t largestMidToneFactor = unitFactor * 2;

// Saturation, in 1/256.
constexpr int64_t smallestSaturation = 205;
constexpr int64_t largestSaturation = 320;

struct SLevels {
    int64_t black = 0;
    int64_t white = fullScale;

    int64_t stretch(int64_t value) const
    {
        return std::clamp((value - black) * fullScale / (white - black), int64_t{0}, fullScale);
    }
};

int64_t gained(int64_t value, int64_t gain)
{
    return (value * 257 * gain + unitFactor / 2) / unitFactor;
}

// The channels through their gains. A channel lowered whose white point is
// clipped keeps white white: its top values blend into white, so that a
// clipped white does not turn tinted.
constexpr int64_t kneeStart = 255 - 32;

struct SChannelMap {
    ChannelGains gains{unitFactor, unitFactor, unitFactor};
    std::array<bool, 3> kneed{};

    int64_t operator()(size_t channel, int64_t value) const
    {
        const int64_t gain = gains[channel];
        if (!kneed[channel] || value <= kneeStart)
            return gained(value, gain);
        const int64_t knee = gained(kneeStart, gain);
        return knee + (fullScale - knee) * (value - kneeStart) / (255 - kneeStart);
    }
};

SChannelMap castMap(const SPixelStatistics& statistics, EProcessing processing)
{
    SChannelMap map;
    if (processing != EProcessing::fullOptimization)
        return map;
    map.gains = lightCastGains(statistics);
    for (size_t channel = 0; channel < 3; ++channel)
        map.kneed[channel] = map.gains[channel] < unitFactor && statistics.whitePoint[channel] >= clippedValue;
    return map;
}

// The lowest and highest value of the channel: a stray value only makes
// the stretch smaller.
std::pair<int64_t, int64_t> channelEnds(const std::array<uint64_t, 256>& histogram)
{
    int64_t low = 0;
    while (low < 255 && histogram[static_cast<size_t>(low)] == 0)
        ++low;
    int64_t high = 255;
    while (high > 0 && histogram[static_cast<size_t>(high)] == 0)
        --high;
    return {low, high};
}

// The part (in 1/65536) of its distance from black or white by which an
// end is moved there.
int64_t endMove(int64_t distance, int64_t near, int64_t far, int64_t softLimit, bool piled, bool softMoves)
{
    if (!piled && !softMoves)
        return 0;
    const int64_t shift = piled ? 0 : softLimit - far;
    if (distance <= near + shift)
        return 0;
    if (distance >= far + shift)
        return unitFactor;
    return (distance - near - shift) * unitFactor / (far - near);
}

// The part (in 1/65536) by which ends both off at these distances are
// taken as a flattened range.
int64_t flattening(int64_t blackDistance, int64_t whiteDistance)
{
    const int64_t lesser = std::min(blackDistance, whiteDistance);
    const int64_t greater = std::max(blackDistance, whiteDistance);
    if (lesser <= flatFrom)
        return 0;
    const int64_t clearly = std::min(unitFactor, (lesser - flatFrom) * unitFactor / (flatAll - flatFrom));
    const int64_t related = std::clamp(
        (lesser * 100 / greater - relatedFrom) * unitFactor / (relatedAll - relatedFrom), int64_t{0}, unitFactor);
    return clearly * related / unitFactor;
}

// Whether the channel values through the gains pile up within the band
// above the level (toward white: below it).
bool pilesUpAt(const SPixelStatistics& statistics, const SChannelMap& map, int64_t level, bool towardWhite)
{
    uint64_t piled = 0;
    for (size_t channel = 0; channel < 3; ++channel) {
        for (int64_t value = 0; value < 256; ++value) {
            const int64_t distance = towardWhite ? level - map(channel, value) : map(channel, value) - level;
            if (distance <= pileBand)
                piled += statistics.channel[channel][static_cast<size_t>(value)];
        }
    }
    return piled * pileShare >= statistics.count * 3;
}

SLevels levelsOf(const SPixelStatistics& statistics, const SChannelMap& map)
{
    if (statistics.count == 0)
        return {};
    int64_t black = fullScale;
    int64_t white = 0;
    for (size_t channel = 0; channel < 3; ++channel) {
        const auto [low, high] = channelEnds(statistics.channel[channel]);
        black = std::min(black, map(channel, low));
        white = std::max(white, map(channel, high));
    }
    // An end moved while the other is off too shows the picture flattened:
    // then both are moved as far.
    const bool blackOff = black > nearBlack;
    const bool whiteOff = fullScale - white > nearWhite;
    const int64_t move = std::max(
        {endMove(black, nearBlack, farFromBlack, softBlackLimit, pilesUpAt(statistics, map, black, false), whiteOff),
         endMove(fullScale - white, nearWhite, farFromWhite, softWhiteLimit, pilesUpAt(statistics, map, white, true),
                 true),
         flattening(black, fullScale - white)});
    black = blackOff ? black * move / unitFactor : 0;
    // The few values a gain raises beyond white are clipped.
    white = whiteOff ? fullScale - (fullScale - white) * move / unitFactor : fullScale;
    if (white - black < narrowestRange) {
        black = std::clamp((black + white) / 2 - narrowestRange / 2, int64_t{0}, fullScale - narrowestRange);
        white = black + narrowestRange;
    }
    return {black, white};
}

int64_t midToneCurve(int64_t position, int64_t factor)
{
    return position * factor / (position * (factor - unitFactor) / fullScale + unitFactor);
}

struct SMidTones {
    int64_t factor = unitFactor;
    int64_t mean = 0;
};

// The mid-tone curve that brings a picture that is still clearly too dark
// after gains and levels to the edge of the plausible band. A bright picture
// without shadows is high key; an over-exposed one shows its lifted black.
SMidTones midTonesOf(const SPixelStatistics& statistics, const ChannelGains& gains, const SLevels& levels)
{
    if (statistics.count == 0)
        return {};
    // Each tone's mean colour through gains and levels; clipped pixels
    // counted as grey.
    uint64_t sum = 0;
    uint64_t highlights = 0;
    for (size_t tone = 0; tone < toneCount; ++tone) {
        uint64_t count = 0;
        uint64_t luminanceSum = 0;
        for (size_t value = tone * 8; value < tone * 8 + 8; ++value) {
            count += statistics.luminance[value];
            luminanceSum += statistics.luminance[value] * value;
        }
        if (count == 0)
            continue;
        SColourSum unclipped;
        for (const SColourSum& part : statistics.unclipped[tone]) {
            unclipped.count += part.count;
            for (size_t channel = 0; channel < 3; ++channel)
                unclipped.channel[channel] += part.channel[channel];
        }
        std::array<int64_t, 3> colour{};
        for (size_t channel = 0; channel < 3; ++channel) {
            const uint64_t mean = unclipped.count == 0 ? luminanceSum * 257 / count
                                                       : unclipped.channel[channel] * 257 / unclipped.count;
            colour[channel] = levels.stretch(static_cast<int64_t>(mean) * gains[channel] / unitFactor);
        }
        const int64_t luminance = (29 * colour[blueByte] + 150 * colour[greenByte] + 77 * colour[redByte]) >> 8;
        sum += count * static_cast<uint64_t>(luminance);
        highlights += luminance >= highlightLevel ? count : 0;
    }
    const auto mean = static_cast<int64_t>(sum / statistics.count);
    const auto highlightPart = static_cast<int64_t>(highlights * unitFactor / statistics.count);
    int64_t target = mean;
    if (mean < darkestMean && highlightPart < fewPixels)
        target = darkestMean;
    if (target == mean || mean <= 0 || mean >= fullScale)
        return {unitFactor, mean};
    // f(mean) = target for f(x) = x a / (x (a - 1) + 1).
    const int64_t factor = target * (fullScale - mean) * unitFactor / ((fullScale - target) * mean);
    return {std::clamp(factor, smallestMidToneFactor, largestMidToneFactor), mean};
}

// Keeps the colourfulness at the mean luminance through the curve: the
// curve's relative slope there is (a - 1) x + 1.
int32_t saturationOf(const SMidTones& midTones, EProcessing processing)
{
    if (processing != EProcessing::fullOptimization || midTones.factor == unitFactor)
        return 256;
    const int64_t change = (midTones.factor - unitFactor) * midTones.mean / fullScale;
    return static_cast<int32_t>(std::clamp(256 + change * 256 / unitFactor, smallestSaturation, largestSaturation));
}

uint8_t clampToByte(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

}

SEnhancementPlan planEnhancement(const SPixelStatistics& statistics, EProcessing processing)
{
    const SChannelMap map = castMap(statistics, processing);
    const SLevels levels = levelsOf(statistics, map);
    const SMidTones midTones = midTonesOf(statistics, map.gains, levels);
    SEnhancementPlan plan;
    for (size_t channel = 0; channel < 3; ++channel) {
        for (int64_t value = 0; value < 256; ++value) {
            const int64_t curved = midToneCurve(levels.stretch(map(channel, value)), midTones.factor);
            plan.channelCurve[channel][static_cast<size_t>(value)] =
                static_cast<uint8_t>((curved * 255 + fullScale / 2) / fullScale);
        }
    }
    plan.saturation = saturationOf(midTones, processing);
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
