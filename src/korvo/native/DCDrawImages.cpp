// Images on a DC: only the part inside the clip is read and written. Opaque
// images at full opacity go row by row to SetDIBitsToDevice; the rest is
// premultiplied into a DIB for AlphaBlend, or without AlphaBlend blended
// over a copy of the destination.
#include "korvo/native/DCDrawBase.h"

#include "GdiObjectError.h"
#include "TopDownDib.h"

#include "korvo/Cast.h"
#include "korvo/gui/Image.h"
#include "korvo/gui/OpacityFactorTable.h"
#include "korvo/gui/RGBAPixelFormat.h"
#include "korvo/gui/ScalingImageScan.h"
#include "korvo/gui/ScanLineBlending.h"

#include <array>

namespace korvo::gui::win32 {

namespace {

// A memory DC with a top-down 32-bit DIB section of its own, for one
// transfer; both go when it goes.
class TransferBitmap {
public:
    TransferBitmap(HDC compatible, int32_t width, int32_t height)
    {
        m_dc = CreateCompatibleDC(compatible);
        if (!m_dc)
            throw gdiObjectError("Memory Device Context");
        const BITMAPINFO info = topDownDibInfo(width, height);
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The destructor does not run when the constructor throws, so the DC made above is deleted
        // by hand.
        if (!m_bitmap) {
            DeleteDC(m_dc);
            throw gdiObjectError("DIBSection");
        }
        m_bits = static_cast<uint8_t*>(bits);
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    // The old bitmap is selected back first, because GDI does not delete a bitmap properly while
    // it is selected into a DC.
    ~TransferBitmap()
    {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would delete the same GDI handles a second time.
    TransferBitmap(const TransferBitmap&) = delete;
    TransferBitmap& operator=(const TransferBitmap&) = delete;

    HDC dc() const { return m_dc; }
    // The memory belongs to the DIB section, so the pointer is valid only while this object lives.
    uint8_t* bits() const { return m_bits; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
    uint8_t* m_bits;
};

// Whether the image's rows are DIB rows already: 32 bits, blue, green, red
// in bytes 0 to 2, rows top-down.
bool hasDibRows(const IRGBAImage& image)
{
    // Alpha is not checked: drawImage asks only for opaque images, and GDI ignores the fourth byte
    // of such rows. A stride of zero or less is refused because the rows must follow each other
    // downwards in memory.
    const P<IRGBAPixelFormat> format = image.getRGBAPixelFormat();
    return format->getBitsPerPixel() == 32 && format->getRedBits() == 8 && format->getRedShift() == 16
        && format->getGreenBits() == 8 && format->getGreenShift() == 8 && format->getBlueBits() == 8
        && format->getBlueShift() == 0 && image.getStride() > 0 && image.getFirstRow();
}

}

// Moves the clip into the destination's coordinates by subtracting the origin, then intersects.
// With the clip at x 100, the origin at 30 and a destination covering 50 to 90, the clip starts at
// 70 and the visible part covers 70 to 90. Callers treat a width or height of zero or less as
// nothing to draw.
CRect CDCDrawBase::visiblePart(const CRect& destination) const
{
    const CRect clip{m_clipRect.x - m_origin.x, m_clipRect.y - m_origin.y, m_clipRect.width, m_clipRect.height};
    if (clip.width <= 0 || clip.height <= 0 || destination.width <= 0 || destination.height <= 0)
        return CRect{};
    CRect visible;
    CRect::intersect(visible, destination, clip);
    return visible;
}

// Draws unscaled with the source part's top left corner at topLeft. A null source means the whole
// image.
void CDCDrawBase::drawImage(CPoint topLeft, IImage* image, const CRect* source)
{
    if (m_alpha == 0 || !image)
        return;
    const CSize size = image->getSize();
    const CRect whole{0, 0, size.width, size.height};
    const CRect part = source ? *source : whole;
    const CRect visible = visiblePart(CRect{topLeft.x, topLeft.y, part.width, part.height});
    if (visible.width <= 0 || visible.height <= 0)
        return;
    // The same offset is cut from the source as from the destination: with part.x 5, topLeft.x 50
    // and visible.x 70, reading starts at source column 25.
    const CRect visibleSource{part.x + visible.x - topLeft.x, part.y + visible.y - topLeft.y, visible.width,
                              visible.height};
    const bool opaque = image->isOpaque() && m_alpha == 255;
    // Rows the image holds as DIB rows go to the DC in one call.
    IRGBAImage* rgba = cast<IRGBAImage>(image);
    if (opaque && rgba && hasDibRows(*rgba)) {
        // The DIB is declared as wide as the stride, not the image, so padding at the row ends
        // does not shift later rows. A 100 pixel wide image with a stride of 416 bytes becomes a
        // DIB of 104 columns.
        const BITMAPINFO info = topDownDibInfo(rgba->getStride() / 4, size.height);
        SetDIBitsToDevice(m_dc, visible.x, visible.y, static_cast<DWORD>(visible.width),
                          static_cast<DWORD>(visible.height), visibleSource.x, visibleSource.y, 0,
                          static_cast<UINT>(size.height), rgba->getFirstRow(), &info, DIB_RGB_COLORS);
        return;
    }
    const P<IImageScan> scan = image->mustCreateScan(dibPixelFormat().get(), &visibleSource, nullptr);
    drawScan(visible, *scan, opaque);
}

void CDCDrawBase::drawImageScaled(const CRect& destination, IImage* image, const CRect* source)
{
    if (m_alpha == 0 || !image)
        return;
    const CSize size = image->getSize();
    const CRect part = source ? *source : CRect{0, 0, size.width, size.height};
    // Equal sizes need no scaling, so drawImage takes over and may use its direct path.
    if (destination.width == part.width && destination.height == part.height) {
        drawImage(CPoint{destination.x, destination.y}, image, &part);
        return;
    }
    const CRect visible = visiblePart(destination);
    if (visible.width <= 0 || visible.height <= 0)
        return;
    // The visible part relative to the destination's corner. The scan still scales to the full
    // destination size and delivers just this window, so clipping does not change the scale.
    const CRect window{visible.x - destination.x, visible.y - destination.y, visible.width, visible.height};
    const P<IImageScan> scan =
        createScalingScan(image->mustCreateScan(dibPixelFormat().get(), &part, nullptr),
                          CSize{destination.width, destination.height}, window);
    drawScan(visible, *scan, image->isOpaque() && m_alpha == 255);
}

// The scan must deliver lines in the DIB pixel format, exactly as wide as the visible part.
void CDCDrawBase::drawScan(const CRect& visible, IImageScan& scan, bool opaque)
{
    if (!opaque) {
        drawScanBlended(visible, scan);
        return;
    }
    const BITMAPINFO info = topDownDibInfo(visible.width, 1);
    // Each line is sent as a DIB of height 1 before the scan moves on. If the scan ends early, the
    // remaining rows of the destination stay untouched.
    for (int32_t row = 0; row < visible.height && scan.nextLine(); ++row)
        SetDIBitsToDevice(m_dc, visible.x, visible.y + row, static_cast<DWORD>(visible.width), 1, 0, 0, 0, 1,
                          scan.getLine(0), &info, DIB_RGB_COLORS);
}

// The visible part must not be empty, since a DIB section needs a size; both draw methods return
// earlier in that case.
void CDCDrawBase::drawScanBlended(const CRect& visible, IImageScan& scan)
{
    const int32_t width = visible.width;
    const int32_t height = visible.height;
    const TransferBitmap buffer(m_dc, width, height);
    const int32_t stride = width * 4;
    if (!m_alphaBlend) {
        BitBlt(buffer.dc(), 0, 0, width, height, m_dc, visible.x, visible.y, SRCCOPY);
        blendScanLinesOpaque(buffer.bits(), stride, scan, 0, width, height, m_effectiveOpacity);
        BitBlt(m_dc, visible.x, visible.y, width, height, buffer.dc(), 0, 0, SRCCOPY);
        return;
    }
    // Premultiplied: alpha scaled by the opacity, colours by that alpha.
    const std::array<uint32_t, 256>& factors = COpacityFactorTable::instance().factors;
    // Scaling the 256 possible alphas once spares a multiplication per pixel. At full opacity they
    // are taken over unchanged; with an effective opacity of 0.5, an alpha of 200 becomes 100.
    std::array<uint8_t, 256> alphas{};
    for (uint32_t a = 0; a < 256; ++a)
        alphas[a] = m_alpha == 255 ? static_cast<uint8_t>(a) : static_cast<uint8_t>(a * m_effectiveOpacity);
    for (int32_t row = 0; row < height && scan.nextLine(); ++row) {
        const uint8_t* in = scan.getLine(0);
        uint8_t* out = buffer.bits() + static_cast<size_t>(row) * static_cast<size_t>(stride);
        for (int32_t x = 0; x < width; ++x, in += 4, out += 4) {
            const uint8_t alpha = alphas[in[3]];
            // The factor is a fraction in units of 1/65536, hence the shift by 16: a factor of
            // 32768 turns a colour of 200 into 100.
            const uint32_t factor = factors[alpha];
            out[0] = static_cast<uint8_t>((in[0] * factor) >> 16);
            out[1] = static_cast<uint8_t>((in[1] * factor) >> 16);
            out[2] = static_cast<uint8_t>((in[2] * factor) >> 16);
            out[3] = alpha;
        }
    }
    // The stored pointer gets the signature of AlphaBlend; decltype only names the type and calls
    // nothing. The constant alpha is 255 because the opacity is already in the pixels and would
    // otherwise count twice.
    const auto alphaBlend = reinterpret_cast<decltype(&AlphaBlend)>(m_alphaBlend);
    alphaBlend(m_dc, visible.x, visible.y, width, height, buffer.dc(), 0, 0, width, height,
               BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
}

}
