/*
 * Delivers an image scan resized to a target size, or a rectangle of that target, line by line
 * with bilinear interpolation. The constructor settles the pixel format and works out once which
 * source columns the window reads and with what weights. nextLine and skipLines only move an
 * index; getLine does the work on demand, gathering the needed pixels of up to two neighbouring
 * source lines, blending them vertically into 32-bit sums and then blending those horizontally. If
 * size and window leave nothing to change, m_scaling is false and calls go straight to the source.
 */
#include "korvo/gui/ScalingImageScan.h"

#include "ConversionErrors.h"
#include "ImageByteCounts.h"
#include "ScanPlane.h"

#include "korvo/Errors.h"
#include "korvo/gui/ImageScanConverterManager.h"
#include "korvo/gui/RGBAPixelFormat.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace korvo::gui {

namespace {

constexpr const char* scalingScanConstructor = "korvo::gui::CScalingImageScan::CScalingImageScan";

// Weights are 11-bit fractions: 2048 is 1.
constexpr uint32_t weightBits = 11;
// The two weights of a pair add up to 2048. After both passes a channel is at most 255 * 2048 *
// 2048 = 1069547520, which fits uint32_t, and the shift by 22 bits brings it back to 255. With 13
// weight bits the sums would overflow.
constexpr uint32_t weightOne = uint32_t{1} << weightBits;
// The horizontal source position is 20-bit fixed point.
constexpr uint32_t positionBits = 20;
constexpr uint32_t positionFraction = (uint32_t{1} << positionBits) - 1;

// Whether the scaler reads the format as it is: 8-bit colour channels with
// 8-bit alpha in 32 bits or without alpha in 24 bits.
bool readsUnconverted(const IRGBAPixelFormat& format)
{
    if (format.getRedBits() != 8 || format.getGreenBits() != 8 || format.getBlueBits() != 8)
        return false;
    return (format.getAlphaBits() == 8 && format.getBitsPerPixel() == 32)
        || (format.getAlphaBits() == 0 && format.getBitsPerPixel() == 24);
}

// Both results have to satisfy readsUnconverted, since the scaler handles pixels of 3 or 4 whole
// bytes and nothing else.
P<IPixelFormat> convertedFormat(bool withAlpha)
{
    if (withAlpha)
        return newRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24);
    return newRGBAPixelFormat(24, 8, 0, 8, 8, 8, 16, 0, 0);
}

}

CScalingImageScan::CScalingImageScan(P<IImageScan> source, CSize targetSize)
    : CScalingImageScan(std::move(source), targetSize, CRect{0, 0, targetSize.width, targetSize.height})
{
}

