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

constexpr const char* constructorName = "korvo::gui::CScalingImageScan::CScalingImageScan";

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
    : m_source(std::move(source))
    , m_targetWidth(targetSize.width)
    , m_targetHeight(targetSize.height)
{
    if (m_targetWidth < 0 || m_targetHeight < 0)
        throw CInvalidArgError(String("target size below 0"), String(constructorName));
    const CRect sourceArea = m_source->getRect();
    m_sourceWidth = sourceArea.width;
    m_sourceHeight = sourceArea.height;
    m_scaling = m_targetWidth != m_sourceWidth || m_targetHeight != m_sourceHeight;
    if (!m_scaling)
        return;

    m_format = m_source->getPixelFormat();
    const IRGBAPixelFormat* rgba = asRGBAPixelFormat(m_format.get());
    if (!rgba || !readsUnconverted(*rgba)) {
        m_format = convertedFormat(!rgba || rgba->getAlphaBits() > 0);
        m_source = getImageScanConverterManager()->mustCreateConverter(std::move(m_source), m_format.get());
    }
    m_bytesPerPixel = bytesPerPixel(asRGBAPixelFormat(m_format.get())->getBitsPerPixel());
    m_outputLine.resize(static_cast<size_t>(checkedLineSize(m_bytesPerPixel, m_targetWidth, constructorName)));
    m_upperLine.resize(static_cast<size_t>(checkedLineSize(m_bytesPerPixel, m_sourceWidth, constructorName)));
    if (m_source->getLineSize(0) < static_cast<int64_t>(m_upperLine.size()))
        throw CInvalidArgError(String("source lines shorter than the source's area"), String(constructorName));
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
    if (m_lineIndex + 1 >= m_targetHeight)
        return false;
    ++m_lineIndex;
    m_lineReady = false;
    return true;
}

int32_t CScalingImageScan::skipLines(int32_t count)
{
    if (!m_scaling)
        return m_source->skipLines(count);
    const int32_t moved = std::clamp(count, 0, m_targetHeight - 1 - m_lineIndex);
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
    m_cachedSourceIndex = -1;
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

void CScalingImageScan::computeLine()
{
    if (m_targetWidth < 1 || m_targetHeight < 1 || m_sourceWidth < 1 || m_sourceHeight < 1)
        return;
    const double position =
        m_targetHeight == 1 ? 0.0 : double(m_lineIndex) / (m_targetHeight - 1) * (m_sourceHeight - 1);
    const int32_t upperIndex = static_cast<int32_t>(position);
    assert(upperIndex < m_sourceHeight);
    if (upperIndex != m_cachedSourceIndex) {
        std::memcpy(m_upperLine.data(), sourceLine(upperIndex), m_upperLine.size());
        m_cachedSourceIndex = upperIndex;
    }
    const double fraction = position - upperIndex;
    const uint8_t* lower = m_upperLine.data();
    if (fraction > 0.001) {
        assert(upperIndex + 1 < m_sourceHeight);
        lower = sourceLine(upperIndex + 1);
    }
    const auto lowerWeight = static_cast<uint32_t>(fraction * weightOne);
    if (m_bytesPerPixel == 3) {
        interpolateLine<3>(m_upperLine.data(), lower, weightOne - lowerWeight, lowerWeight);
    } else {
        assert(m_bytesPerPixel == 4);
        interpolateLine<4>(m_upperLine.data(), lower, weightOne - lowerWeight, lowerWeight);
    }
}

template <int N>
void CScalingImageScan::interpolateLine(const uint8_t* upper, const uint8_t* lower, uint32_t upperWeight,
                                        uint32_t lowerWeight)
{
    uint8_t* out = m_outputLine.data();
    const auto vertical = [&](const uint8_t* u, const uint8_t* l, int k) {
        return u[k] * upperWeight + l[k] * lowerWeight;
    };
    if (m_sourceWidth == 1) {
        uint8_t pixel[N];
        for (int k = 0; k < N; ++k)
            pixel[k] = static_cast<uint8_t>(vertical(upper, lower, k) >> weightBits);
        for (int32_t x = 0; x < m_targetWidth; ++x, out += N)
            std::memcpy(out, pixel, N);
        return;
    }

    const uint64_t step =
        m_targetWidth > 1 ? (uint64_t(m_sourceWidth - 1) << positionBits) / uint64_t(m_targetWidth - 1) : 0;
    uint64_t fractionPosition = 0;
    uint32_t rightWeight = 0;
    uint32_t leftWeight = weightOne;
    const uint8_t* u = upper;
    const uint8_t* l = lower;
    for (int32_t x = 0; x < m_targetWidth - 1; ++x, out += N) {
        for (int k = 0; k < N; ++k)
            out[k] = static_cast<uint8_t>((vertical(u, l, k) * leftWeight + vertical(u + N, l + N, k) * rightWeight)
                                          >> (2 * weightBits));
        fractionPosition += step;
        if (fractionPosition > positionFraction) {
            const uint64_t pixels = fractionPosition >> positionBits;
            u += pixels * N;
            l += pixels * N;
            fractionPosition &= positionFraction;
        }
        rightWeight = static_cast<uint32_t>(fractionPosition >> (positionBits - weightBits));
        leftWeight = weightOne - rightWeight;
    }
    const int64_t lastPixel = int64_t{m_sourceWidth - 1} * N;
    for (int k = 0; k < N; ++k)
        out[k] = static_cast<uint8_t>(
            (vertical(u, l, k) * leftWeight + vertical(upper + lastPixel, lower + lastPixel, k) * rightWeight)
            >> (2 * weightBits));
}

P<IImageScan> createScalingScan(P<IImageScan> source, CSize targetSize)
{
    return adopt<IImageScan>(new CScalingImageScan(std::move(source), targetSize));
}

}
