// Images on a DC: only the part inside the clip is read and written. Opaque
// images at full opacity go row by row to SetDIBitsToDevice; the rest is
// premultiplied into a DIB for AlphaBlend, or without AlphaBlend blended
// over a copy of the destination.
#include "korvo/gui/native/draw/DCDrawBase.h"

#include "DCDrawTransferBitmap.h"
#include "GdiObjectError.h"
#include "TopDownDib.h"

#include "korvo/Cast.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/image/OpacityFactorTable.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/image/ScalingImageScan.h"
#include "korvo/gui/image/ScanLineBlending.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace korvo::gui::win32 {

// A failed constructor runs no destructor, so the DC made first has to be deleted here when the
// bitmap cannot be created.
TransferBitmap::TransferBitmap(HDC compatible, int32_t width, int32_t height) : m_width(width), m_height(height)
{
    m_dc = CreateCompatibleDC(compatible);
    if (!m_dc)
        throw gdiObjectError("Memory Device Context");
    const BITMAPINFO info = topDownDibInfo(width, height);
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_bitmap) {
        DeleteDC(m_dc);
        throw gdiObjectError("DIBSection");
    }
    m_bits = static_cast<uint8_t*>(bits);
    m_previous = SelectObject(m_dc, m_bitmap);
}

TransferBitmap::~TransferBitmap()
{
    // The bitmap must be deselected before it can be deleted, hence the remembered previous
    // object.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

namespace {

// One row into premultiplied DIB pixels: alpha through `alphas`, colours
// scaled by that alpha. A row of one alpha (an opaque image's) takes one
// factor for all its pixels.
void premultiplyRow(uint8_t* out, const uint8_t* in, int32_t width, const std::array<uint8_t, 256>& alphas,
                    const std::array<uint32_t, 256>& factors)
{
    // The first pixel is read unconditionally below, so an empty row has to leave here.
    if (width <= 0)
        return;
    uint32_t first;
    std::memcpy(&first, in, 4);
    uint32_t alphaDifferences = 0;
    for (int32_t x = 1; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, in + x * 4, 4);
        // Gathers each alpha bit that differs from the first pixel's; a result of zero proves that
        // the whole row has one alpha.
        alphaDifferences |= (pixel ^ first) & 0xFF000000u;
    }
    const uint8_t firstAlpha = in[3];
    if (alphaDifferences == 0) {
        const uint32_t alpha = alphas[firstAlpha];
        const uint32_t factor = factors[alpha];
        // Opaque pixels below full alpha: (255 × factor) >> 16 is the alpha
        // itself, so all four bytes take the factor. Below full alpha the
        // factor is 257 × alpha + 1, and with m = byte × alpha the product
        // shifted by 16 is (m + ((m + byte) >> 8)) >> 8, all in 16 bits.
        if (firstAlpha == 255 && alpha < 255) {
            const auto alpha16 = static_cast<uint16_t>(alpha);
            for (int32_t i = 0; i < width * 4; ++i) {
                const auto scaled = static_cast<uint16_t>(in[i] * alpha16);
                const auto carry = static_cast<uint16_t>(static_cast<uint16_t>(scaled + in[i]) >> 8);
                out[i] = static_cast<uint8_t>(static_cast<uint16_t>(scaled + carry) >> 8);
            }
            return;
        }
        // Here the alpha is written directly instead of being scaled with the colours: an alpha of
        // 128 at full opacity would come out as 64 if it took the factor too.
        for (int32_t x = 0; x < width; ++x, in += 4, out += 4) {
            uint32_t pixel;
            std::memcpy(&pixel, in, 4);
            const uint32_t blue = ((pixel & 0xFFu) * factor) >> 16;
            const uint32_t green = (((pixel >> 8) & 0xFFu) * factor) >> 16;
            const uint32_t red = (((pixel >> 16) & 0xFFu) * factor) >> 16;
            const uint32_t result = blue | green << 8 | red << 16 | alpha << 24;
            std::memcpy(out, &result, 4);
        }
        return;
    }
    // With mixed alphas both tables are consulted for every pixel: the image's alpha gives the
    // drawn alpha, and that one gives the colour factor.
    for (int32_t x = 0; x < width; ++x, in += 4, out += 4) {
        const uint8_t alpha = alphas[in[3]];
        const uint32_t factor = factors[alpha];
        out[0] = static_cast<uint8_t>((in[0] * factor) >> 16);
        out[1] = static_cast<uint8_t>((in[1] * factor) >> 16);
        out[2] = static_cast<uint8_t>((in[2] * factor) >> 16);
        out[3] = alpha;
    }
}

// Whether the image's rows are DIB rows already: 32 bits, blue, green, red
// in bytes 0 to 2, rows top-down.
bool hasDibRows(const IRGBAImage& image)
{
    // The fourth byte is not examined, which is enough for the one caller: it asks for opaque
    // drawing only, where that byte plays no part.
    const P<IRGBAPixelFormat> format = image.getRGBAPixelFormat();
    return format->getBitsPerPixel() == 32 && format->getRedBits() == 8 && format->getRedShift() == 16
        && format->getGreenBits() == 8 && format->getGreenShift() == 8 && format->getBlueBits() == 8
        && format->getBlueShift() == 0 && image.getStride() > 0 && image.getFirstRow();
}

}

