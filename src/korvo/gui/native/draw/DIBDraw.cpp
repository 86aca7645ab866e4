// The DIB and its image, images written into its rows, and the pixel-wise
// blends of pixels, lines and rectangles.
#include "korvo/gui/native/draw/DIBDraw.h"

#include "GdiObjectError.h"
#include "MovedRects.h"
#include "TopDownDib.h"

#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/image/ScalingImageScan.h"
#include "korvo/gui/image/ScanLineBlending.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace korvo::gui::win32 {

namespace {

CRect intersectionOf(const CRect& a, const CRect& b)
{
    CRect result;
    CRect::intersect(result, a, b);
    return result;
}

// A negative width or height counts as empty too.
bool isEmpty(const CRect& rect)
{
    return rect.width <= 0 || rect.height <= 0;
}

// The coordinate at step `step` of `steps` from `start` over `delta`,
// rounded to the nearest pixel with halves upwards whatever the sign, so
// that a line's pixels do not depend on where it is drawn.
int32_t pointOnLine(int32_t start, int64_t delta, uint64_t step, uint64_t steps)
{
    // Start and end are the same pixel; this also keeps the division below from dividing by zero.
    if (steps == 0)
        return start;
    // Works on the magnitude of delta, unsigned: step and delta can each reach 2^32 - 1, and their
    // product still fits in 64 bits without a sign.
    const uint64_t scaled = step * static_cast<uint64_t>(delta < 0 ? -delta : delta);
    uint64_t whole = scaled / steps;
    const uint64_t rest = scaled % steps;
    // Halves go upwards, so they add to the offset when it is added but not when it is subtracted.
    // With steps 2 and step 1, delta 1 gives start + 1 (0.5 up to 1), and delta -1 gives start
    // (-0.5 up to 0).
    if (delta < 0 ? rest > steps - rest : rest >= steps - rest)
        ++whole;
    const auto offset = static_cast<int64_t>(whole);
    return static_cast<int32_t>(delta < 0 ? start - offset : start + offset);
}

}

// Sets up one block of pixels with two ways in: GDI draws through the DC into which the section is
// selected, and m_image reads and writes the same memory directly. The DC is handed to attach()
// last, so a failure before that leaves it to be deleted here.
CDIBDraw::CDIBDraw(int32_t width, int32_t height) : m_width(width), m_height(height)
{
    const BITMAPINFO info = topDownDibInfo(width, height);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        throw gdiObjectError("Memory Device Context");
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section) {
        DeleteDC(dc);
        throw gdiObjectError("DIBSection");
    }
    try {
        m_bitmap = adopt(new CWin32Bitmap(section));
        m_previousBitmap = SelectObject(dc, section);
        m_image =
            adopt<IRGBAImage>(new CRGBAImage(*dibPixelFormat(), CSize{width, height}, static_cast<uint8_t*>(bits)));
        m_image->fill(CColor(0), 1.0);
        m_image->setAttachment(m_bitmap.get());
        attach(dc, nullptr, true);
    } catch (...) {
        // Undone in order: GDI does not delete a bitmap that is still selected, so the old one
        // goes back first, and the image lets go of the pixel memory before the section is freed.
        // The section is deleted by hand only if m_bitmap had not taken it over yet.
        if (m_previousBitmap)
            SelectObject(dc, m_previousBitmap);
        m_image.reset();
        if (!m_bitmap)
            DeleteObject(section);
        m_bitmap.reset();
        DeleteDC(dc);
        throw;
    }
}

CDIBDraw::~CDIBDraw()
{
    // The section must be out of the DC before the members and the base class release both.
    SelectObject(getHDC(), m_previousBitmap);
}

// The rectangle does not matter here. GDI knows nothing of this image's alpha or of partial
// opacity, so it may draw only into an opaque image at alpha 255.
bool CDIBDraw::canDrawOpaque(const CRect&)
{
    return m_image->isOpaque() && getAlpha() == 255;
}

// Returns the part of `rect` that falls on the bitmap, still in the caller's coordinates. With
// origin x -10, a rectangle at x 5 of width 20 covers columns -5 to 14; cut to 0 to 14 the offset
// is 5, and the result starts at x 10 with width 15.
CRect CDIBDraw::insideBitmap(const CRect& rect) const
{
    const CRect device = movedWithin(rect, getOrigin(), CRect{0, 0, m_width, m_height});
    if (isEmpty(device))
        return CRect{};
    const CPoint offset = offsetInto(device, rect, getOrigin());
    return CRect{rect.x + offset.x, rect.y + offset.y, device.width, device.height};
}

