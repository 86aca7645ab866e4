#include "lumivex/mainwindow/picture/ScaledPicture.h"

#include "korvo/Referencable.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/image/ScalingImageScan.h"

#include <cstring>

namespace lvx {

namespace {

// Whether every pixel of the line (in the scaling format) has full alpha.
bool opaqueLine(const uint8_t* line, int32_t width)
{
    uint8_t alphas = 0xFF;
    for (int32_t x = 0; x < width; ++x)
        alphas &= line[int64_t{x} * 4 + 3];
    return alphas == 0xFF;
}

// Writes the scan's lines into the image (in the scaling format). An image
// flagged opaque is copied where others are blended: the same bytes when
// every alpha is full, so it is flagged so then too.
void copyScan(korvo::gui::IImageScan& scan, korvo::gui::IRGBAImage& image, bool opaque)
{
    const korvo::CSize size = image.getSize();
    const auto lineBytes = static_cast<size_t>(size.width) * 4;
    bool allOpaque = true;
    for (int32_t y = 0; y < size.height && scan.nextLine(); ++y) {
        uint8_t* row = image.getFirstRow() + int64_t{y} * image.getStride();
        std::memcpy(row, scan.getLine(0), lineBytes);
        allOpaque = allOpaque && (opaque || opaqueLine(row, size.width));
    }
    image.setOpaque(opaque || allOpaque);
}

// Whether nobody but the holder of `image` holds it.
bool heldOnlyOnce(const korvo::gui::IRGBAImage& image)
{
    const auto* counted = dynamic_cast<const korvo::CReferencable*>(&image);
    return counted && counted->getReferenceCount() == 1;
}

}

const korvo::P<korvo::gui::CRGBAPixelFormat>& scalingFormat()
{
    static const korvo::P<korvo::gui::CRGBAPixelFormat> format =
        korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    return format;
}

korvo::P<korvo::gui::IRGBAImage> imageOfScan(korvo::gui::IImageScan& scan, korvo::CSize size, bool opaque)
{
    const korvo::P<korvo::gui::IRGBAImage> image = korvo::gui::newRGBAImage(size, *scalingFormat());
    copyScan(scan, *image, opaque);
    return image;
}

korvo::gui::IImage& CScaledPicture::of(korvo::gui::IImage& picture, korvo::CSize size)
{
    return partOf(picture, size, {0, 0, size.width, size.height});
}

korvo::gui::IImage& CScaledPicture::partOf(korvo::gui::IImage& picture, korvo::CSize size, const korvo::CRect& part)
{
    if (m_scaled && m_picture.get() == &picture && m_size == size && m_part == part)
        return *m_scaled;
    const korvo::P<korvo::gui::IImageScan> scan =
        korvo::gui::createScalingScan(picture.mustCreateScan(scalingFormat().get(), nullptr, nullptr), size, part);
    // The kept image of the part's size is written again where nobody else
    // holds it: no new memory to fault in at every scroll or zoom step.
    if (m_scaled && m_scaled->getSize() == korvo::CSize{part.width, part.height} && heldOnlyOnce(*m_scaled))
        copyScan(*scan, *m_scaled, picture.isOpaque());
    else
        m_scaled = imageOfScan(*scan, {part.width, part.height}, picture.isOpaque());
    m_picture = &picture;
    m_size = size;
    m_part = part;
    return *m_scaled;
}

korvo::gui::IImage& CScaledPicture::partHolding(korvo::gui::IImage& picture, korvo::CSize size,
                                                const korvo::CRect& part, korvo::CPoint& origin)
{
    korvo::CRect common;
    korvo::CRect::intersect(common, m_part, part);
    if (!(m_scaled && m_picture.get() == &picture && m_size == size && common == part))
        partOf(picture, size, part);
    origin = {m_part.x, m_part.y};
    return *m_scaled;
}

void CScaledPicture::forget()
{
    m_picture = nullptr;
    m_scaled = nullptr;
}

}
