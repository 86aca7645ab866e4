/*
 * Resamples 32-bit pixels in fixed-point arithmetic, one source row at a time. The constructor
 * works out the weights of columns and rows once; addRow narrows a row to the target width and
 * adds it, weighted, to the sums of the target rows it falls under; writeTo rounds the sums to
 * bytes. Rows carry no number, so they must come in order from the top, and the sums are partial
 * until the last one is added. resamplePixels runs this sequence over a picture held in memory.
 */
#include "lumivex/image/formats/ThumbnailResampling.h"

#include <algorithm>
#include <cmath>

namespace lvx {

namespace {

constexpr int weightBits = 14;
constexpr int32_t weightOne = 1 << weightBits;
// The rows' pass keeps this many bits below each byte for the columns' pass.
constexpr int extraBits = 6;
constexpr int thumbnailAlphaByte = 3;

// The source pixels each target pixel of a line is made of, and their
// weights in fixed point, summing to weightOne.
CRowResampler::SContributions contributionsFor(int32_t sourceLength, int32_t targetLength)
{
    const double ratio = static_cast<double>(sourceLength) / targetLength;
    // Not below 1, so that when a side is enlarged the triangle still reaches the neighbouring
    // source pixels.
    const double support = std::max(1.0, ratio);
    CRowResampler::SContributions result;
    // Room for the longest window, from floor(centre - support) to ceil(centre + support) with
    // both ends counted: 10 entries at a ratio of 4.
    result.widest = static_cast<int32_t>(std::ceil(support)) * 2 + 2;
    result.first.resize(targetLength);
    result.count.resize(targetLength);
    result.weights.assign(static_cast<size_t>(targetLength) * result.widest, 0);
    std::vector<double> exact(result.widest);
    for (int32_t target = 0; target < targetLength; ++target) {
        // Pixel centres lie at halves: at a ratio of 4, target 0 is centred at 2.0, midway between
        // the centres of source pixels 1 and 2.
        const double centre = (target + 0.5) * ratio;
        const int32_t left = std::max(0, static_cast<int32_t>(std::floor(centre - support)));
        const int32_t right = std::min(sourceLength - 1, static_cast<int32_t>(std::ceil(centre + support)));
        double total = 0;
        for (int32_t source = left; source <= right; ++source) {
            // With centre 2.0 and support 4, source pixel 0 is 1.5 away and weighs 1 - 1.5 / 4 =
            // 0.625. Dividing by the total below also makes up for pixels cut off at the picture's
            // edges.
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
            // Three equal weights give running sums of 5461, 10923 and 16384, hence weights of
            // 5461, 5462 and 5461; rounded one by one they would add up to only 16383.
            const auto upTo = static_cast<int32_t>(std::lround(running * weightOne));
            weights[source - left] = upTo - given;
            given = upTo;
        }
        result.first[target] = left;
        result.count[target] = right - left + 1;
    }
    return result;
}

template <int channels>
void narrowRow(const uint8_t* row, const CRowResampler::SContributions& columns, int32_t targetWidth,
               uint16_t* narrowed)
{
    for (int32_t x = 0; x < targetWidth; ++x) {
        const uint8_t* pixel = row + int64_t{columns.first[x]} * 4;
        const int32_t* weights = &columns.weights[static_cast<size_t>(x) * columns.widest];
        int32_t sums[channels] = {};
        for (int32_t i = 0; i < columns.count[x]; ++i, pixel += 4) {
            for (int c = 0; c < channels; ++c)
                sums[c] += pixel[c] * weights[i];
        }
        // Shifting by 14 - 6 = 8 bits leaves the byte times 64, at most 255 * 64 = 16320, which
        // fits 16 bits.
        for (int c = 0; c < channels; ++c)
            narrowed[x * channels + c] =
                static_cast<uint16_t>((sums[c] + (1 << (weightBits - extraBits - 1))) >> (weightBits - extraBits));
    }
}

}

korvo::CSize thumbnailSizeOf(korvo::CSize picture, int32_t size)
{
    if (picture.width < size && picture.height < size)
        return picture;
    const bool wide = picture.width > picture.height;
    const double ratio = static_cast<double>(size) / (wide ? picture.width : picture.height);
    // Rounded to the nearest: 400 x 300 at size 128 gives 300 * 0.32 = 96. For 2000 x 3 the result
    // would be 0, hence the lower bound of 1.
    const auto other = std::max(1, static_cast<int32_t>((wide ? picture.height : picture.width) * ratio + 0.5));
    return wide ? korvo::CSize{size, other} : korvo::CSize{other, size};
}

// The initialisers depend on the order the members are declared in: m_narrowed is sized from
// m_channels, and m_sums from m_narrowed. The sums start at zero, one for each channel of each
// thumbnail pixel.
CRowResampler::CRowResampler(korvo::CSize sourceSize, korvo::CSize targetSize, EThumbnailAlpha alpha)
    : m_targetSize(targetSize)
    , m_channels(alpha == EThumbnailAlpha::filtered ? 4 : 3)
    , m_columns(contributionsFor(sourceSize.width, targetSize.width))
    , m_rows(contributionsFor(sourceSize.height, targetSize.height))
    , m_narrowed(static_cast<size_t>(targetSize.width) * m_channels)
    , m_sums(m_narrowed.size() * targetSize.height)
{
}

void CRowResampler::addRow(const uint8_t* row)
{
    if (m_channels == 4)
        narrowRow<4>(row, m_columns, m_targetSize.width, m_narrowed.data());
    else
        narrowRow<3>(row, m_columns, m_targetSize.width, m_narrowed.data());
    const int32_t source = m_nextRow++;
    // Passes over target rows whose window ended above this source row. Windows start and end no
    // higher from one target row to the next, so a row passed over gets nothing more, and the loop
    // below can stop at the first window that starts later.
    while (m_firstOpenRow < m_targetSize.height
           && m_rows.first[m_firstOpenRow] + m_rows.count[m_firstOpenRow] <= source)
        ++m_firstOpenRow;
    const size_t lineValues = m_narrowed.size();
    for (int32_t y = m_firstOpenRow; y < m_targetSize.height && m_rows.first[y] <= source; ++y) {
        const int32_t weight = m_rows.weights[static_cast<size_t>(y) * m_rows.widest + (source - m_rows.first[y])];
        int32_t* sums = &m_sums[lineValues * y];
        for (size_t value = 0; value < lineValues; ++value)
            sums[value] += m_narrowed[value] * weight;
    }
}

void CRowResampler::writeTo(uint8_t* target, int32_t targetStride) const
{
    constexpr int shift = weightBits + extraBits;
    const size_t lineValues = m_narrowed.size();
    for (int32_t y = 0; y < m_targetSize.height; ++y) {
        const int32_t* sums = &m_sums[lineValues * y];
        uint8_t* out = target + int64_t{y} * targetStride;
        for (int32_t x = 0; x < m_targetSize.width; ++x) {
            // A sum is at most 16320 * 16384, which fits 32 bits even with the rounding half
            // added. The shift of 20 takes off the 14 weight bits and the 6 extra bits together.
            for (int c = 0; c < m_channels; ++c)
                out[x * 4 + c] =
                    static_cast<uint8_t>(std::min(255, (sums[x * m_channels + c] + (1 << (shift - 1))) >> shift));
            if (m_channels < 4)
                out[x * 4 + thumbnailAlphaByte] = 255;
        }
    }
}

void resamplePixels(const uint8_t* source, korvo::CSize sourceSize, int32_t sourceStride, uint8_t* target,
                    korvo::CSize targetSize, int32_t targetStride)
{
    CRowResampler resampler(sourceSize, targetSize, EThumbnailAlpha::opaque);
    for (int32_t y = 0; y < sourceSize.height; ++y)
        resampler.addRow(source + int64_t{y} * sourceStride);
    resampler.writeTo(target, targetStride);
}

}