// GDI clears the fourth byte of the 32-bit pixels it draws, which would make them transparent in
// the image, so the alpha of the whole rectangle is set to 255 again.
void CDIBDraw::gdiDrawn(const CRect& rect)
{
    const CRect device = movedWithin(rect, getOrigin(), CRect{0, 0, m_width, m_height});
    if (isEmpty(device))
        return;
    uint8_t* first = m_image->getFirstRow();
    const int32_t stride = m_image->getStride();
    // Four whole pixels at a time or'ed with the alpha, which the compiler
    // turns into one vector operation.
    constexpr uint32_t alpha = 0xFF000000u;
    for (int32_t y = device.y; y < device.y + device.height; ++y) {
        uint8_t* row = first + int64_t{y} * stride + int64_t{device.x} * 4;
        int32_t x = 0;
        // Alpha is the byte at offset 3, the highest one of a little-endian pixel. Of a row of 10
        // pixels, 8 are done here in two groups and the last 2 in the loop below. Copying with
        // memcpy avoids reading the bytes through a pointer of another type.
        for (; x + 4 <= device.width; x += 4) {
            uint32_t pixels[4];
            std::memcpy(pixels, row + int64_t{x} * 4, sizeof pixels);
            for (uint32_t& pixel : pixels)
                pixel |= alpha;
            std::memcpy(row + int64_t{x} * 4, pixels, sizeof pixels);
        }
        for (; x < device.width; ++x)
            row[int64_t{x} * 4 + 3] = 255;
    }
}

void CDIBDraw::blendPixel(CPoint point)
{
    const CRect device = movedWithin(CRect{point.x, point.y, 1, 1}, getOrigin(), blendArea());
    if (!isEmpty(device))
        blendDevicePixel(device.x, device.y);
}

// Takes bitmap coordinates and does not check them: the callers cut to blendArea() first. Bytes
// lie in the order blue, green, red, and the alpha byte is left alone. A channel of 200 at opacity
// 0.5 over 100 gives 150.
void CDIBDraw::blendDevicePixel(int32_t x, int32_t y)
{
    const double opacity = getEffectiveOpacity();
    const CColor color = getColor();
    uint8_t* pixel = m_image->getFirstRow() + int64_t{y} * m_image->getStride() + int64_t{x} * 4;
    const uint8_t channels[3] = {color.getBlue(), color.getGreen(), color.getRed()};
    for (int k = 0; k < 3; ++k)
        pixel[k] = static_cast<uint8_t>(channels[k] * opacity + pixel[k] * (1 - opacity));
}

// In bitmap coordinates, with the origin already applied; both the clip and the bitmap's edges
// bound what may be written.
CRect CDIBDraw::blendArea() const
{
    return intersectionOf(appliedClipRect(), CRect{0, 0, m_width, m_height});
}

void CDIBDraw::blendLine(CPoint start, CPoint end)
{
    const int64_t dx = int64_t{end.x} - start.x;
    const int64_t dy = int64_t{end.y} - start.y;
    // One step per pixel of the longer axis, so the line has no gaps. The differences are 64-bit
    // as they can exceed int32_t.
    const auto steps = static_cast<uint64_t>(std::max(std::abs(dx), std::abs(dy)));
    // Only the steps whose coordinate along the longer axis lies in the
    // blend area: a line from one end of the int range to the other costs
    // no more than one across the bitmap.
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const CRect area = blendArea();
    if (isEmpty(area))
        return;
    const int64_t from = int64_t{alongX ? start.x : start.y} + (alongX ? getOrigin().x : getOrigin().y);
    const int64_t low = alongX ? area.x : area.y;
    const int64_t high = low + (alongX ? area.width : area.height) - 1;
    const bool forwards = (alongX ? dx : dy) >= 0;
    // Steps before the area are skipped. For x from -20 to 200 over columns 0 to 99 at origin 0,
    // first is 20 and last is 119; drawn the other way, they are 101 and 200.
    const auto first = static_cast<uint64_t>(std::max<int64_t>(0, forwards ? low - from : from - high));
    const int64_t lastStep = forwards ? high - from : from - low;
    // The line starts past the area and leads away from it. Without this return the negative value
    // would become a huge unsigned step count.
    if (lastStep < 0)
        return;
    const uint64_t last = std::min(steps, static_cast<uint64_t>(lastStep));
    // Goes through drawPixel() in the caller's coordinates; pixels off the area along the shorter
    // axis are dropped in blendPixel().
    for (uint64_t i = first; i <= last; ++i)
        drawPixel(CPoint{pointOnLine(start.x, dx, i, steps), pointOnLine(start.y, dy, i, steps)});
}

