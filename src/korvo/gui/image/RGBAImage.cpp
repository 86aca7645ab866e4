/*
 * Stores an image as rows of packed pixels in a buffer that it owns or that the caller lends. The
 * constructors go through setUp, which fixes the format and sizes, and those that start from a
 * scan or another image then fill the rows with copyRows. The pixel operations reach their rows
 * through row(), so they work the same after flipVertical, which just changes where the first row
 * is and in which direction the rows run. m_opaque is kept beside the pixels and is set by fill,
 * setAlpha and updateOpaque.
 */
#include "korvo/gui/image/RGBAImage.h"

#include "ConversionErrors.h"
#include "ImageByteCounts.h"
#include "PixelBits.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/image/ImageConversionError.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/RGBAImageScan.h"

#include <algorithm>
#include <cstring>

namespace korvo::gui {

namespace {

constexpr const char* rgbaImageConstructor = "korvo::gui::CRGBAImage::CRGBAImage";

CSize scanSize(const IImageScan& scan)
{
    const CRect area = scan.getRect();
    return {area.width, area.height};
}

// Whether every pixel of the row has all bits of the mask set. The pixel
// size is a constant, so the loop has no branch and vectorises.
template <int32_t bytesPerPixel>
bool rowHasMaskBits(const uint8_t* pixels, int32_t width, uint32_t mask)
{
    // Starting from the mask keeps other bits out of the result. With mask 0xFF000000, one pixel
    // of alpha 0x80 leaves 0x80000000, which differs from the mask. A row without pixels passes.
    uint32_t common = mask;
    for (int32_t x = 0; x < width; ++x, pixels += bytesPerPixel)
        common &= pixelbits::readPixel(pixels, bytesPerPixel);
    return common == mask;
}

bool rowHasMaskBits(const uint8_t* pixels, int32_t width, int32_t bytesPerPixel, uint32_t mask)
{
    switch (bytesPerPixel) {
    case 1:
        return rowHasMaskBits<1>(pixels, width, mask);
    case 2:
        return rowHasMaskBits<2>(pixels, width, mask);
    case 3:
        return rowHasMaskBits<3>(pixels, width, mask);
    case 4:
        return rowHasMaskBits<4>(pixels, width, mask);
    // Takes the sizes without a loop of their own. Of pixels wider than 4 bytes, the lowest 4 are
    // tested.
    default:
        for (int32_t x = 0; x < width; ++x, pixels += bytesPerPixel) {
            if ((pixelbits::readPixel(pixels, bytesPerPixel) & mask) != mask)
                return false;
        }
        return true;
    }
}

String shortLinesText()
{
    return localize(String::fromLatin1Literal("korvo.gui.CRGBAImage.ScanLinesTooShort"),
                    String::fromLatin1Literal("the scan's lines are shorter than the image's rows"));
}

// An 8-bit colour value in a channel of the bit count: its top bits for up
// to 8 bits, stretched over a wider channel so that 255 stays full intensity.
uint32_t channelValue(uint32_t value, int32_t bits)
{
    if (bits <= 0)
        return 0;
    // In 5 bits, 200 becomes 200 >> 3 = 25. In 10 bits below, 128 becomes 128 * 1023 / 255 = 513;
    // that product is taken in 64 bits because a 32-bit channel would overflow it.
    if (bits <= 8)
        return value >> (8 - bits);
    return static_cast<uint32_t>(uint64_t{value} * pixelbits::channelMask(bits) / 255);
}

// The alpha of an opacity in a channel of the bit count, truncated; the
// opacity is taken as 0 to 1.
uint32_t alphaValue(int32_t bits, double opacity)
{
    // The comparison is also false for NaN, which thus becomes 0 and never reaches the integer
    // conversion. An opacity of 0.5 in 8 bits gives 127.5, cut to 127.
    const double clamped = opacity > 0.0 ? std::min(opacity, 1.0) : 0.0;
    return static_cast<uint32_t>(pixelbits::channelMask(bits) * clamped);
}

// Reverses a row of pixels of N bytes.
template <int N>
void reverseRow(uint8_t* row, int32_t width)
{
    uint8_t left[N];
    // The two ends walk towards each other and stop when they meet, so the middle pixel of an odd
    // width stays put. Width 0 starts with mirrored at -1 and does nothing.
    for (int32_t x = 0, mirrored = width - 1; x < mirrored; ++x, --mirrored) {
        uint8_t* a = row + int64_t{x} * N;
        uint8_t* b = row + int64_t{mirrored} * N;
        std::memcpy(left, a, N);
        std::memcpy(a, b, N);
        std::memcpy(b, left, N);
    }
}

void reverseRow(uint8_t* row, int32_t width, int32_t bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1:
        std::reverse(row, row + width);
        break;
    case 2:
        reverseRow<2>(row, width);
        break;
    case 3:
        reverseRow<3>(row, width);
        break;
    case 4:
        reverseRow<4>(row, width);
        break;
    // For pixel sizes without a fixed-size version, the byte ranges of both pixels are swapped
    // whole, which keeps the byte order within a pixel.
    default:
        for (int32_t x = 0, mirrored = width - 1; x < mirrored; ++x, --mirrored)
            std::swap_ranges(row + int64_t{x} * bytesPerPixel, row + int64_t{x + 1} * bytesPerPixel,
                             row + int64_t{mirrored} * bytesPerPixel);
        break;
    }
}

}