CScalingImageScan::CScalingImageScan(P<IImageScan> source, CSize targetSize, const CRect& window)
    : m_source(std::move(source))
    , m_targetWidth(targetSize.width)
    , m_targetHeight(targetSize.height)
    , m_window(window)
{
    if (m_targetWidth < 0 || m_targetHeight < 0)
        throw CInvalidArgError(String("target size below 0"), String(scalingScanConstructor));
    // The bounds are tested by subtraction, after the signs are known, so that a large offset plus
    // width cannot overflow. With target width 100 and x 90, a width up to 10 passes.
    if (window.x < 0 || window.y < 0 || window.width < 0 || window.height < 0
        || window.width > m_targetWidth - window.x || window.height > m_targetHeight - window.y)
        throw CInvalidArgError(String("window outside the target"), String(scalingScanConstructor));
    const CRect sourceArea = m_source->getRect();
    m_sourceWidth = sourceArea.width;
    m_sourceHeight = sourceArea.height;
    const bool wholeTarget = window == CRect{0, 0, m_targetWidth, m_targetHeight};
    // A window smaller than the target goes through the scaler even at equal sizes, because
    // forwarding would deliver the source's full lines.
    m_scaling = m_targetWidth != m_sourceWidth || m_targetHeight != m_sourceHeight || !wholeTarget;
    if (!m_scaling)
        return;

    m_format = m_source->getPixelFormat();
    const IRGBAPixelFormat* rgba = asRGBAPixelFormat(m_format.get());
    if (!rgba || !readsUnconverted(*rgba)) {
        // A source that is not RGBA is converted to a format with alpha; an RGBA source gets alpha
        // only if it has some. From here on m_source is the converter and m_format describes its
        // lines.
        m_format = convertedFormat(!rgba || rgba->getAlphaBits() > 0);
        m_source = getImageScanConverterManager()->mustCreateConverter(std::move(m_source), m_format.get());
    }
    m_bytesPerPixel = bytesPerPixel(asRGBAPixelFormat(m_format.get())->getBitsPerPixel());
    // gatherPixels copies from source offsets without a bounds check, so the lines have to cover
    // the source's whole width.
    if (m_source->getLineSize(0) < checkedLineSize(m_bytesPerPixel, m_sourceWidth, scalingScanConstructor))
        throw CInvalidArgError(String("source lines shorter than the source's area"), String(scalingScanConstructor));
    m_outputLine.resize(static_cast<size_t>(checkedLineSize(m_bytesPerPixel, m_window.width, scalingScanConstructor)));
    computeColumns();
    // The line buffers hold just the columns that are read, packed side by side, so their size is
    // known only after computeColumns has filled m_readOffsets.
    const size_t columnBytes = m_readOffsets.size() * static_cast<size_t>(m_bytesPerPixel);
    m_upperLine.resize(columnBytes);
    m_lowerLine.resize(columnBytes);
    m_verticalSums.resize(columnBytes);
}

// Fills m_columns with two indices into the packed columns and their weights for each window
// column, and m_readOffsets with the byte offset of each distinct source column. For 4 source and
// 6 target columns the step is 629145: target column 1 lies between source columns 0 and 1 and
// weighs them 820 and 1228.
void CScalingImageScan::computeColumns()
{
    if (m_sourceWidth < 1 || m_window.width < 1)
        return;
    // The source position of target column x is x * step in 20-bit fixed
    // point; its fraction becomes the 11-bit weight of the right column.
    const uint64_t step =
        m_targetWidth > 1 ? (uint64_t(m_sourceWidth - 1) << positionBits) / uint64_t(m_targetWidth - 1) : 0;
    m_columns.resize(static_cast<size_t>(m_window.width));
    // Target columns read source columns that never go left of those read
    // before: a source column new to the scan is right of every other.
    std::vector<int32_t> read;
    // The list stays sorted, as lower_bound needs, because new columns are appended on the right.
    // A column shared by neighbouring targets is found again and gathered once.
    const auto readIndex = [&](int32_t column) {
        const auto found = std::lower_bound(read.begin(), read.end(), column);
        if (found != read.end() && *found == column)
            return static_cast<int32_t>(found - read.begin());
        read.push_back(column);
        m_readOffsets.push_back(static_cast<size_t>(column) * static_cast<size_t>(m_bytesPerPixel));
        return static_cast<int32_t>(read.size()) - 1;
    };
    for (int32_t j = 0; j < m_window.width; ++j) {
        const int32_t x = m_window.x + j;
        const uint64_t position = uint64_t(x) * step;
        const auto left = static_cast<int32_t>(position >> positionBits);
        // The step is rounded down, so the last target column can fall just short of the last
        // source column: with 4 to 6 columns it lies at 3145725, which gives left 2 with weight 1
        // and right 3 with weight 2047. The min keeps right inside the line when left is already
        // the last column.
        const int32_t right = x == m_targetWidth - 1 ? m_sourceWidth - 1 : std::min(left + 1, m_sourceWidth - 1);
        const auto rightWeight = static_cast<uint32_t>((position & positionFraction) >> (positionBits - weightBits));
        const int32_t leftIndex = readIndex(left);
        const int32_t rightIndex = readIndex(right);
        m_columns[static_cast<size_t>(j)] = Column{leftIndex, rightIndex, weightOne - rightWeight, rightWeight};
    }
}

