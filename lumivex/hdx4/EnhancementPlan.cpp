#include "lumivex/hdx4/EnhancementPlan.h"

#include "lumivex/hdx4/FixedPoint.h"
#include "lumivex/hdx4/LightCast.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace hdx4 {

namespace {

// Channel values and curve positions in 0 .. 65535; gains, shares and the
// mid-tone factor in fixed point.
constexpr int64_t fullScale = 65535;

// Levels (the rules in EnhancementPlan.h): an end this close to black or
// white is not moved by its own rule; one further away that thins out is
// moved only beyond its soft limit.
constexpr int64_t nearBlack = 10 * 257;
constexpr int64_t softBlackLimit = 42 * 257;
constexpr int64_t nearWhite = 16 * 257;
constexpr int64_t softWhiteLimit = 56 * 257;
// A thin white end is moved in proportion over this band beyond the soft
// limit, all the way past it: just beyond the limit it may be a dim scene's
// own top that a cast or a slight darkening took there.
constexpr int64_t softWhiteBand = 16 * 257;
// An over-exposure lifts black while white stays where it was, at white or
// as near it as the scene's own brightest. It keeps where the tones sit in
// the range: tones high in it (the mean above this part) are high key or
// mist, left as they are while their white end is not off.
constexpr int64_t highKeyPosition = 75; // in %
constexpr int64_t pileBand = 8 * 257;
constexpr uint64_t pileShare = 400; // 0.25 % of the channel values
constexpr int64_t narrowestRange = 48 * 257;
// A photo reaches within a few levels of black or of white in some channel;
// ends that are both further off, by related amounts (the lesser at least
// 75 % of the greater), show the whole range flattened toward grey (a loss
// of contrast, a faded print), however thin the ends: moved all the way,
// not part of it. Haze lifts the black end alone, a scene without white
// lowers the white end alone.
constexpr int64_t flatFrom = 8 * 257;
constexpr int64_t flatAll = 16 * 257;
constexpr int64_t relatedShare = 75; // in %

// Mid-tones.
constexpr int64_t darkestMean = fullScale * 8 / 100;
constexpr int64_t highlightLevel = fullScale * 60 / 100;
constexpr int64_t fewPixels = fixedPointUnit * 3 / 100;
constexpr int64_t smallestMidToneFactor = fixedPointUnit / 2;
constexpr int64_t largestMidToneFactor = fixedPointUnit * 2;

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
    return (value * 257 * gain + fixedPointUnit / 2) / fixedPointUnit;
}

// The channels through their gains. A channel lowered whose white point is
// clipped keeps white white: its top values blend into white, so that a
// clipped white does not turn tinted.
constexpr int64_t kneeStart = 255 - 32;