CRGBAImage::CRGBAImage(const IRGBAPixelFormat& format, CSize size)
{
    setUp(format, size, nullptr);
}

// The lent buffer must hold the full data size for this format and size and must outlive the
// image, which keeps a plain pointer and does not free it.
CRGBAImage::CRGBAImage(const IRGBAPixelFormat& format, CSize size, uint8_t* externalBuffer)
{
    setUp(format, size, externalBuffer);
}

CRGBAImage::CRGBAImage(const IRGBAPixelFormat& format, P<IImageScan> scan)
{
    // The size has to be read before the scan is moved into the converter.
    const CSize size = scanSize(*scan);
    P<IImageScan> converter = getImageScanConverterManager()->mustCreateConverter(std::move(scan), &format);
    setUp(format, size, nullptr);
    copyRows(*converter);
}

CRGBAImage::CRGBAImage(const IRGBAPixelFormat& format, IImage& image)
{
    // The other image supplies the scan already in the wanted format. If it cannot, the error
    // comes before any pixel buffer is allocated.
    P<IImageScan> scan = image.mustCreateScan(&format, nullptr, nullptr);
    setUp(format, image.getSize(), nullptr);
    copyRows(*scan);
}

CRGBAImage::~CRGBAImage() = default;

void CRGBAImage::setUp(const IRGBAPixelFormat& format, CSize size, uint8_t* externalBuffer)
{
    // The image works with its own copy of the format, so the caller's object need not live on.
    m_format = adopt(new CRGBAPixelFormat(format));
    m_bytesPerPixel = checkedBytesPerPixel(m_format->getBitsPerPixel(), rgbaImageConstructor);
    m_stride = checkedLineSize(m_bytesPerPixel, size.width, rgbaImageConstructor);
    m_dataSize = checkedDataSize(m_stride, size.height, rgbaImageConstructor);
    m_width = size.width;
    m_height = size.height;
    // An image without bytes keeps m_data null, even when a buffer was passed in; the pixel
    // operations test for that. Owned bytes are not initialised, so they have to be written before
    // they are read.
    if (m_dataSize > 0) {
        if (externalBuffer) {
            m_data = externalBuffer;
        } else {
            m_ownedData.reset(new uint8_t[static_cast<size_t>(m_dataSize)]);
            m_data = m_ownedData.get();
        }
    }
    m_firstRow = m_data;
}

