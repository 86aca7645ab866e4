#include "korvo/gui/image/ScalingImageScan.h"

#include "ConversionErrors.h"
#include "ImageByteCounts.h"
#include "PixelLoop.h"
#include "ScanPlane.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvo::gui {

namespace {

constexpr const char* scalingScanConstructor = "korvo::gui::CScalingImageScan::CScalingImageScan";

// Weights are 11-bit fractions: 2048 is 1.
constexpr uint32_t weightBits = 11;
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
    if (window.x < 0 || window.y < 0 || window.width < 0 || window.height < 0
        || window.width > m_targetWidth - window.x || window.height > m_targetHeight - window.y)
        throw CInvalidArgError(String("window outside the target"), String(scalingScanConstructor));
    const CRect sourceArea = m_source->getRect();
    m_sourceWidth = sourceArea.width;
    m_sourceHeight = sourceArea.height;
    const bool wholeTarget = window == CRect{0, 0, m_targetWidth, m_targetHeight};
    m_scaling = m_targetWidth != m_sourceWidth || m_targetHeight != m_sourceHeight || !wholeTarget;
    if (!m_scaling)
        return;

    m_format = m_source->getPixelFormat();
    const IRGBAPixelFormat* rgba = asRGBAPixelFormat(m_format.get());
    if (!rgba || !readsUnconverted(*rgba)) {
        m_format = convertedFormat(!rgba || rgba->getAlphaBits() > 0);
        m_source = getImageScanConverterManager()->mustCreateConverter(std::move(m_source), m_format.get());
    }
    m_bytesPerPixel = bytesPerPixel(asRGBAPixelFormat(m_format.get())->getBitsPerPixel());
    if (m_source->getLineSize(0) < checkedLineSize(m_bytesPerPixel, m_sourceWidth, scalingScanConstructor))
        throw CInvalidArgError(String("source lines shorter than the source's area"),
                               String(scalingScanConstructor));
    m_outputLine.resize(
        static_cast<size_t>(checkedLineSize(m_bytesPerPixel, m_window.width, scalingScanConstructor)));
    computeColumns();
    // One spare element for the four-byte loops on three-byte pixels.
    m_upperRow.resize(m_outputLine.size() + 1);
    m_lowerRow.resize(m_outputLine.size() + 1);
}

void CScalingImageScan::computeColumns()
{
    if (m_sourceWidth < 1 || m_window.width < 1)
        return;
    // The source position of target column x is x * step in 20-bit fixed
    // point; its fraction becomes the 11-bit weight of the right column.
    const uint64_t step =
        m_targetWidth > 1 ? (uint64_t(m_sourceWidth - 1) << positionBits) / uint64_t(m_targetWidth - 1) : 0;
    m_leftOffsets.resize(static_cast<size_t>(m_window.width));
    m_rightOffsets.resize(static_cast<size_t>(m_window.width));
    m_weights.resize(static_cast<size_t>(m_window.width));
    for (int32_t j = 0; j < m_window.width; ++j) {
        const int32_t x = m_window.x + j;
        const uint64_t position = uint64_t(x) * step;
        const auto left = static_cast<int32_t>(position >> positionBits);
        const int32_t right = x == m_targetWidth - 1 ? m_sourceWidth - 1 : std::min(left + 1, m_sourceWidth - 1);
        const auto rightWeight = static_cast<uint32_t>((position & positionFraction) >> (positionBits - weightBits));
        m_leftOffsets[static_cast<size_t>(j)] = left * m_bytesPerPixel;
        m_rightOffsets[static_cast<size_t>(j)] = right * m_bytesPerPixel;
        m_weights[static_cast<size_t>(j)] = (weightOne - rightWeight) | rightWeight << 16;
    }
    // Right pixels go right from column to column, and a left pixel is never
    // right of its right one: only the last columns may read past the line.
    const int32_t lineSize = m_source->getLineSize(0);
    while (m_fourByteColumns < m_rightOffsets.size() && m_rightOffsets[m_fourByteColumns] <= lineSize - 4)
        ++m_fourByteColumns;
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
    if (m_lineIndex < 0)
        return nullptr;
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
    m_upperRowLine = -1;
    m_lowerRowLine = -1;
    m_lineReady = false;
}

const uint8_t* CScalingImageScan::sourceLine(int32_t line)
{
    if (m_source->getLineIndex() > line)
        m_source->rewind();
    const int32_t index = m_source->getLineIndex();
    if (index < line)
        m_source->skipLines(line - index);
    const uint8_t* pixels = m_source->getLineIndex() == line ? m_source->getLine(0) : nullptr;
    if (!pixels)
        throw scanEndedError(m_source->getLineIndex() + 1, line + 1);
    return pixels;
}

