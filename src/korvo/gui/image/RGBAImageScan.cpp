/*
 * Hands out the rows of a rectangular area of an RGBA image as pointers straight into the image's
 * own pixels, without copying. The constructor checks the area and works out where it starts;
 * nextLine and skipLines then only move a line index, from which getLine computes the address.
 * While that index is below 0, getLine returns null.
 */
#include "korvo/gui/image/RGBAImageScan.h"

#include "ScanPlane.h"

#include "korvo/Errors.h"

#include <algorithm>

namespace korvo::gui {

namespace {

bool liesInside(const CRect& area, const CSize& size)
{
    // The sums are taken in 64 bits: x = 2147483647 with width 1 would overflow 32 bits and could
    // pass as inside.
    return area.x >= 0 && area.y >= 0 && area.width >= 0 && area.height >= 0
        && int64_t{area.x} + area.width <= size.width && int64_t{area.y} + area.height <= size.height;
}

}

CRGBAImageScan::CRGBAImageScan(P<IRGBAImage> image, const CRect* area)
    : m_image(std::move(image))
    , m_format(m_image->getRGBAPixelFormat())
    , m_firstRow(m_image->getFirstRow())
    , m_bytesPerPixel(bytesPerPixel(m_format->getBitsPerPixel()))
    , m_stride(m_image->getStride())
{
    const CSize size = m_image->getSize();
    m_area = area ? *area : CRect{0, 0, size.width, size.height};
    if (!liesInside(m_area, size))
        throw CInvalidArgError(String("scan area outside the image"),
                               String("korvo::gui::CRGBAImageScan::CRGBAImageScan"));
    m_areaOffset = int64_t{m_area.x} * m_bytesPerPixel + int64_t{m_area.y} * m_stride;
    // Inside the image, so no larger than the image's rows.
    m_lineSize = m_area.width * m_bytesPerPixel;
}

P<IPixelFormat> CRGBAImageScan::getPixelFormat() const
{
    return m_format;
}

const uint8_t* CRGBAImageScan::getLine(int32_t plane)
{
    checkScanPlane(plane);
    if (m_lineIndex < 0)
        return nullptr;
    return m_firstRow + m_areaOffset + int64_t{m_lineIndex} * m_stride;
}

int32_t CRGBAImageScan::getLineSize(int32_t plane) const
{
    checkScanPlane(plane);
    return m_lineSize;
}

bool CRGBAImageScan::nextLine()
{
    if (m_lineIndex + 1 >= m_area.height)
        return false;
    ++m_lineIndex;
    return true;
}

int32_t CRGBAImageScan::skipLines(int32_t count)
{
    // At most the lines left are skipped: with height 10 and index 3, a count of 20 moves 6, and a
    // negative count moves none.
    const int32_t moved = std::clamp(count, 0, m_area.height - 1 - m_lineIndex);
    m_lineIndex += moved;
    return moved;
}

}