// The applied clip contains the origin while the destination does not, so the origin is subtracted
// before the two are intersected. Nothing visible comes back as a rectangle without width or
// height, which callers must test before going on.
CRect CDCDrawBase::visiblePart(const CRect& destination) const
{
    const CRect clip{m_clipRect.x - m_origin.x, m_clipRect.y - m_origin.y, m_clipRect.width, m_clipRect.height};
    if (clip.width <= 0 || clip.height <= 0 || destination.width <= 0 || destination.height <= 0)
        return CRect{};
    CRect visible;
    CRect::intersect(visible, destination, clip);
    return visible;
}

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
    // Whatever the clip cuts off at the left or top is skipped in the source as well: drawn at x
    // -10 with a clip starting at 0 and a part starting at 5, reading begins at 5 + 0 + 10 = 15.
    const CRect visibleSource{part.x + visible.x - topLeft.x, part.y + visible.y - topLeft.y, visible.width,
                              visible.height};
    const bool opaque = image->isOpaque() && m_alpha == 255;
    // Rows the image holds as DIB rows go to the DC in one call.
    IRGBAImage* rgba = cast<IRGBAImage>(image);
    if (opaque && rgba && hasDibRows(*rgba)) {
        // The width given to GDI is the stride in pixels, not the image's width, so that padding
        // at the row ends is stepped over: a stride of 128 bytes is 32 pixels even if the image
        // has 30.
        const BITMAPINFO info = topDownDibInfo(rgba->getStride() / 4, size.height);
        SetDIBitsToDevice(m_dc, visible.x, visible.y, static_cast<DWORD>(visible.width),
                          static_cast<DWORD>(visible.height), visibleSource.x, visibleSource.y, 0,
                          static_cast<UINT>(size.height), rgba->getFirstRow(), &info, DIB_RGB_COLORS);
        return;
    }
    // The scan converts only the visible source rectangle to the DIB format, so hidden pixels cost
    // nothing.
    const P<IImageScan> scan = image->mustCreateScan(dibPixelFormat().get(), &visibleSource, nullptr);
    drawScan(visible, *scan, opaque);
}

void CDCDrawBase::drawImageScaled(const CRect& destination, IImage* image, const CRect* source)
{
    if (m_alpha == 0 || !image)
        return;
    const CSize size = image->getSize();
    const CRect part = source ? *source : CRect{0, 0, size.width, size.height};
    // Equal sizes need no scaling, and drawImage may be able to pass the rows to GDI directly.
    if (destination.width == part.width && destination.height == part.height) {
        drawImage(CPoint{destination.x, destination.y}, image, &part);
        return;
    }
    const CRect visible = visiblePart(destination);
    if (visible.width <= 0 || visible.height <= 0)
        return;
    // The visible part relative to the destination's corner. The scaler is given the full source
    // part and full destination size besides this window, so the scale stays the same however much
    // is clipped; clipping the source first would shift the picture.
    const CRect window{visible.x - destination.x, visible.y - destination.y, visible.width, visible.height};
    const P<IImageScan> scan = createScalingScan(image->mustCreateScan(dibPixelFormat().get(), &part, nullptr),
                                                 CSize{destination.width, destination.height}, window);
    drawScan(visible, *scan, image->isOpaque() && m_alpha == 255);
}

