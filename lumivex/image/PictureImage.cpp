#include "lumivex/image/PictureImage.h"

#include "lumivex/image/LargeBuffer.h"

#include "korvo/Cast.h"
#include "korvo/gui/image/ImageConversionError.h"

#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

namespace lvx {

using korvo::P;
using korvo::gui::CRGBAImage;
using korvo::gui::IImage;
using korvo::gui::IImageScan;
using korvo::gui::IRGBAImage;
using korvo::gui::IRGBAPixelFormat;

namespace {

// Smaller buffers come from the image itself.
constexpr int64_t smallestLargeBuffer = int64_t{8} << 20;

std::atomic<int64_t>& pictureBytesLimit()
{
    static std::atomic<int64_t> limit{std::numeric_limits<int64_t>::max()};
    return limit;
}

// Null when the image should make its own buffer (small, or a size it
// refuses anyway).
ULargeBuffer allocatePixels(korvo::CSize size, const IRGBAPixelFormat& format)
{
    const int64_t bytes = int64_t{size.width} * size.height * (format.getBitsPerPixel() / 8);
    if (bytes > pictureBytesLimit().load())
        throw std::bad_alloc();
    if (size.width <= 0 || size.height <= 0 || format.getBitsPerPixel() % 8 != 0 || bytes < smallestLargeBuffer
        || bytes > std::numeric_limits<int32_t>::max())
        return nullptr;
    return allocateLargeBuffer(static_cast<size_t>(bytes));
}

// The channel's bits in a 32-bit pixel; nullopt when the channel reaches
// outside the pixel or is wider than the scan converters read.
std::optional<uint32_t> channelMask(int32_t bits, int32_t shift)
{
    if (bits == 0)
        return 0;
    if (bits < 0 || bits > 16 || shift < 0 || shift + bits > 32)
        return std::nullopt;
    return ((uint32_t{1} << bits) - 1) << shift;
}

// A 32-bit pixel's copy: its colour bits, and the alpha bits all set.
struct SOpaqueAlphaCopy {
    uint32_t colourBits;
    uint32_t alphaBits;
};

// Both formats 32 bits a pixel with the same colour channels, the source
// without alpha and the target with some: the copy the scan converters
// make of such pixels. Nullopt for every other pair.
std::optional<SOpaqueAlphaCopy> opaqueAlphaCopyOf(const IRGBAPixelFormat& source, const IRGBAPixelFormat& target)
{
    if (source.getBitsPerPixel() != 32 || target.getBitsPerPixel() != 32 || source.getAlphaBits() != 0
        || target.getAlphaBits() == 0)
        return std::nullopt;
    uint32_t colourBits = 0;
    for (int32_t channel = 0; channel < korvo::gui::channelAlpha; ++channel) {
        const std::optional<uint32_t> sourceMask =
            channelMask(source.getChannelBits(channel), source.getChannelShift(channel));
        const std::optional<uint32_t> targetMask =
            channelMask(target.getChannelBits(channel), target.getChannelShift(channel));
        if (!sourceMask || !targetMask || *sourceMask != *targetMask
            || source.getChannelBits(channel) != target.getChannelBits(channel))
            return std::nullopt;
        colourBits |= *sourceMask;
    }
    const std::optional<uint32_t> alphaBits = channelMask(target.getAlphaBits(), target.getAlphaShift());
    if (!alphaBits)
        return std::nullopt;
    return SOpaqueAlphaCopy{colourBits, *alphaBits};
}

void copyWithOpaqueAlpha(const IRGBAImage& source, IRGBAImage& target, const SOpaqueAlphaCopy& copy)
{
    const korvo::CSize size = target.getSize();
    const uint8_t* sourceRow = source.getFirstRow();
    uint8_t* targetRow = target.getFirstRow();
    for (int32_t y = 0; y < size.height; ++y, sourceRow += source.getStride(), targetRow += target.getStride()) {
        for (int32_t x = 0; x < size.width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, sourceRow + int64_t{x} * 4, 4);
            pixel = (pixel & copy.colourBits) | copy.alphaBits;
            std::memcpy(targetRow + int64_t{x} * 4, &pixel, 4);
        }
    }
}

// Every pixel already holds the copy's alpha bits.
bool holdsAlphaBits(const IRGBAImage& image, uint32_t alphaBits)
{
    const korvo::CSize size = image.getSize();
    const uint8_t* row = image.getFirstRow();
    for (int32_t y = 0; y < size.height; ++y, row += image.getStride()) {
        // A whole row at a time, which the compiler vectorises.
        uint32_t common = alphaBits;
        for (int32_t x = 0; x < size.width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, row + int64_t{x} * 4, 4);
            common &= pixel;
        }
        if (common != alphaBits)
            return false;
    }
    return true;
}

// A base before the view, so that the viewed image outlives it.
class CViewedImageOwner {
protected:
    explicit CViewedImageOwner(P<IRGBAImage> image) : m_viewed(std::move(image)) {}

