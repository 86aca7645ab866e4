#include "lumivex/image/formats/JpegCodec.h"

#include "korvo/gui/image/PictureLimits.h"
#include "lumivex/image/PictureImage.h"
#include "lumivex/image/formats/JpegCoefficientTurn.h"
#include "lumivex/image/formats/JpegDecoder.h"
#include "lumivex/image/formats/JpegPictureScreen.h"
#include "lumivex/image/formats/ToolsLog.h"
#include "lumivex/image/formats/TurboJpegHandle.h"

#include "korvo/Cast.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <cstdlib>
#include <new>
#include <turbojpeg.h>

namespace lvx {

using korvo::P;
using korvo::String;
using namespace korvo::gui;

namespace {

// Blue, green, red in bytes 0 to 2 of four: the working layout, whatever
// its alpha.
bool hasWorkingLayout(const IRGBAPixelFormat& format)
{
    return format.getBitsPerPixel() == 32 && format.getRedBits() == 8 && format.getRedShift() == 16
        && format.getGreenBits() == 8 && format.getGreenShift() == 8 && format.getBlueBits() == 8
        && format.getBlueShift() == 0;
}

// Red, green and blue alike in every pixel of the rows.
bool isGrey(const uint8_t* lowest, int32_t width, int32_t height, int32_t rowBytes)
{
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* pixel = lowest + int64_t{y} * rowBytes;
        for (int32_t x = 0; x < width; ++x, pixel += 4) {
            if (pixel[0] != pixel[1] || pixel[1] != pixel[2])
                return false;
        }
    }
    return true;
}

}

void CJpegBytes::SHeapFree::operator()(uint8_t* bytes) const
{
    std::free(bytes);
}

CJpegBytes::CJpegBytes(unsigned char* data, unsigned long size) : m_heapBytes(data), m_size(size)
{
}

CJpegBytes::CJpegBytes(ULargeBuffer buffer, unsigned long size) : m_largeBytes(std::move(buffer)), m_size(size)
{
}

P<IImage> decodeJpeg(std::span<const uint8_t> bytes, const String& path, bool* damaged)
{
    if (damaged)
        *damaged = false;
    CJpegDecoder decoder(bytes);
    if (!decoder.readHeader())
        return nullptr;
    if (decoder.isCmyk()) {
        logCmykPicture(path);
        return nullptr;
    }
    const korvo::CSize size = decoder.pictureSize();
    if (size.width < 1 || size.width > korvo::gui::maxPictureSide || size.height < 1
        || size.height > korvo::gui::maxPictureSide) {
        logInsaneSize(path, size.width, size.height);
        return nullptr;
    }
    if (!jpegFileCanFillPicture(bytes))
        return nullptr;
    // libjpeg writes every X byte as 0xFF.
    const P<IRGBAImage> image =
        newPictureImageForSetPadding(size, *newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 24));
    if (!decoder.decodeRows(image->getFirstRow(), size, image->getStride(), 8))
        return nullptr;
    if (damaged)
        *damaged = decoder.isDamaged();
    image->setOpaque(true);
    return image;
}

CJpegBytes encodeJpeg(IImage& image, int32_t quality)
{
    P<IRGBAImage> source(korvo::cast<IRGBAImage>(&image));
    if (!source || !hasWorkingLayout(*source->getRGBAPixelFormat()))
        source = newRGBAImageFrom(image, *newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24));
    const korvo::CSize size = source->getSize();
    // Rows that run upwards in memory are handed over from the lowest.
    const int32_t stride = source->getStride();
    const uint8_t* lowest =
        stride >= 0 ? source->getFirstRow() : source->getFirstRow() + int64_t{stride} * (size.height - 1);
    const int flags = stride >= 0 ? 0 : TJFLAG_BOTTOMUP;
    const int32_t rowBytes = stride >= 0 ? stride : -stride;
    const int subsampling = isGrey(lowest, size.width, size.height, rowBytes) ? TJSAMP_GRAY : TJSAMP_420;
    // Room for the largest result up front: growing the buffer while
    // encoding would copy it and touch fresh memory each time.
    const unsigned long capacity = tjBufSize(size.width, size.height, subsampling);
    if (capacity == static_cast<unsigned long>(-1))
        return {};
    ULargeBuffer buffer;
    try {
        buffer = allocateLargeBuffer(capacity);
    } catch (const std::bad_alloc&) {
        return {};
    }
    CTurboJpeg encoder(tjInitCompress());
    unsigned char* data = buffer.get();
    unsigned long dataSize = capacity;
    if (!encoder.get()
        || tjCompress2(encoder.get(), lowest, size.width, rowBytes, size.height, TJPF_BGRX, &data, &dataSize,
                       subsampling, quality, flags | TJFLAG_NOREALLOC)
            != 0)
        return {};
    return {std::move(buffer), dataSize};
}

CJpegBytes turnJpeg(std::span<const uint8_t> bytes, EQuarterTurn turn)
{
    // The turn reads every block of the picture before it writes one.
    if (!jpegFileCanFillPicture(bytes, EJpegReading::coefficients))
        return {};
    CJpegDecoder source(bytes);
    source.keepMarkers();
    if (!source.readHeader())
        return {};
    CJpegBytes turned;
    const bool read =
        source.readCoefficients([&](jpeg_decompress_struct& decompress, jvirt_barray_control** blocks) {
            if (source.isDamaged())
                return false;
            turned = writeTurnedCoefficients(decompress, blocks, turn);
            return true;
        });
    if (!read || source.isDamaged())
        return {};
    return turned;
}

}