struct SChannelMap {
    ChannelGains gains{fixedPointUnit, fixedPointUnit, fixedPointUnit};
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

// The channels' lowest and highest values through the map: a stray value
// only makes the stretch smaller.
SLevels endsOf(const SPixelStatistics& statistics, const SChannelMap& map)
{
    SLevels ends{fullScale, 0};
    for (size_t channel = 0; channel < 3; ++channel) {
        ends.black = std::min(ends.black, map(channel, histogramEnd(statistics.channel[channel], 0, true)));
        ends.white = std::max(ends.white, map(channel, histogramEnd(statistics.channel[channel], 0, false)));
    }
    return ends;
}

// The light's gains, where the picture's white end through them stays
// where the channels' own ends put it: a light's gains keep the brightest
// channel's top, while a gain that lifts a channel's top far beyond it
// takes a colourful subject for a white one.
SChannelMap castMap(const SPixelStatistics& statistics, const SPixelStatistics& inToneRange, EProcessing processing)
{
    SChannelMap map;
    if (processing != EProcessing::fullOptimization || statistics.count == 0)
        return map;
    const SLevels own = endsOf(statistics, map);
    map.gains = lightCastGains(statistics, inToneRange);
    for (size_t channel = 0; channel < 3; ++channel)
        map.kneed[channel] = map.gains[channel] < fixedPointUnit && statistics.clipped[channel];
    if (std::min(endsOf(statistics, map).white, fullScale) > own.white + nearWhite)
        return {};
    return map;
}

// Whether the mean luminance sits high in the range between the ends.
bool sitsHighInRange(const SPixelStatistics& statistics, int64_t black, int64_t white)
{
    uint64_t sum = 0;
    for (size_t value = 0; value < 256; ++value)
        sum += statistics.luminance[value] * value;
    const auto mean = static_cast<int64_t>(sum * 257 / statistics.count);
    return (mean - black) * 100 > (white - black) * highKeyPosition;
}

// The part (in 1/65536) by which ends both off at these distances are
// taken as a flattened range.
int64_t flattening(int64_t blackDistance, int64_t whiteDistance)
{
    const int64_t lesser = std::min(blackDistance, whiteDistance);
    const int64_t greater = std::max(blackDistance, whiteDistance);
    if (lesser <= flatFrom)
        return 0;
    if (lesser * 100 < greater * relatedShare)
        return 0;
    return std::min(fixedPointUnit, (lesser - flatFrom) * fixedPointUnit / (flatAll - flatFrom));
}

// Whether the channel values through the gains pile up within the band
// above the level (toward white: below it), and do not thin out toward it
// as a sky or a shadow that fades does: the band's first quarter (a third
// of its levels) holds at least half its even share of them.
bool pilesUpAt(const SPixelStatistics& statistics, const SChannelMap& map, int64_t level, bool towardWhite)
{
    uint64_t piled = 0;
    uint64_t atEnd = 0;
    for (size_t channel = 0; channel < 3; ++channel) {
        for (int64_t value = 0; value < 256; ++value) {
            const int64_t distance = towardWhite ? level - map(channel, value) : map(channel, value) - level;
            const uint64_t count = statistics.channel[channel][static_cast<size_t>(value)];
            piled += distance <= pileBand ? count : 0;
            atEnd += distance <= pileBand / 4 ? count : 0;
        }
    }
    return piled * pileShare >= statistics.count * 3 && atEnd * 6 >= piled;
}

bool blackOff(const SLevels& ends)
{
    return ends.black > nearBlack;
}

bool whiteOff(const SLevels& ends)
{
    return fullScale - ends.white > nearWhite;
}

// The part (in 1/65536) by which the black end asks to be moved: all of it
// where the values pile up at it; where it thins out, all of it beyond the
// soft limit while the white end is off too or the tones do not sit high in
// the range, else none.
int64_t blackEndMove(const SPixelStatistics& statistics, const SChannelMap& map, const SLevels& ends)
{
    if (!blackOff(ends))
        return 0;
    if (pilesUpAt(statistics, map, ends.black, false))
        return fixedPointUnit;
    const bool thinEndMoves = whiteOff(ends) || !sitsHighInRange(statistics, ends.black, ends.white);
    return thinEndMoves && ends.black > softBlackLimit ? fixedPointUnit : 0;
}

// The part by which the white end asks to be moved: all of it where the
// values pile up at it; where it thins out, none within the soft limit, in
// proportion over the band beyond it, all of it past the band.
int64_t whiteEndMove(const SPixelStatistics& statistics, const SChannelMap& map, const SLevels& ends)
{
    if (!whiteOff(ends))
        return 0;
    if (pilesUpAt(statistics, map, ends.white, true))
        return fixedPointUnit;
    const int64_t distance = fullScale - ends.white;
    return std::clamp((distance - softWhiteLimit) * fixedPointUnit / softWhiteBand, int64_t{0}, fixedPointUnit);
}

// The ends moved by the part: an end off moves as far as the part takes it,
// and with the whole part, the other end goes to its own end however near;
// the few values a gain raises beyond white are clipped. The range stays at
// least narrowestRange wide.
SLevels movedBy(const SLevels& ends, int64_t move)
{
    int64_t black = blackOff(ends) ? ends.black * move / fixedPointUnit : 0;
    int64_t white = whiteOff(ends) || move == fixedPointUnit
        ? std::min(fullScale, fullScale - (fullScale - ends.white) * move / fixedPointUnit)
        : fullScale;
    if (white - black < narrowestRange) {
        black = std::clamp((black + white) / 2 - narrowestRange / 2, int64_t{0}, fullScale - narrowestRange);
        white = black + narrowestRange;
    }
    return {black, white};
}

// Each end's rule and the rule of both, in the order EnhancementPlan.h
// lists them; the largest move is taken by both ends.
SLevels levelsOf(const SPixelStatistics& statistics, const SChannelMap& map)
{
    if (statistics.count == 0)
        return {};
    const SLevels ends = endsOf(statistics, map);
    return movedBy(ends,
                   std::max({blackEndMove(statistics, map, ends), whiteEndMove(statistics, map, ends),
                             flattening(ends.black, fullScale - ends.white)}));
}

int64_t midToneCurve(int64_t position, int64_t factor)
{
    return position * factor / (position * (factor - fixedPointUnit) / fullScale + fixedPointUnit);
}

struct SMidTones {
    int64_t factor = fixedPointUnit;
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
            colour[channel] = levels.stretch(static_cast<int64_t>(mean) * gains[channel] / fixedPointUnit);
        }
        const int64_t luminance =
            luminanceOf(static_cast<int32_t>(colour[blueByte]), static_cast<int32_t>(colour[greenByte]),
                        static_cast<int32_t>(colour[redByte]));
        sum += count * static_cast<uint64_t>(luminance);
        highlights += luminance >= highlightLevel ? count : 0;
    }
    const auto mean = static_cast<int64_t>(sum / statistics.count);
    const auto highlightPart = static_cast<int64_t>(highlights * fixedPointUnit / statistics.count);
    int64_t target = mean;
    if (mean < darkestMean && highlightPart < fewPixels)
        target = darkestMean;
    if (target == mean || mean <= 0 || mean >= fullScale)
        return {fixedPointUnit, mean};
    // f(mean) = target for f(x) = x a / (x (a - 1) + 1).
    const int64_t factor = target * (fullScale - mean) * fixedPointUnit / ((fullScale - target) * mean);
    return {std::clamp(factor, smallestMidToneFactor, largestMidToneFactor), mean};
}