// Expects a scan that is already in the image's format and copies it line by line from the top. It
// runs straight after setUp, before the rows can have been flipped.
void CRGBAImage::copyRows(IImageScan& scan)
{
    const int32_t rowBytes = m_width * m_bytesPerPixel;
    // One check before the loop protects the memcpy below from reading past the end of a scan
    // line.
    if (m_height > 0 && scan.getLineSize(0) < rowBytes)
        throw CImageConversionError(shortLinesText());
    for (int32_t y = 0; y < m_height; ++y) {
        if (!scan.nextLine())
            throw scanEndedError(y, m_height);
        if (rowBytes > 0)
            std::memcpy(row(y), scan.getLine(0), static_cast<size_t>(rowBytes));
    }
}

P<IPixelFormat> CRGBAImage::getPixelFormat() const
{
    return m_format;
}

P<IRGBAPixelFormat> CRGBAImage::getRGBAPixelFormat() const
{
    return m_format;
}

P<IImageScan> CRGBAImage::createScan(const IPixelFormat* format, const CRect* area,
                                     IImageScanConverterFactory* factory)
{
    P<IImageScan> scan = adopt<IImageScan>(new CRGBAImageScan(P<IRGBAImage>(this), area));
    // If the formats are equal, the plain scan is handed out without a converter. Otherwise a
    // factory given by the caller takes precedence over the shared manager, and null can come back
    // when no conversion is found.
    if (m_format->equals(format))
        return scan;
    if (factory)
        return factory->createConverter(std::move(scan), format);
    return getImageScanConverterManager()->createConverter(std::move(scan), format);
}

// Chooses the scan as createScan does, but uses the mustCreateConverter methods, so the shared
// manager reports a missing conversion as CImageConversionError.
P<IImageScan> CRGBAImage::mustCreateScan(const IPixelFormat* format, const CRect* area,
                                         IImageScanConverterFactory* factory)
{
    P<IImageScan> scan = adopt<IImageScan>(new CRGBAImageScan(P<IRGBAImage>(this), area));
    if (m_format->equals(format))
        return scan;
    if (factory)
        return factory->mustCreateConverter(std::move(scan), format);
    return getImageScanConverterManager()->mustCreateConverter(std::move(scan), format);
}

void CRGBAImage::setAttachment(IBase* attachment)
{
    m_attachment = attachment;
}

P<IBase> CRGBAImage::getAttachment() const
{
    return m_attachment;
}

template <class Body>
void CRGBAImage::forEachRow(Body body)
{
    // Without a buffer there are no rows to form addresses for, even if the height is above 0, as
    // in an image of width 0.
    if (!m_data)
        return;
    for (int32_t y = 0; y < m_height; ++y)
        body(row(y));
}

void CRGBAImage::fill(CColor color, double opacity)
{
    using namespace pixelbits;
    const CRGBAPixelFormat& format = *m_format;
    // One pixel value is put together from the four channels: with 5 red bits at shift 11, red 255
    // becomes 31 << 11 = 0xF800. A channel of 0 bits adds nothing.
    const uint32_t value = shiftLeft(channelValue(color.getRed(), format.getRedBits()), format.getRedShift())
        | shiftLeft(channelValue(color.getGreen(), format.getGreenBits()), format.getGreenShift())
        | shiftLeft(channelValue(color.getBlue(), format.getBlueBits()), format.getBlueShift())
        | shiftLeft(alphaValue(format.getAlphaBits(), opacity), format.getAlphaShift());
    m_opaque = opacity == 1.0;
    if (!m_data || m_width == 0)
        return;
    uint8_t* first = row(0);
    for (int32_t x = 0; x < m_width; ++x)
        writePixel(first + int64_t{x} * m_bytesPerPixel, m_bytesPerPixel, value);
    const size_t rowBytes = static_cast<size_t>(m_width) * static_cast<size_t>(m_bytesPerPixel);
    // The first row is written pixel by pixel and then serves as the pattern for the others. The
    // length comes from the width, as m_stride is negative in a flipped image.
    for (int32_t y = 1; y < m_height; ++y)
        std::memcpy(row(y), first, rowBytes);
}

