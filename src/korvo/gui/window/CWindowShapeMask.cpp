/*
 * Turns the alpha channel of an image into a mask with one byte per pixel, 1 where alpha reaches a
 * threshold and 0 elsewhere. The constructor builds the first mask, and setWindowSize builds
 * another when the mask follows the window and the size has changed. Each build scales the image
 * if needed, scans its alpha line by line, and then replaces bits and size together. Callers read
 * the two as a pair and must fetch them again after a rebuild.
 */
#include "korvo/gui/window/CWindowShapeMask.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/image/ImageDraw.h"
#include "korvo/gui/image/ImageScan.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/window/WindowSystemTable.h"

#include <algorithm>

namespace korvo::gui {

namespace {

// 8 bits per pixel, all of them alpha.
const CRGBAPixelFormat& alphaFormat()
{
    // Built on the first call and shared by later ones; as a static it outlives the scans that
    // receive its address.
    static const CRGBAPixelFormat format(8, 0, 0, 0, 0, 0, 0, 8, 0);
    return format;
}

}

// The threshold is scaled to 0..255 and cut to a whole number: 0.5 gives 127, so alpha 127 counts
// as inside and 126 does not. A threshold of 0 lets every pixel in.
CWindowShapeMask::CWindowShapeMask(IImage* image, double alphaThreshold, bool adaptToWindowSize,
                                   const SInsets& scaleMargins)
    : m_image(image)
    , m_threshold(static_cast<int32_t>(alphaThreshold * 255))
    , m_adaptToWindowSize(adaptToWindowSize)
    , m_scaleMargins(scaleMargins)
    , m_windowSize(image ? image->getSize() : CSize{})
    , m_mask(1, 0)
{
    build();
}

bool CWindowShapeMask::setWindowSize(int32_t width, int32_t height)
{
    // False means that the mask is unchanged and pointers from getMaskBits still hold; after true
    // they must be fetched again.
    if (!m_adaptToWindowSize || (m_windowSize.width == width && m_windowSize.height == height))
        return false;
    m_windowSize = {width, height};
    build();
    return true;
}

CSize CWindowShapeMask::getMaskSize() const
{
    return m_maskSize;
}

const uint8_t* CWindowShapeMask::getMaskBits() const
{
    return m_mask.data();
}

void CWindowShapeMask::build()
{
    // Without an image the mask stays 0 x 0 with its single byte.
    if (!m_image)
        return;
    const CSize size = m_adaptToWindowSize ? m_windowSize : m_image->getSize();
    if (size.width < 1 || size.height < 1) {
        m_maskSize = size;
        // One byte remains even for an empty size, so getMaskBits has something to point to.
        m_mask.assign(1, 0);
        return;
    }
    const P<IImage> source = scaledSource(size);
    const P<IImageScan> scan = source->mustCreateScan(&alphaFormat(), nullptr, nullptr);
    // Both factors are widened before the multiplication, so a large mask does not overflow 32-bit
    // arithmetic. Rows follow each other without padding: 3 x 2 pixels take 6 bytes.
    std::vector<uint8_t> mask(static_cast<size_t>(size.width) * static_cast<size_t>(size.height), 0);
    auto out = mask.begin();
    while (scan->nextLine()) {
        const uint8_t* const line = scan->getLine(0);
        out = std::transform(line, line + size.width, out,
                             [&](uint8_t alpha) { return alpha >= m_threshold ? uint8_t{1} : uint8_t{0}; });
    }
    // Stored only after the scan is complete, so an exception on the way leaves the old bits with
    // their old size.
    m_mask = std::move(mask);
    m_maskSize = size;
}

P<IImage> CWindowShapeMask::scaledSource(CSize size)
{
    // An image that already fits is used as it is, which needs no window system; only scaling
    // does, and it throws without one.
    const CSize imageSize = m_image->getSize();
    if (imageSize.width == size.width && imageSize.height == size.height)
        return m_image;
    if (!defaultWindowSystem)
        throw CNoSuchObjectError(
            localize(String::fromLatin1Literal("korvo.gui.CWindow.noWindowSystem"),
                     String::fromLatin1Literal("No window system is available for this window.")));
    const P<IImageDraw> draw = defaultWindowSystem->createImageDraw(size);
    CImagePainter().paintBordered(*draw, {0, 0, size.width, size.height}, *m_image, m_scaleMargins);
    return draw->getImage();
}

}