void CDIBDraw::blendRect(const CRect& rect)
{
    if (isEmpty(rect))
        return;
    // Far edges past the range of int stop at its end.
    const auto lastOf = [](int32_t start, int32_t extent) {
        // The last pixel inside, not the edge after it, since blendLine() includes its end point.
        return static_cast<int32_t>(std::min<int64_t>(int64_t{start} + extent - 1, INT32_MAX));
    };
    const int32_t right = lastOf(rect.x, rect.width);
    const int32_t bottom = lastOf(rect.y, rect.height);
    // Each pixel of the outline once, also when it is one pixel high or wide.
    blendLine(CPoint{rect.x, rect.y}, CPoint{right, rect.y});
    if (bottom == rect.y)
        return;
    blendLine(CPoint{rect.x, bottom}, CPoint{right, bottom});
    // With two rows there are no side pixels left; going on would draw the sides backwards, from
    // the bottom row to the top one, and blend the corners twice, which shows as stronger colour.
    // A rectangle of 4 by 3 gets 4 + 4 + 2 pixels.
    if (bottom - 1 == rect.y)
        return;
    blendLine(CPoint{rect.x, rect.y + 1}, CPoint{rect.x, bottom - 1});
    if (right != rect.x)
        blendLine(CPoint{right, rect.y + 1}, CPoint{right, bottom - 1});
}

void CDIBDraw::blendFillRect(const CRect& rect)
{
    const CRect device = movedWithin(rect, getOrigin(), blendArea());
    for (int32_t y = device.y; y < device.y + device.height; ++y)
        for (int32_t x = device.x; x < device.x + device.width; ++x)
            blendDevicePixel(x, y);
}

// The part of `destination` that will really be written, in bitmap coordinates; empty when nothing
// shows, in which case the image methods create no scan at all.
CRect CDIBDraw::visibleDevicePart(const CRect& destination) const
{
    const CRect& clip = appliedClipRect();
    if (isEmpty(clip) || isEmpty(destination))
        return CRect{};
    return movedWithin(destination, getOrigin(), intersectionOf(clip, CRect{0, 0, m_width, m_height}));
}

// `device` must lie within the bitmap, and the scan's first pixel must belong to its upper left
// corner, as both callers arrange.
void CDIBDraw::writeScan(const CRect& device, IImageScan& scan, bool sourceOpaque)
{
    uint8_t* first = m_image->getFirstRow() + int64_t{device.y} * m_image->getStride() + int64_t{device.x} * 4;
    drawScanLines(first, m_image->getStride(), scan, 0, device.width, device.height, getEffectiveOpacity(),
                  m_image->isOpaque(), sourceOpaque);
}

void CDIBDraw::drawImage(CPoint topLeft, IImage* image, const CRect* source)
{
    if (getAlpha() == 0 || !image)
        return;
    const CSize size = image->getSize();
    const CRect part = source ? *source : CRect{0, 0, size.width, size.height};
    const CRect device = visibleDevicePart(CRect{topLeft.x, topLeft.y, part.width, part.height});
    if (isEmpty(device))
        return;
    // What is cut off the destination is cut off the source as well: an image 50 wide drawn at
    // column -10 has offset 10, and its columns 10 to 49 go to columns 0 to 39.
    const CPoint offset = offsetInto(device, CRect{topLeft.x, topLeft.y, part.width, part.height}, getOrigin());
    const CRect visibleSource{part.x + offset.x, part.y + offset.y, device.width, device.height};
    const P<IImageScan> scan = image->mustCreateScan(dibPixelFormat().get(), &visibleSource, nullptr);
    writeScan(device, *scan, image->isOpaque());
}

void CDIBDraw::drawImageScaled(const CRect& destination, IImage* image, const CRect* source)
{
    if (getAlpha() == 0 || !image)
        return;
    const CSize size = image->getSize();
    const CRect part = source ? *source : CRect{0, 0, size.width, size.height};
    if (destination.width == part.width && destination.height == part.height) {
        drawImage(CPoint{destination.x, destination.y}, image, &part);
        return;
    }
    const CRect device = visibleDevicePart(destination);
    if (isEmpty(device))
        return;
    const CPoint offset = offsetInto(device, destination, getOrigin());
    // The scaling is set by the full destination, and the window merely picks its visible pixels,
    // so clipping does not change the scale. A part 100 wide drawn 200 wide with only the last 50
    // columns visible gives a window at 150 of width 50.
    const CRect window{offset.x, offset.y, device.width, device.height};
    const P<IImageScan> scan = createScalingScan(image->mustCreateScan(dibPixelFormat().get(), &part, nullptr),
                                                 CSize{destination.width, destination.height}, window);
    writeScan(device, *scan, image->isOpaque());
}

}
