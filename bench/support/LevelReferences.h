// Plain automatic corrections to judge an optimization beside, on pictures
// of four bytes per pixel (blue, green, red, alpha; alpha kept):
//   autoLevel    the darkest and brightest colour byte of all channels
//                pooled stretched to 0 and 255
//   normalize    the same with 2 % of the pooled bytes clipped at black and
//                1 % at white
//   perChannel   each channel stretched on its own, 0.1 % clipped at either end
//   greyWorld    each channel scaled so that its mean is the mean of all three
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace benchsupport {

namespace levelreferences {

using Histogram = std::array<uint64_t, 256>;

// Of the channels in the mask (bit 1 blue, 2 green, 4 red), pooled.
inline Histogram histogramOf(const std::vector<uint8_t>& pixels, unsigned channelMask)
{
    Histogram histogram{};
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (channelMask & (1u << c))
                ++histogram[pixels[i + c]];
        }
    }
    return histogram;
}

// The values with more than the shares of the counted bytes below and above.
inline std::pair<int, int> endsOf(const Histogram& histogram, double blackShare, double whiteShare)
{
    double count = 0;
    for (const uint64_t n : histogram)
        count += static_cast<double>(n);
    int black = 0;
    for (double below = 0; black < 255; ++black) {
        below += static_cast<double>(histogram[static_cast<size_t>(black)]);
        if (below > blackShare * count)
            break;
    }
    int white = 255;
    for (double above = 0; white > 0; --white) {
        above += static_cast<double>(histogram[static_cast<size_t>(white)]);
        if (above > whiteShare * count)
            break;
    }
    return {black, white};
}

// Each channel through its own table.
inline std::vector<uint8_t> mapped(const std::vector<uint8_t>& pixels,
                                   const std::array<std::array<uint8_t, 256>, 3>& tables)
{
    std::vector<uint8_t> result = pixels;
    for (size_t i = 0; i + 3 < result.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            result[i + c] = tables[c][result[i + c]];
    }
    return result;
}

inline std::array<uint8_t, 256> stretchTable(int black, int white)
{
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[static_cast<size_t>(v)] = white <= black
            ? static_cast<uint8_t>(v)
            : static_cast<uint8_t>(std::clamp(std::lround((v - black) * 255.0 / (white - black)), 0L, 255L));
    return table;
}

inline std::vector<uint8_t> pooledStretch(const std::vector<uint8_t>& pixels, double blackShare, double whiteShare)
{
    const auto [black, white] = endsOf(histogramOf(pixels, 7), blackShare, whiteShare);
    const std::array<uint8_t, 256> table = stretchTable(black, white);
    return mapped(pixels, {table, table, table});
}

}

inline std::vector<uint8_t> autoLevel(const std::vector<uint8_t>& pixels)
{
    return levelreferences::pooledStretch(pixels, 0, 0);
}

inline std::vector<uint8_t> normalize(const std::vector<uint8_t>& pixels)
{
    return levelreferences::pooledStretch(pixels, 0.02, 0.01);
}

inline std::vector<uint8_t> perChannel(const std::vector<uint8_t>& pixels)
{
    using namespace levelreferences;
    std::array<std::array<uint8_t, 256>, 3> tables{};
    for (size_t c = 0; c < 3; ++c) {
        const auto [black, white] = endsOf(histogramOf(pixels, 1u << c), 0.001, 0.001);
        tables[c] = stretchTable(black, white);
    }
    return mapped(pixels, tables);
}

inline std::vector<uint8_t> greyWorld(const std::vector<uint8_t>& pixels)
{
    std::array<double, 3> sums{};
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            sums[c] += pixels[i + c];
    }
    const double grey = (sums[0] + sums[1] + sums[2]) / 3;
    std::array<std::array<uint8_t, 256>, 3> tables{};
    for (size_t c = 0; c < 3; ++c) {
        const double gain = sums[c] > 0 ? grey / sums[c] : 1;
        for (int v = 0; v < 256; ++v)
            tables[c][static_cast<size_t>(v)] = static_cast<uint8_t>(std::clamp(std::lround(v * gain), 0L, 255L));
    }
    return levelreferences::mapped(pixels, tables);
}

}