P<IPixelFormat> CScalingImageScan::getPixelFormat() const
{
    return m_scaling ? m_format : m_source->getPixelFormat();
}

const uint8_t* CScalingImageScan::getLine(int32_t plane)
{
    if (!m_scaling)
        return m_source->getLine(plane);
    checkScanPlane(plane);
    // Before the first nextLine there is no current line.
    if (m_lineIndex < 0)
        return nullptr;
    // A line is computed at most once between moves, and lines passed over cost no interpolation.
    // The returned pointer refers to a buffer that the next computed line overwrites.
    if (!m_lineReady) {
        computeLine();
        m_lineReady = true;
    }
    return m_outputLine.data();
}

int32_t CScalingImageScan::getLineSize(int32_t plane) const
{
    if (!m_scaling)
        return m_source->getLineSize(plane);
    checkScanPlane(plane);
    return static_cast<int32_t>(m_outputLine.size());
}

int32_t CScalingImageScan::getLineIndex() const
{
    return m_scaling ? m_lineIndex : m_source->getLineIndex();
}

bool CScalingImageScan::nextLine()
{
    if (!m_scaling)
        return m_source->nextLine();
    // On the last line nothing changes, so that line stays current after false is returned.
    if (m_lineIndex + 1 >= m_window.height)
        return false;
    ++m_lineIndex;
    m_lineReady = false;
    return true;
}

int32_t CScalingImageScan::skipLines(int32_t count)
{
    if (!m_scaling)
        return m_source->skipLines(count);
    // A negative count moves nothing, and the scan stops on its last line: at index 3 of 10 lines
    // a count of 20 moves 6.
    const int32_t moved = std::clamp(count, 0, m_window.height - 1 - m_lineIndex);
    m_lineIndex += moved;
    m_lineReady = false;
    return moved;
}

void CScalingImageScan::rewind()
{
    if (!m_scaling) {
        m_source->rewind();
        return;
    }
    m_lineIndex = -1;
    // The source is left where it is; sourceLine rewinds it when an earlier line is needed.
    m_cachedSourceIndex = -1;
    m_lineReady = false;
}

const uint8_t* CScalingImageScan::sourceLine(int32_t line)
{
    // Within one pass the lines asked for never decrease, so the source starts over only after
    // this scan was rewound.
    if (m_source->getLineIndex() > line)
        m_source->rewind();
    const int32_t index = m_source->getLineIndex();
    if (index < line)
        m_source->skipLines(line - index);
    const uint8_t* pixels = m_source->getLineIndex() == line ? m_source->getLine(0) : nullptr;
    // A source that ends early or gives no pixels is an error, reported with the lines reached and
    // the lines needed.
    if (!pixels)
        throw scanEndedError(m_source->getLineIndex() + 1, line + 1);
    return pixels;
}

void CScalingImageScan::computeLine()
{
    // With no source pixels the output line keeps the zero bytes it was resized with.
    if (m_window.width < 1 || m_sourceWidth < 1 || m_sourceHeight < 1)
        return;
    const int32_t line = m_window.y + m_lineIndex;
    const double position = m_targetHeight == m_sourceHeight ? double(line)
                            : m_targetHeight == 1            ? 0.0
                                 : double(line) / (m_targetHeight - 1) * (m_sourceHeight - 1);
    const int32_t upperIndex = static_cast<int32_t>(position);
    assert(upperIndex < m_sourceHeight);
    // When enlarging, several target lines share an upper source line, so its gathered pixels are
    // kept between calls.
    if (upperIndex != m_cachedSourceIndex) {
        gatherColumns(sourceLine(upperIndex), m_upperLine.data());
        m_cachedSourceIndex = upperIndex;
    }
    const double fraction = position - upperIndex;
    const uint8_t* lower = m_upperLine.data();
    // For a tiny fraction the upper line serves as both lines. This also keeps the last target
    // line, whose fraction is 0, from asking for a source line past the end.
    if (fraction > 0.001) {
        assert(upperIndex + 1 < m_sourceHeight);
        gatherColumns(sourceLine(upperIndex + 1), m_lowerLine.data());
        lower = m_lowerLine.data();
    }
    const auto lowerWeight = static_cast<uint32_t>(fraction * weightOne);
    interpolateLine(m_upperLine.data(), lower, weightOne - lowerWeight, lowerWeight);
}