void CRGBAImage::setAlpha(double opacity)
{
    using namespace pixelbits;
    const int32_t bits = m_format->getAlphaBits();
    const int32_t shift = m_format->getAlphaShift();
    const uint32_t mask = shiftLeft(channelMask(bits), shift);
    const uint32_t value = shiftLeft(alphaValue(bits, opacity), shift);
    m_opaque = opacity == 1.0;
    // The format stores no alpha, so the pixels have nothing to change.
    if (mask == 0)
        return;
    const int32_t byteCount = std::min(m_bytesPerPixel, 4);
    uint8_t keptBits[4];
    uint8_t alphaBits[4];
    for (int32_t i = 0; i < 4; ++i) {
        // Mask and value are split into bytes, lowest first, in the order pixels are stored. With
        // 8 alpha bits at shift 24 and opacity 0.5, keptBits is FF FF FF 00 and alphaBits 00 00 00
        // 7F, so the colour bytes pass unchanged and the fourth becomes 7F. Bytes past the fourth
        // are not touched.
        keptBits[i] = static_cast<uint8_t>(~(mask >> (8 * i)));
        alphaBits[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    forEachRow([&](uint8_t* pixels) {
        for (int32_t x = 0; x < m_width; ++x, pixels += m_bytesPerPixel) {
            for (int32_t i = 0; i < byteCount; ++i)
                pixels[i] = static_cast<uint8_t>((pixels[i] & keptBits[i]) | alphaBits[i]);
        }
    });
}

// Works out m_opaque from the pixels, for use after they were written by other means than fill or
// setAlpha. An image without an alpha channel or without pixels counts as opaque.
void CRGBAImage::updateOpaque()
{
    using namespace pixelbits;
    m_opaque = true;
    const uint32_t mask = shiftLeft(channelMask(m_format->getAlphaBits()), m_format->getAlphaShift());
    if (mask == 0)
        return;
    for (int32_t y = 0; y < m_height && m_data; ++y) {
        // One pixel short of full alpha settles the answer, so the remaining rows are not read.
        if (!rowHasMaskBits(row(y), m_width, m_bytesPerPixel, mask)) {
            m_opaque = false;
            return;
        }
    }
}

// Unlike flipVertical, this moves the pixels within the buffer.
void CRGBAImage::mirror()
{
    forEachRow([this](uint8_t* pixels) { reverseRow(pixels, m_width, m_bytesPerPixel); });
}

// Moves no pixels. With 3 rows and a stride of 40, the first row goes from offset 0 to 80 and the
// stride to -40; a second call finds row 2 at 80 - 80 = 0 and restores both.
void CRGBAImage::flipVertical()
{
    // This must come before the stride is negated, because row() still has to count in the old
    // direction. An empty image has no last row to move to.
    if (m_height > 0)
        m_firstRow = row(m_height - 1);
    m_stride = -m_stride;
}

// The new image's pixels are not set yet; fill or a writer of the buffer has to do that.
P<IRGBAImage> newRGBAImage(CSize size, const IRGBAPixelFormat& format)
{
    return adopt<IRGBAImage>(new CRGBAImage(format, size));
}

P<IRGBAImage> newRGBAImageFrom(IImage& image, const IRGBAPixelFormat& format)
{
    return adopt<IRGBAImage>(new CRGBAImage(format, image));
}

// Takes over the scan and reads it to the image's full height. A missing converter, lines that are
// too short or an early end of the scan surface as CImageConversionError.
P<IRGBAImage> createRGBAImageFromScan(P<IImageScan> scan, const IRGBAPixelFormat& format)
{
    return adopt<IRGBAImage>(new CRGBAImage(format, std::move(scan)));
}

}