void CDCDrawBase::drawScan(const CRect& visible, IImageScan& scan, bool opaque)
{
    if (!opaque) {
        drawScanBlended(visible, scan);
        return;
    }
    // The scan yields one line at a time, so each is sent as a DIB one row high. If the scan ends
    // early, the remaining rows keep what the DC had.
    const BITMAPINFO info = topDownDibInfo(visible.width, 1);
    for (int32_t row = 0; row < visible.height && scan.nextLine(); ++row)
        SetDIBitsToDevice(m_dc, visible.x, visible.y + row, static_cast<DWORD>(visible.width), 1, 0, 0, 0, 1,
                          scan.getLine(0), &info, DIB_RGB_COLORS);
}

// Returns a bitmap at least this large, kept between calls. It grows in each direction and never
// shrinks: after 200 x 10, a request for 50 x 40 makes it 200 x 40, so alternating sizes do not
// allocate every time. Users must therefore go by its stride, not by their own width.
TransferBitmap& CDCDrawBase::transferBitmap(int32_t width, int32_t height)
{
    if (!m_transfer || m_transfer->width() < width || m_transfer->height() < height) {
        const int32_t keptWidth = m_transfer ? std::max(width, m_transfer->width()) : width;
        const int32_t keptHeight = m_transfer ? std::max(height, m_transfer->height()) : height;
        // The old bitmap is freed before the new one is made, so the two never exist together; if
        // creation throws, the member is simply empty and the next call starts afresh.
        m_transfer.reset();
        m_transfer = std::make_unique<TransferBitmap>(m_dc, keptWidth, keptHeight);
    }
    return *m_transfer;
}

void CDCDrawBase::drawScanBlended(const CRect& visible, IImageScan& scan)
{
    // Bands of rows small enough to stay in the cache between the writes
    // into the bitmap and its transfer.
    constexpr int32_t bandBytes = 64 * 1024;
    const int32_t width = visible.width;
    const int32_t height = visible.height;
    // A width of 1000 gives 65536 / 4000 = 16 rows; a width of 20000 would give 0 and is raised to
    // 1. The visible part must not be empty, as the division and the clamp both depend on it;
    // drawImage and drawImageScaled return before that.
    const int32_t bandHeight = std::clamp(bandBytes / (width * 4), 1, height);
    const TransferBitmap& buffer = transferBitmap(width, bandHeight);
    const int32_t stride = buffer.stride();
    if (!m_alphaBlend) {
        for (int32_t top = 0; top < height; top += bandHeight) {
            const int32_t rows = std::min(bandHeight, height - top);
            // The destination is fetched first because the blending writes over it in memory; the
            // finished band then replaces it on the DC.
            BitBlt(buffer.dc(), 0, 0, width, rows, m_dc, visible.x, visible.y + top, SRCCOPY);
            blendScanLinesOpaque(buffer.bits(), stride, scan, 0, width, rows, m_effectiveOpacity);
            BitBlt(m_dc, visible.x, visible.y + top, width, rows, buffer.dc(), 0, 0, SRCCOPY);
        }
        return;
    }
    // Premultiplied: alpha scaled by the opacity, colours by that alpha.
    const std::array<uint32_t, 256>& factors = COpacityFactorTable::instance().factors;
    std::array<uint8_t, 256> alphas{};
    // The table applies the opacity to each possible alpha once: at 0.5 an alpha of 200 becomes
    // 100. At full opacity it is the identity.
    for (uint32_t a = 0; a < 256; ++a)
        alphas[a] = m_alpha == 255 ? static_cast<uint8_t>(a) : static_cast<uint8_t>(a * m_effectiveOpacity);
    const auto alphaBlend = reinterpret_cast<decltype(&AlphaBlend)>(m_alphaBlend);
    bool scanLeft = true;
    for (int32_t top = 0; top < height && scanLeft; top += bandHeight) {
        int32_t rows = 0;
        // Counts the rows really filled. When the scan ends inside a band, only those are drawn,
        // as the rest of the bitmap still holds pixels from an earlier band or drawing.
        for (; rows < std::min(bandHeight, height - top); ++rows) {
            scanLeft = scan.nextLine();
            if (!scanLeft)
                break;
            premultiplyRow(buffer.bits() + static_cast<size_t>(rows) * static_cast<size_t>(stride), scan.getLine(0),
                           width, alphas, factors);
        }
        // The constant alpha stays at 255 because the opacity is already in the pixels; passing it
        // here too would apply it twice.
        if (rows > 0)
            alphaBlend(m_dc, visible.x, visible.y + top, width, rows, buffer.dc(), 0, 0, width, rows,
                       BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    }
}

}
