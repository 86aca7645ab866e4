#include "lumivex/image/formats/ThumbnailResampling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lvx {

namespace {

constexpr int weightBits = 14;
constexpr int32_t weightOne = 1 << weightBits;
// The rows' pass keeps this many bits below each byte for the columns' pass.
constexpr int extraBits = 6;
constexpr int channels = 3;

// The source pixels each target pixel of a line is made of, and their
// weights in fixed point, summing to weightOne.
struct SContributions {
    std::vector<int32_t> first;
    std::vector<int32_t> count;
    std::vector<int32_t> weights;
    int32_t widest = 0;
};

SContributions contributionsFor(int32_t sourceLength, int32_t targetLength)
{
    const double ratio = static_cast<double>(sourceLength) / targetLength;
    const double support = std::max(1.0, ratio);
    SContributions result;
    result.widest = static_cast<int32_t>(std::ceil(support)) * 2 + 2;
    result.first.resize(targetLength);
    result.count.resize(targetLength);
    result.weights.assign(static_cast<size_t>(targetLength) * result.widest, 0);
    std::vector<double> exact(result.widest);
    for (int32_t target = 0; target < targetLength; ++target) {
        const double centre = (target + 0.5) * ratio;
        const int32_t left = std::max(0, static_cast<int32_t>(std::floor(centre - support)));
        const int32_t right = std::min(sourceLength - 1, static_cast<int32_t>(std::ceil(centre + support)));
        double total = 0;
        for (int32_t source = left; source <= right; ++source) {
            const double weight = std::max(0.0, 1.0 - std::abs(source + 0.5 - centre) / support);
            exact[source - left] = weight;
            total += weight;
        }
        // Rounding the running sum keeps the weights' sum exact.
        int32_t* weights = &result.weights[static_cast<size_t>(target) * result.widest];
        double running = 0;
        int32_t given = 0;
        for (int32_t source = left; source <= right; ++source) {
            running += exact[source - left] / total;
            const auto upTo = static_cast<int32_t>(std::lround(running * weightOne));
            weights[source - left] = upTo - given;
            given = upTo;
        }
        result.first[target] = left;
        result.count[target] = right - left + 1;
    }
    return result;
}

}

void resamplePixels(const uint8_t* source, korvo::CSize sourceSize, int32_t sourceStride, uint8_t* target,
                    korvo::CSize targetSize, int32_t targetStride)
{
    const SContributions columns = contributionsFor(sourceSize.width, targetSize.width);
    const SContributions rows = contributionsFor(sourceSize.height, targetSize.height);
    const size_t lineValues = static_cast<size_t>(targetSize.width) * channels;
    std::vector<uint16_t> narrowed(lineValues * sourceSize.height);
    for (int32_t y = 0; y < sourceSize.height; ++y) {
        const uint8_t* line = source + int64_t{y} * sourceStride;
        uint16_t* out = &narrowed[lineValues * y];
        for (int32_t x = 0; x < targetSize.width; ++x) {
            const uint8_t* pixel = line + int64_t{columns.first[x]} * 4;
            const int32_t* weights = &columns.weights[static_cast<size_t>(x) * columns.widest];
            int32_t sums[channels] = {};
            for (int32_t i = 0; i < columns.count[x]; ++i, pixel += 4) {
                for (int c = 0; c < channels; ++c)
                    sums[c] += pixel[c] * weights[i];
            }
            for (int c = 0; c < channels; ++c)
                out[x * channels + c] = static_cast<uint16_t>((sums[c] + (1 << (weightBits - extraBits - 1)))
                                                              >> (weightBits - extraBits));
        }
    }
    std::vector<int32_t> sums(lineValues);
    constexpr int shift = weightBits + extraBits;
    for (int32_t y = 0; y < targetSize.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const int32_t* weights = &rows.weights[static_cast<size_t>(y) * rows.widest];
        for (int32_t i = 0; i < rows.count[y]; ++i) {
            const uint16_t* in = &narrowed[lineValues * (rows.first[y] + i)];
            for (size_t value = 0; value < lineValues; ++value)
                sums[value] += in[value] * weights[i];
        }
        uint8_t* out = target + int64_t{y} * targetStride;
        for (int32_t x = 0; x < targetSize.width; ++x) {
            for (int c = 0; c < channels; ++c)
                out[x * 4 + c] =
                    static_cast<uint8_t>(std::min(255, (sums[x * channels + c] + (1 << (shift - 1))) >> shift));
            out[x * 4 + 3] = 255;
        }
    }
}

}