namespace {

template <int N>
void gatherPixels(const std::vector<size_t>& offsets, const uint8_t* source, uint8_t* out)
{
    for (const size_t offset : offsets) {
        std::memcpy(out, source + offset, N);
        out += N;
    }
}

// Every target column of the window from the vertical sums of the source
// columns it reads (indices into the columns read).
template <int N, typename Column>
void interpolateColumns(const std::vector<Column>& columns, const uint32_t* sums, uint8_t* out)
{
    for (const Column& column : columns) {
        const uint32_t* left = sums + column.left * N;
        const uint32_t* right = sums + column.right * N;
        for (int k = 0; k < N; ++k)
            out[k] = static_cast<uint8_t>((left[k] * column.leftWeight + right[k] * column.rightWeight)
                                          >> (2 * weightBits));
        out += N;
    }
}

}

// Four bytes per pixel: the four sums of a column at once.
template <typename Column>
void interpolateColumns4(const std::vector<Column>& columns, const uint32_t* sums, uint8_t* out)
{
    using Lanes = uint32_t __attribute__((vector_size(16)));
    for (const Column& column : columns) {
        Lanes left;
        Lanes right;
        // The sums need not be aligned to 16 bytes, so they are copied into the vectors instead of
        // being read through a vector pointer.
        std::memcpy(&left, sums + column.left * 4, sizeof left);
        std::memcpy(&right, sums + column.right * 4, sizeof right);
        const Lanes pixel = (left * column.leftWeight + right * column.rightWeight) >> (2 * weightBits);
        out[0] = static_cast<uint8_t>(pixel[0]);
        out[1] = static_cast<uint8_t>(pixel[1]);
        out[2] = static_cast<uint8_t>(pixel[2]);
        out[3] = static_cast<uint8_t>(pixel[3]);
        out += 4;
    }
}

void CScalingImageScan::gatherColumns(const uint8_t* sourcePixels, uint8_t* out) const
{
    if (m_bytesPerPixel == 3)
        gatherPixels<3>(m_readOffsets, sourcePixels, out);
    else
        gatherPixels<4>(m_readOffsets, sourcePixels, out);
}

void CScalingImageScan::interpolateLine(const uint8_t* upper, const uint8_t* lower, uint32_t upperWeight,
                                        uint32_t lowerWeight)
{
    uint32_t* sums = m_verticalSums.data();
    // Blending vertically before horizontally means that a source column used by several target
    // columns is blended only once per line.
    for (size_t i = 0; i < m_verticalSums.size(); ++i)
        sums[i] = upper[i] * upperWeight + lower[i] * lowerWeight;
    if (m_bytesPerPixel == 3) {
        interpolateColumns<3>(m_columns, sums, m_outputLine.data());
    } else {
        assert(m_bytesPerPixel == 4);
        interpolateColumns4(m_columns, sums, m_outputLine.data());
    }
}

P<IImageScan> createScalingScan(P<IImageScan> source, CSize targetSize)
{
    return adopt<IImageScan>(new CScalingImageScan(std::move(source), targetSize));
}

P<IImageScan> createScalingScan(P<IImageScan> source, CSize targetSize, const CRect& window)
{
    return adopt<IImageScan>(new CScalingImageScan(std::move(source), targetSize, window));
}

}
