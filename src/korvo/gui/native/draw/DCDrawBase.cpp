// Attaching to a DC, colour, pen and brush, opacity, font, origin, the clip
// stack and saved states.
#include "korvo/gui/native/draw/DCDrawBase.h"

#include "DCDrawTransferBitmap.h"
#include "MovedRects.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/gui/native/draw/Win32Font.h"

#include <algorithm>

namespace korvo::gui::win32 {

namespace {

// Copies into the existing region object, so the caller's handle stays the same and remains the
// caller's to delete.
void copyRectIntoRegion(HRGN region, const CRect& rect)
{
    HRGN rectRegion = CreateRectRgn(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
    CombineRgn(region, rectRegion, nullptr, RGN_COPY);
    DeleteObject(rectRegion);
}

}

CDCDrawBase::CDCDrawBaseState::CDCDrawBaseState(CColor color, double opacityFactor, double opacity, P<IFont> font,
                                                CPoint origin, std::vector<CRect> clipStack)
    : m_color(color)
    , m_opacityFactor(opacityFactor)
    , m_opacity(opacity)
    , m_font(std::move(font))
    , m_origin(origin)
    , m_clipStack(std::move(clipStack))
{
}

CDCDrawBase::CDCDrawBase() = default;

CDCDrawBase::~CDCDrawBase()
{
    // The transfer bitmap goes first, then pen, brush and font are deselected while the DC still
    // exists, since GDI does not delete a pen or brush that is selected. A null DC means attach
    // never ran and nothing else needs freeing.
    m_transfer.reset();
    if (!m_dc)
        return;
    dropPenAndBrush();
    if (m_originalFont)
        SelectObject(m_dc, m_originalFont);
    if (m_ownsDC) {
        // A window's DC is handed back to the window; one without a window is deleted.
        if (m_windowDC)
            ReleaseDC(m_window, m_dc);
        else
            DeleteDC(m_dc);
    }
    DeleteObject(m_baseRegion);
}

void CDCDrawBase::attach(HDC dc, HWND window, bool ownsDC)
{
    RECT box{};
    if (GetClipBox(dc, &box) == NULLREGION)
        m_clipRect = CRect{};
    else
        m_clipRect = CRect{box.left, box.top, box.right - box.left, box.bottom - box.top};

    m_baseRegion = CreateRectRgn(0, 0, 0, 0);
    HRGN meta = CreateRectRgn(0, 0, 0, 0);
    // The base region records the limits the DC arrived with: its clip region cut by the meta
    // region, whichever of the two exists, or else the clip box. applyClipRect selects it again
    // before each new clip, so drawing cannot escape those limits.
    if (GetClipRgn(dc, m_baseRegion) == 1) {
        if (GetMetaRgn(dc, meta) != 0)
            CombineRgn(m_baseRegion, m_baseRegion, meta, RGN_AND);
    } else if (GetMetaRgn(dc, meta) != 0) {
        CombineRgn(m_baseRegion, meta, nullptr, RGN_COPY);
    } else {
        copyRectIntoRegion(m_baseRegion, m_clipRect);
    }
    DeleteObject(meta);
    RECT regionBox{};
    if (GetRgnBox(m_baseRegion, &regionBox) == NULLREGION)
        copyRectIntoRegion(m_baseRegion, m_clipRect);
    // The bottom entry is the DC's own clip; popClipRect never removes it, so back() is valid from
    // here on.
    m_clipStack.assign(1, m_clipRect);

    m_dc = dc;
    m_window = window;
    m_windowDC = window != nullptr;
    m_ownsDC = ownsDC;
    SetBkMode(dc, TRANSPARENT);
    SetMapMode(dc, MM_TEXT);

    // setColor ignores an equal colour, so the remembered colour must start out as the one the DC
    // really has.
    m_color = CColor(GetTextColor(dc) & 0xFFFFFFu);
    m_originalFont = GetCurrentObject(dc, OBJ_FONT);
    m_font = adopt(new CFont(static_cast<HFONT>(m_originalFont), dc, false));

    m_opacity = 1.0;
    m_opacityFactor = 1.0;
    m_effectiveOpacity = 1.0;
    m_alpha = 255;
    m_penWidth = -1;

    // Looked up at run time; a null pointer makes drawScanBlended blend by itself.
    m_alphaBlend = nullptr;
    if (HMODULE library = LoadLibraryW(u"msimg32.dll"))
        m_alphaBlend = GetProcAddress(library, "AlphaBlend");
}

void CDCDrawBase::setColor(CColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    // Pen and brush have the old colour built in. They are made again when next selected, so
    // several colour changes in a row create neither.
    dropPenAndBrush();
    SetTextColor(m_dc, color.getValue());
}

void CDCDrawBase::selectPen(int32_t width)
{
    if (m_pen && m_penWidth == width)
        return;
    // The previous pen is put back before the old one is deleted, which also means that
    // m_previousPen is again the DC's own pen after the new selection.
    if (m_pen) {
        SelectObject(m_dc, m_previousPen);
        DeleteObject(m_pen);
    }
    m_pen = CreatePen(PS_SOLID, width, m_color.getValue());
    m_previousPen = SelectObject(m_dc, m_pen);
    m_penWidth = width;
}

void CDCDrawBase::selectBrush()
{
    if (m_brush)
        return;
    m_brush = CreateSolidBrush(m_color.getValue());
    m_previousBrush = SelectObject(m_dc, m_brush);
}

void CDCDrawBase::dropPenAndBrush()
{
    if (m_pen) {
        SelectObject(m_dc, m_previousPen);
        DeleteObject(m_pen);
        m_pen = nullptr;
    }
    m_penWidth = -1;
    if (m_brush) {
        SelectObject(m_dc, m_previousBrush);
        DeleteObject(m_brush);
        m_brush = nullptr;
    }
}

// The opacity and its factor are clamped and stored apart, so changing one leaves the other
// intact; just their product is used for drawing.
void CDCDrawBase::setOpacity(double opacity)
{
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    setEffectiveOpacity(m_opacity * m_opacityFactor);
}

void CDCDrawBase::multiplyOpacity(double factor)
{
    setOpacityFactor(m_opacityFactor * factor);
}

void CDCDrawBase::setOpacityFactor(double factor)
{
    m_opacityFactor = std::clamp(factor, 0.0, 1.0);
    setEffectiveOpacity(m_opacity * m_opacityFactor);
}

void CDCDrawBase::setEffectiveOpacity(double opacity)
{
    m_effectiveOpacity = opacity;
    // Truncates: 0.5 gives 127, and 255 is reached only at exactly 1.0, which is what the tests
    // for opaque drawing rely on.
    m_alpha = static_cast<int32_t>(opacity * 255);
}

void CDCDrawBase::setFont(P<IFont> font)
{
    if (!font)
        return;
    IWin32Font* win32Font = mustCast<IWin32Font>(font.get());
    // The new font is selected before the member is replaced, so the old one is still held while
    // the DC uses it.
    SelectObject(m_dc, win32Font->getHFont());
    m_font = std::move(font);
}

void CDCDrawBase::translate(CPoint offset)
{
    m_origin.x += offset.x;
    m_origin.y += offset.y;
    // Moving the window origin the opposite way moves drawing by the offset: after translating by
    // 10, logical 0 lands where 10 was. m_origin keeps the running sum.
    OffsetWindowOrgEx(m_dc, -offset.x, -offset.y, nullptr);
}

void CDCDrawBase::pushClipRect(const CRect& rect)
{
    // Stack entries are stored with the origin already added, so a later translation does not move
    // a clip that is in force.
    const CRect clip = movedWithin(rect, m_origin, m_clipStack.back());
    m_clipStack.push_back(clip);
    applyClipRect(clip);
}

void CDCDrawBase::popClipRect()
{
    if (m_clipStack.size() < 2)
        return;
    m_clipStack.pop_back();
    applyClipRect(m_clipStack.back());
}

void CDCDrawBase::setClipRect(const CRect& rect)
{
    // On the bottom entry alone this pushes, to keep the DC's own clip intact. Otherwise it
    // replaces the top, worked out from the entry beneath, so repeated calls do not narrow the
    // clip step by step.
    if (m_clipStack.size() < 2) {
        pushClipRect(rect);
        return;
    }
    const CRect clip = movedWithin(rect, m_origin, m_clipStack[m_clipStack.size() - 2]);
    m_clipStack.back() = clip;
    applyClipRect(clip);
}

CRect CDCDrawBase::getClipRect() const
{
    return movedInRange(m_clipStack.back(), -int64_t{m_origin.x}, -int64_t{m_origin.y});
}

void CDCDrawBase::applyClipRect(const CRect& clip)
{
    if (clip == m_clipRect)
        return;
    m_clipRect = clip;
    // The clip contains the origin already, so the DC's shift is taken back around the selection.
    // The base region is selected first because IntersectClipRect can only shrink: going from a
    // width of 50 to 80 would otherwise stay at 50.
    OffsetWindowOrgEx(m_dc, m_origin.x, m_origin.y, nullptr);
    SelectClipRgn(m_dc, m_baseRegion);
    IntersectClipRect(m_dc, clip.x, clip.y, clip.x + clip.width, clip.y + clip.height);
    OffsetWindowOrgEx(m_dc, -m_origin.x, -m_origin.y, nullptr);
}

P<IDrawState> CDCDrawBase::saveState()
{
    return adopt<IDrawState>(
        new CDCDrawBaseState(m_color, m_opacityFactor, m_opacity, m_font, m_origin, m_clipStack));
}

void CDCDrawBase::restoreState(IDrawState* state)
{
    const IDCDrawBaseState* saved = mustCast<IDCDrawBaseState>(state);
    if (!saved)
        throw CInvalidArgError(String::fromLatin1Literal("null state"),
                               String::fromLatin1Literal("korvo::gui::win32::CDCDrawBase::restoreState"));
    setColor(saved->getColor());
    // Set outright: a ratio to the current factor has no value when it is 0.
    setOpacityFactor(saved->getOpacityFactor());
    setOpacity(saved->getOpacity());
    setFont(saved->getFont());
    const CPoint origin = saved->getOrigin();
    // translate is relative, so it gets the difference from the current origin. The saved stack is
    // independent of the origin and is taken over as it is.
    translate(CPoint{origin.x - m_origin.x, origin.y - m_origin.y});
    m_clipStack = saved->getClipStack();
    applyClipRect(m_clipStack.back());
}

bool CDCDrawBase::canDrawOpaque(const CRect&)
{
    return m_alpha == 255;
}

void CDCDrawBase::gdiDrawn(const CRect&)
{
}

}