namespace {

// How far ahead of the columns being read the row loops ask for the source:
// the loads of a large source otherwise wait on memory (measured fastest
// between 2 and 8 KB).
constexpr int32_t prefetchDistance = 4096;

// The window's columns as the row loops read them.
struct Columns {
    const int32_t* leftOffsets;
    const int32_t* rightOffsets;
    const uint32_t* weights;
};

// Columns first to end of the row of a source line with N bytes per pixel:
// each byte of a column's left pixel times the left weight plus the byte of
// its right pixel times the right weight.
template <int N>
inline void interpolateColumns(Columns columns, size_t first, size_t end, const uint8_t* source, uint32_t* row)
{
    for (size_t j = first; j < end; ++j) {
        const int32_t left = columns.leftOffsets[j];
        const int32_t right = columns.rightOffsets[j];
        const uint32_t leftWeight = columns.weights[j] & 0xFFFF;
        const uint32_t rightWeight = columns.weights[j] >> 16;
        __builtin_prefetch(source + right + prefetchDistance);
        for (int k = 0; k < N; ++k)
            row[N * j + k] = source[left + k] * leftWeight + source[right + k] * rightWeight;
    }
}

KORVO_PIXEL_LOOP void interpolateColumns3(Columns columns, size_t first, size_t end, const uint8_t* source,
                                          uint32_t* row)
{
    interpolateColumns<3>(columns, first, end, source, row);
}

KORVO_PIXEL_LOOP void interpolateColumns4(Columns columns, size_t first, size_t end, const uint8_t* source,
                                          uint32_t* row)
{
    interpolateColumns<4>(columns, first, end, source, row);
}

#if defined(__SSE2__)
// Columns 0 to end of the row with the bytes weighted four at a time: the
// first four bytes of the left and right pixels interleaved in 16-bit
// lanes, each pair multiplied by the two weights and added (the weights fit
// 16 bits signed, the sums 32). With three bytes per pixel the fourth sum
// lands where the next column's sums start, or in the row's spare element.
template <int N>
inline void interpolateFourBytes(Columns columns, size_t end, const uint8_t* source, uint32_t* row)
{
    const __m128i zero = _mm_setzero_si128();
    for (size_t j = 0; j < end; ++j) {
        int32_t left;
        int32_t right;
        std::memcpy(&left, source + columns.leftOffsets[j], sizeof left);
        std::memcpy(&right, source + columns.rightOffsets[j], sizeof right);
        __builtin_prefetch(source + columns.rightOffsets[j] + prefetchDistance);
        const __m128i pairs =
            _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(left), _mm_cvtsi32_si128(right)), zero);
        const __m128i weights = _mm_set1_epi32(static_cast<int32_t>(columns.weights[j]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + N * j), _mm_madd_epi16(pairs, weights));
    }
}

KORVO_PIXEL_LOOP void interpolateFourBytes3(Columns columns, size_t end, const uint8_t* source, uint32_t* row)
{
    interpolateFourBytes<3>(columns, end, source, row);
}

KORVO_PIXEL_LOOP void interpolateFourBytes4(Columns columns, size_t end, const uint8_t* source, uint32_t* row)
{
    interpolateFourBytes<4>(columns, end, source, row);
}
#endif

// The bytes of a target line between two rows: (upper x upperWeight + lower
// x lowerWeight) >> 22, the two weights adding to 2048.
KORVO_PIXEL_LOOP void interpolateRows(const uint32_t* upper, const uint32_t* lower, uint32_t upperWeight,
                                      uint32_t lowerWeight, size_t count, uint8_t* out)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<uint8_t>((upper[i] * upperWeight + lower[i] * lowerWeight) >> (2 * weightBits));
}

// The bytes of a target line on the row alone: row x 2048 >> 22.
KORVO_PIXEL_LOOP void shiftRow(const uint32_t* row, size_t count, uint8_t* out)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<uint8_t>(row[i] >> weightBits);
}

}

void CScalingImageScan::interpolateAcross(int32_t line, std::vector<uint32_t>& row)
{
    const uint8_t* source = sourceLine(line);
    const Columns columns{m_leftOffsets.data(), m_rightOffsets.data(), m_weights.data()};
    const bool threeBytes = m_bytesPerPixel == 3;
    assert(threeBytes || m_bytesPerPixel == 4);
    size_t first = 0;
#if defined(__SSE2__)
    (threeBytes ? interpolateFourBytes3 : interpolateFourBytes4)(columns, m_fourByteColumns, source, row.data());
    first = m_fourByteColumns;
#endif
    (threeBytes ? interpolateColumns3 : interpolateColumns4)(columns, first, m_weights.size(), source, row.data());
}

// Across first, then down: every sum is exact in 32 bits (at most 255 x
// 2048 x 2048), so the order gives the same bytes as down first, while a
// source line is interpolated across once for all the target lines
// between it and the next.
void CScalingImageScan::computeLine()
{
    if (m_window.width < 1 || m_sourceWidth < 1 || m_sourceHeight < 1)
        return;
    const int32_t line = m_window.y + m_lineIndex;
    const double position = m_targetHeight == m_sourceHeight ? double(line)
        : m_targetHeight == 1                                ? 0.0
                              : double(line) / (m_targetHeight - 1) * (m_sourceHeight - 1);
    const int32_t upperIndex = static_cast<int32_t>(position);
    assert(upperIndex < m_sourceHeight);
    // Target lines go down: the last lower line may be this upper line.
    if (upperIndex == m_lowerRowLine) {
        std::swap(m_upperRow, m_lowerRow);
        std::swap(m_upperRowLine, m_lowerRowLine);
    }
    if (upperIndex != m_upperRowLine) {
        interpolateAcross(upperIndex, m_upperRow);
        m_upperRowLine = upperIndex;
    }
    const double fraction = position - upperIndex;
    // At most a thousandth below the upper line, the upper line alone: its
    // weight and that of the lower line add to 2048.
    if (fraction <= 0.001) {
        shiftRow(m_upperRow.data(), m_outputLine.size(), m_outputLine.data());
        return;
    }
    assert(upperIndex + 1 < m_sourceHeight);
    if (upperIndex + 1 != m_lowerRowLine) {
        interpolateAcross(upperIndex + 1, m_lowerRow);
        m_lowerRowLine = upperIndex + 1;
    }
    const auto lowerWeight = static_cast<uint32_t>(fraction * weightOne);
    interpolateRows(m_upperRow.data(), m_lowerRow.data(), weightOne - lowerWeight, lowerWeight, m_outputLine.size(),
                    m_outputLine.data());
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