// Keeps the colourfulness at the mean luminance through the curve: the
// curve's relative slope there is (a - 1) x + 1.
int32_t saturationOf(const SMidTones& midTones, EProcessing processing)
{
    if (processing != EProcessing::fullOptimization || midTones.factor == fixedPointUnit)
        return 256;
    const int64_t change = (midTones.factor - fixedPointUnit) * midTones.mean / fullScale;
    return static_cast<int32_t>(
        std::clamp(256 + change * 256 / fixedPointUnit, smallestSaturation, largestSaturation));
}

uint8_t clampToByte(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

}

SEnhancementPlan planEnhancement(const SPixelStatistics& statistics, const SPixelStatistics& inToneRange,
                                 EProcessing processing)
{
    const SChannelMap map = castMap(statistics, inToneRange, processing);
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
        if constexpr (std::endian::native == std::endian::little) {
            // A pixel read and written as one word, each curve giving its
            // byte in place: half the memory accesses, the same bytes.
            std::array<std::array<uint32_t, 256>, 3> inPlace{};
            for (size_t value = 0; value < 256; ++value) {
                inPlace[blueByte][value] = uint32_t{blueCurve[value]} << (8 * blueByte);
                inPlace[greenByte][value] = uint32_t{greenCurve[value]} << (8 * greenByte);
                inPlace[redByte][value] = uint32_t{redCurve[value]} << (8 * redByte);
            }
            for (uint8_t* pixel = pixels; pixel != end; pixel += 4) {
                uint32_t word = 0;
                std::memcpy(&word, pixel, 4);
                word = (word & (uint32_t{0xff} << (8 * alphaByte))) | inPlace[blueByte][pixel[blueByte]]
                    | inPlace[greenByte][pixel[greenByte]] | inPlace[redByte][pixel[redByte]];
                std::memcpy(pixel, &word, 4);
            }
            return;
        }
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
