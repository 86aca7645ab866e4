// The primitives, text and icons: GDI while opaque, the subclass's blended
// forms otherwise.
#include "korvo/gui/native/draw/DCDrawBase.h"

#include "korvo/Cast.h"
#include "korvo/gui/native/draw/Win32Handles.h"
#include "korvo/windows/WideText.h"

#include <algorithm>
#include <cstdint>

namespace korvo::gui::win32 {

namespace {

// A right or bottom edge beyond the range of int stops at its end.
RECT rectOf(const CRect& rect)
{
    // The sum is formed in 64 bits because it may leave the range of int32_t: a start of
    // 2147483000 with a size of 1000 gives 2147483647, not a negative edge.
    const auto farEdge = [](int32_t start, int32_t size) {
        return static_cast<LONG>(std::min<int64_t>(int64_t{start} + size, INT32_MAX));
    };
    return RECT{rect.x, rect.y, farEdge(rect.x, rect.width), farEdge(rect.y, rect.height)};
}

// The box of a line's pixels cut to `area`: a line from one end of the int
// range to the other spans more than a rectangle holds.
CRect lineBoxWithin(CPoint start, CPoint end, const CRect& area)
{
    const int64_t left = std::max<int64_t>(std::min(start.x, end.x), area.x);
    const int64_t top = std::max<int64_t>(std::min(start.y, end.y), area.y);
    // Both end points belong to the line, so the far edge lies one past the larger coordinate:
    // from x 2 to x 5 gives left 2, right 6 and width 4. The addition is done in 64 bits since the
    // end may be INT32_MAX itself.
    const int64_t right = std::min(int64_t{std::max(start.x, end.x)} + 1, int64_t{area.x} + area.width);
    const int64_t bottom = std::min(int64_t{std::max(start.y, end.y)} + 1, int64_t{area.y} + area.height);
    if (right <= left || bottom <= top)
        return CRect{};
    return CRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                 static_cast<int32_t>(bottom - top)};
}

}

// The pattern of the primitives here: alpha 0 draws nothing, then canDrawOpaque() decides for the
// touched rectangle between GDI and the blended form. After GDI has drawn, gdiDrawn() must get the
// same rectangle, since a subclass may have to repair those pixels; CDIBDraw sets their alpha
// bytes again.
void CDCDrawBase::drawPixel(CPoint point)
{
    if (m_alpha == 0)
        return;
    const CRect touched{point.x, point.y, 1, 1};
    if (!canDrawOpaque(touched)) {
        blendPixel(point);
        return;
    }
    SetPixel(m_dc, point.x, point.y, m_color.getValue());
    gdiDrawn(touched);
}

void CDCDrawBase::drawLine(CPoint start, CPoint end)
{
    if (m_alpha == 0)
        return;
    // Only the part within the clip is reported as touched, so a very long line does not make a
    // rectangle wider than int32_t can hold.
    const CRect touched = lineBoxWithin(start, end, getClipRect());
    if (!canDrawOpaque(touched)) {
        blendLine(start, end);
        return;
    }
    selectPen(1);
    MoveToEx(m_dc, start.x, start.y, nullptr);
    LineTo(m_dc, end.x, end.y);
    // LineTo leaves the end point out.
    SetPixel(m_dc, end.x, end.y, m_color.getValue());
    gdiDrawn(touched);
}

void CDCDrawBase::drawRect(const CRect& rect)
{
    if (m_alpha == 0)
        return;
    if (!canDrawOpaque(rect)) {
        blendRect(rect);
        return;
    }
    selectBrush();
    const RECT frame = rectOf(rect);
    // FrameRect takes its brush as an argument, so selectBrush() has to run before m_brush is read
    // here.
    FrameRect(m_dc, &frame, m_brush);
    gdiDrawn(rect);
}

void CDCDrawBase::fillRect(const CRect& rect)
{
    if (m_alpha == 0)
        return;
    if (!canDrawOpaque(rect)) {
        blendFillRect(rect);
        return;
    }
    selectBrush();
    const RECT area = rectOf(rect);
    FillRect(m_dc, &area, m_brush);
    gdiDrawn(rect);
}