    P<IRGBAImage> m_viewed;
};

class CPictureView final : private CViewedImageOwner, public CRGBAImage {
public:
    CPictureView(P<IRGBAImage> image, const IRGBAPixelFormat& format)
        : CViewedImageOwner(std::move(image))
        , CRGBAImage(format, m_viewed->getSize(), m_viewed->getFirstRow())
    {
    }
};

// A base before the image, so that the buffer outlives it.
class CPixelBufferOwner {
protected:
    explicit CPixelBufferOwner(ULargeBuffer buffer) : m_buffer(std::move(buffer)) {}

    ULargeBuffer m_buffer;
};

class CPictureImage final : private CPixelBufferOwner, public CRGBAImage {
public:
    CPictureImage(const IRGBAPixelFormat& format, korvo::CSize size, bool paddingSet)
        : CPixelBufferOwner(allocatePixels(size, format))
        , CRGBAImage(format, size, m_buffer.get())
        , m_paddingSet(paddingSet)
    {
    }

    bool isPaddingSet() const { return m_paddingSet; }

private:
    const bool m_paddingSet;
};

// Every pixel holds the copy's alpha bits, as promised by the image that
// made them or as read.
bool holdsAlphaBitsOrPromises(const IRGBAImage& image, const SOpaqueAlphaCopy& copy)
{
    const auto* picture = dynamic_cast<const CPictureImage*>(&image);
    if (picture && picture->isPaddingSet() && (copy.alphaBits & copy.colourBits) == 0)
        return true;
    return holdsAlphaBits(image, copy.alphaBits);
}

}

void limitPictureBytes(int64_t bytes)
{
    pictureBytesLimit().store(bytes);
}

P<IRGBAImage> newPictureImage(korvo::CSize size, const IRGBAPixelFormat& format)
{
    return korvo::adopt<IRGBAImage>(new CPictureImage(format, size, false));
}

P<IRGBAImage> newPictureImageForSetPadding(korvo::CSize size, const IRGBAPixelFormat& format)
{
    return korvo::adopt<IRGBAImage>(new CPictureImage(format, size, true));
}

P<IRGBAImage> viewInFormat(IImage& image, const IRGBAPixelFormat& format)
{
    auto* rgbaImage = korvo::cast<IRGBAImage>(&image);
    if (!rgbaImage)
        return nullptr;
    const korvo::CSize size = rgbaImage->getSize();
    if (size.width <= 0 || size.height <= 0 || rgbaImage->getStride() != size.width * 4)
        return nullptr;
    const std::optional<SOpaqueAlphaCopy> alphaCopy = opaqueAlphaCopyOf(*rgbaImage->getRGBAPixelFormat(), format);
    if (!alphaCopy || !holdsAlphaBitsOrPromises(*rgbaImage, *alphaCopy))
        return nullptr;
    return korvo::adopt<IRGBAImage>(new CPictureView(P<IRGBAImage>(rgbaImage), format));
}

P<IRGBAImage> viewWithOtherAlpha(IRGBAImage& image, const IRGBAPixelFormat& format)
{
    assert(image.getRGBAPixelFormat()->getBitsPerPixel() == format.getBitsPerPixel());
    return korvo::adopt<IRGBAImage>(new CPictureView(P<IRGBAImage>(&image), format));
}

P<IRGBAImage> newPictureImageFrom(IImage& image, const IRGBAPixelFormat& format)
{
    // Made first in every case: a pair of formats without a converter is
    // refused alike on both roads.
    const P<IImageScan> scan = image.mustCreateScan(&format, nullptr, nullptr);
    const P<IRGBAImage> copy = newPictureImage(image.getSize(), format);
    // The commonest conversion, a loaded picture into the working format,
    // without a converter's line buffer and per-channel tables.
    if (const auto* rgbaImage = korvo::cast<IRGBAImage>(&image)) {
        if (const std::optional<SOpaqueAlphaCopy> alphaCopy =
                opaqueAlphaCopyOf(*rgbaImage->getRGBAPixelFormat(), format)) {
            copyWithOpaqueAlpha(*rgbaImage, *copy, *alphaCopy);
            return copy;
        }
    }
    const korvo::CSize size = copy->getSize();
    // A new image's rows are packed and run downwards.
    const auto rowBytes = static_cast<size_t>(copy->getStride());
    if (size.height > 0 && static_cast<size_t>(scan->getLineSize(0)) < rowBytes)
        throw korvo::gui::CImageConversionError(korvo::String("the scan's lines are shorter than the image's rows"));
    uint8_t* row = copy->getFirstRow();
    for (int32_t y = 0; y < size.height; ++y, row += copy->getStride()) {
        if (!scan->nextLine())
            throw korvo::gui::CImageConversionError(korvo::String("the scan ended before the image's last row"));
        if (rowBytes > 0)
            std::memcpy(row, scan->getLine(0), rowBytes);
    }
    return copy;
}

}
