/*
 * Draws straight to a DC until the first blending call, which copies the base clip area into an
 * off-screen image and sends further drawing there. Flushing or destruction copies the image back
 * and returns to direct drawing. Colour, opacity, font, origin and clip are set on the DC
 * throughout and mirrored to the image while it is active, so either target can take over with the
 * right state.
 */
#include "korvo/gui/native/draw/DCDraw.h"

#include "korvo/gui/image/Image.h"

namespace korvo::gui::win32 {

CDCDraw::CDCDraw(HDC dc)
{
    attach(dc, nullptr, false);
}

CDCDraw::~CDCDraw()
{
    try {
        // Has to happen here, since the base destructor that runs next gives up the DC.
        endOffscreen();
    } catch (...) {
        // Destruction must not throw; what was drawn off-screen is lost.
    }
}

void CDCDraw::attach(HDC dc, HWND window, bool ownsDC)
{
    CDCDrawBase::attach(dc, window, ownsDC);
    m_offscreenActive = false;
}

bool CDCDraw::beginOffscreen()
{
    // Blending calls in a row share one image; copying the DC again would discard what was blended
    // but not yet copied back.
    if (m_offscreenActive)
        return true;
    const CRect base = baseClipRect();
    if (base.width <= 0 || base.height <= 0)
        return false;
    try {
        // The image outlives endOffscreen for reuse. It is rewound to its initial state first,
        // because the translations and the clip pushed below would otherwise add up from one use
        // to the next.
        if (m_offscreen) {
            m_offscreen->restoreState(m_offscreenInitialState.get());
        } else {
            m_offscreen = adopt(new CDIBDraw(base.width, base.height));
            m_offscreenInitialState = m_offscreen->saveState();
        }
        const CPoint origin = getOrigin();
        m_offscreen->setColor(getColor());
        m_offscreen->setOpacity(getOpacity());
        m_offscreen->setOpacityFactor(getOpacityFactor());
        m_offscreen->setFont(getFont());
        // The image's pixel 0 must stand for the base's corner. With base.x 20 and origin.x 5,
        // this shift makes logical -5 pixel 0, where the copy from the DC's logical 15 lands; the
        // later shift by -20 makes logical 15 pixel 0, so both targets then take the same
        // coordinates.
        m_offscreen->translate(origin);
        BitBlt(m_offscreen->getHDC(), -origin.x, -origin.y, base.width, base.height, getHDC(), base.x - origin.x,
               base.y - origin.y, SRCCOPY);
        // GDI copies colours without giving a meaningful alpha, so the copied background is made
        // opaque before anything is blended over it.
        m_offscreen->getImage()->setAlpha(1.0);
        m_offscreen->translate(CPoint{-base.x, -base.y});
        // Pushed after both translations, when a logical rectangle means the same place on both
        // targets. It also gives the image a second stack entry, which later setClipRect calls
        // replace.
        m_offscreen->pushClipRect(getClipRect());
    } catch (...) {
        // The image and its saved state belong together and are dropped together; the active flag
        // is still false, so later drawing goes to the DC.
        m_offscreen.reset();
        m_offscreenInitialState.reset();
        throw;
    }
    m_offscreenClipRect = appliedClipRect();
    m_offscreenActive = true;
    return true;
}

void CDCDraw::endOffscreen()
{
    if (!m_offscreenActive)
        return;
    const CSize size = m_offscreen->getImage()->getSize();
    const CRect base = baseClipRect();
    const CPoint origin = getOrigin();
    const CRect current = appliedClipRect();
    // The copy runs under the clip that was in force when the image was begun, as one narrowed
    // since then would cut off earlier drawing. The base method is called by name to keep the
    // image's own clip out of it.
    CDCDrawBase::applyClipRect(m_offscreenClipRect);
    BitBlt(getHDC(), base.x - origin.x, base.y - origin.y, size.width, size.height, m_offscreen->getHDC(),
           base.x - origin.x, base.y - origin.y, SRCCOPY);
    m_offscreenActive = false;
    CDCDrawBase::applyClipRect(current);
}

void CDCDraw::flush()
{
    endOffscreen();
}

void CDCDraw::applyClipRect(const CRect& clip)
{
    // Compared before the base call, which overwrites the applied rectangle.
    const bool changed = clip != appliedClipRect();
    CDCDrawBase::applyClipRect(clip);
    if (changed && m_offscreenActive) {
        const CPoint origin = getOrigin();
        // The incoming clip does not contain the origin but setClipRect adds it, so it is
        // subtracted here: 30 with an origin of 10 is passed as 20.
        m_offscreen->setClipRect(CRect{clip.x - origin.x, clip.y - origin.y, clip.width, clip.height});
    }
}

void CDCDraw::setColor(CColor color)
{
    CDCDrawBase::setColor(color);
    if (m_offscreenActive)
        m_offscreen->setColor(color);
}

void CDCDraw::setOpacity(double opacity)
{
    CDCDrawBase::setOpacity(opacity);
    // Forwards the value the base has clamped, not the raw argument.
    if (m_offscreenActive)
        m_offscreen->setOpacity(getOpacity());
}

void CDCDraw::setOpacityFactor(double factor)
{
    CDCDrawBase::setOpacityFactor(factor);
    if (m_offscreenActive)
        m_offscreen->setOpacityFactor(getOpacityFactor());
}

void CDCDraw::setFont(P<IFont> font)
{
    CDCDrawBase::setFont(font);
    // Reads the font back, because a null argument leaves the base's font in place.
    if (m_offscreenActive)
        m_offscreen->setFont(getFont());
}

void CDCDraw::translate(CPoint offset)
{
    CDCDrawBase::translate(offset);
    if (m_offscreenActive)
        m_offscreen->translate(offset);
}

// While the image is active, plain drawing must go there too, in order with the blended drawing;
// on the DC it would be overwritten by the copy back.
void CDCDraw::drawPixel(CPoint point)
{
    if (m_offscreenActive)
        m_offscreen->drawPixel(point);
    else
        CDCDrawBase::drawPixel(point);
}

void CDCDraw::drawLine(CPoint start, CPoint end)
{
    if (m_offscreenActive)
        m_offscreen->drawLine(start, end);
    else
        CDCDrawBase::drawLine(start, end);
}

void CDCDraw::drawRect(const CRect& rect)
{
    if (m_offscreenActive)
        m_offscreen->drawRect(rect);
    else
        CDCDrawBase::drawRect(rect);
}

void CDCDraw::fillRect(const CRect& rect)
{
    if (m_offscreenActive)
        m_offscreen->fillRect(rect);
    else
        CDCDrawBase::fillRect(rect);
}

void CDCDraw::drawEllipse(const CRect& bounds, int32_t penWidth)
{
    if (m_offscreenActive)
        m_offscreen->drawEllipse(bounds, penWidth);
    else
        CDCDrawBase::drawEllipse(bounds, penWidth);
}

void CDCDraw::fillEllipse(const CRect& bounds)
{
    if (m_offscreenActive)
        m_offscreen->fillEllipse(bounds);
    else
        CDCDrawBase::fillEllipse(bounds);
}

void CDCDraw::drawText(CPoint topLeft, const String& text)
{
    if (m_offscreenActive)
        m_offscreen->drawText(topLeft, text);
    else
        CDCDrawBase::drawText(topLeft, text);
}

void CDCDraw::drawImage(CPoint topLeft, IImage* image, const CRect* source)
{
    if (m_offscreenActive)
        m_offscreen->drawImage(topLeft, image, source);
    else
        CDCDrawBase::drawImage(topLeft, image, source);
}

void CDCDraw::drawImageScaled(const CRect& destination, IImage* image, const CRect* source)
{
    if (m_offscreenActive)
        m_offscreen->drawImageScaled(destination, image, source);
    else
        CDCDrawBase::drawImageScaled(destination, image, source);
}

void CDCDraw::drawIcon(CPoint topLeft, IIcon* icon)
{
    if (m_offscreenActive)
        m_offscreen->drawIcon(topLeft, icon);
    else
        CDCDrawBase::drawIcon(topLeft, icon);
}

void CDCDraw::blendPixel(CPoint point)
{
    // Once begun, the image stays active until the next flush. A false result means the base area
    // is empty, so there is nothing to draw on.
    if (beginOffscreen())
        m_offscreen->drawPixel(point);
}

void CDCDraw::blendLine(CPoint start, CPoint end)
{
    if (beginOffscreen())
        m_offscreen->drawLine(start, end);
}

void CDCDraw::blendRect(const CRect& rect)
{
    if (beginOffscreen())
        m_offscreen->drawRect(rect);
}

void CDCDraw::blendFillRect(const CRect& rect)
{
    if (beginOffscreen())
        m_offscreen->fillRect(rect);
}

void CDCDraw::blendEllipse(const CRect& bounds, int32_t penWidth)
{
    if (beginOffscreen())
        m_offscreen->drawEllipse(bounds, penWidth);
}

void CDCDraw::blendFillEllipse(const CRect& bounds)
{
    if (beginOffscreen())
        m_offscreen->fillEllipse(bounds);
}

void CDCDraw::blendText(CPoint topLeft, const String& text)
{
    if (beginOffscreen())
        m_offscreen->drawText(topLeft, text);
}

}