void CDCDrawBase::drawEllipse(const CRect& bounds, int32_t penWidth)
{
    if (m_alpha == 0)
        return;
    if (!canDrawOpaque(bounds)) {
        blendEllipse(bounds, penWidth);
        return;
    }
    selectPen(penWidth);
    // Ellipse() fills with whatever brush is selected; the null brush leaves the inside untouched.
    // The earlier brush goes back afterwards so that a later fill does not meet the null brush.
    HGDIOBJ previousBrush = SelectObject(m_dc, GetStockObject(NULL_BRUSH));
    const RECT box = rectOf(bounds);
    Ellipse(m_dc, box.left, box.top, box.right, box.bottom);
    SelectObject(m_dc, previousBrush);
    gdiDrawn(bounds);
}

void CDCDrawBase::fillEllipse(const CRect& bounds)
{
    if (m_alpha == 0)
        return;
    if (!canDrawOpaque(bounds)) {
        blendFillEllipse(bounds);
        return;
    }
    // Ellipse() also draws an outline with the selected pen, so the pen is set along with the
    // brush; otherwise the rim would show the pen of an earlier call.
    selectPen(1);
    selectBrush();
    const RECT box = rectOf(bounds);
    Ellipse(m_dc, box.left, box.top, box.right, box.bottom);
    gdiDrawn(bounds);
}

CSize CDCDrawBase::getTextExtent(const String& text) const
{
    const std::u16string units = korvo::win32::wideTextOf(text);
    SIZE size{};
    // The length counts UTF-16 units, not characters: one outside the basic plane counts as two.
    // If the call fails, the extent stays 0 by 0.
    GetTextExtentPoint32W(m_dc, units.c_str(), static_cast<int>(units.size()), &size);
    return CSize{size.cx, size.cy};
}

int32_t CDCDrawBase::getTextWidth(const String& text) const
{
    return getTextExtent(text).width;
}

void CDCDrawBase::drawText(CPoint topLeft, const String& text)
{
    if (m_alpha == 0)
        return;
    const std::u16string units = korvo::win32::wideTextOf(text);
    SIZE size{};
    // Measured from the units already converted, which TextOutW needs as well, rather than through
    // getTextExtent(), which would convert the text a second time.
    GetTextExtentPoint32W(m_dc, units.c_str(), static_cast<int>(units.size()), &size);
    const CRect touched{topLeft.x, topLeft.y, size.cx, size.cy};
    if (!canDrawOpaque(touched)) {
        blendText(topLeft, text);
        return;
    }
    TextOutW(m_dc, topLeft.x, topLeft.y, units.c_str(), static_cast<int>(units.size()));
    gdiDrawn(touched);
}

void CDCDrawBase::drawTextInRect(const CRect& rect, const String& text, double horizontal, double vertical,
                                 bool clipToRect)
{
    const CSize extent = getTextExtent(text);
    // The factors share out the free space: 0 puts the text at the left or top, 0.5 in the middle,
    // 1 at the right or bottom. With x 10, width 100, a text 40 wide and 0.5, it starts at 10 + 30
    // = 40. A text wider than the rectangle makes the space negative and sticks out on both sides
    // at 0.5.
    const CPoint at{rect.x + static_cast<int32_t>((rect.width - extent.width) * horizontal),
                    rect.y + static_cast<int32_t>((rect.height - extent.height) * vertical)};
    if (!clipToRect) {
        drawText(at, text);
        return;
    }
    pushClipRect(rect);
    try {
        drawText(at, text);
    } catch (...) {
        // The clip is popped on this path too, or later drawing would stay confined to this
        // rectangle.
        popClipRect();
        throw;
    }
    popClipRect();
}

void CDCDrawBase::drawIcon(CPoint topLeft, IIcon* icon)
{
    if (m_alpha == 0)
        return;
    IWin32Icon* win32Icon = mustCast<IWin32Icon>(icon);
    if (!win32Icon)
        return;
    const CSize size = win32Icon->getSize();
    const CRect touched{topLeft.x, topLeft.y, size.width, size.height};
    if (!canDrawOpaque(touched))
        return;
    // Zero for width and height, without DI_DEFAULTSIZE, draws the icon in its own size.
    DrawIconEx(m_dc, topLeft.x, topLeft.y, win32Icon->getHIcon(), 0, 0, 0, nullptr, DI_NORMAL);
    gdiDrawn(touched);
}

}
