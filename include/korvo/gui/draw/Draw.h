// The drawing context that every painter draws through: a colour, an
// opacity, a font, a drawing origin and a stack of clip rectangles, and the
// primitives. Coordinates are drawing coordinates: device coordinates minus
// the origin, which translate moves. The native window system implements it
// on device contexts and bitmaps; a context serves one painting pass on the
// GUI thread.
//
//   clip stack:  [ base | pushed | pushed ]   top = current clip
//                  the base entry is never popped; each pushed entry is the
//                  new rectangle cut to the one below it
#pragma once

#include "korvo/Color.h"
#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/draw/DrawState.h"
#include "korvo/gui/draw/Font.h"
#include "korvo/gui/draw/Icon.h"

#include <cstdint>

namespace korvo::gui {

class IImage;

class IDraw : public virtual IBase {
public:
    virtual void setColor(CColor color) = 0;
    virtual CColor getColor() const = 0;
    // Clamped to 0..1; the effective opacity is this times the product of
    // every multiplyOpacity factor.
    virtual void setOpacity(double opacity) = 0;
    // The value setOpacity stored.
    virtual double getOpacity() const = 0;
    virtual void multiplyOpacity(double factor) = 0;
    // The context keeps the font.
    virtual void setFont(P<IFont> font) = 0;
    virtual P<IFont> getFont() const = 0;
    // Adds the offset to the origin.
    virtual void translate(CPoint offset) = 0;
    // Narrows the clip to the rectangle within the current clip.
    virtual void pushClipRect(const CRect& rect) = 0;
    // With only the base entry left nothing happens.
    virtual void popClipRect() = 0;
    // Replaces the top entry by the rectangle cut to the entry below it; with
    // only the base entry it pushes.
    virtual void setClipRect(const CRect& rect) = 0;
    virtual CRect getClipRect() const = 0;
    virtual P<IDrawState> saveState() = 0;
    // Takes a state saved by the same kind of context (CCastError otherwise).
    virtual void restoreState(IDrawState* state) = 0;
    // In pixels, in the current font.
    virtual int32_t getTextWidth(const String& text) const = 0;
    virtual CSize getTextExtent(const String& text) const = 0;
    virtual void drawPixel(CPoint point) = 0;
    // Both end points are drawn.
    virtual void drawLine(CPoint start, CPoint end) = 0;
    // A one-pixel outline.
    virtual void drawRect(const CRect& rect) = 0;
    virtual void fillRect(const CRect& rect) = 0;
    virtual void drawEllipse(const CRect& bounds, int32_t penWidth) = 0;
    virtual void fillEllipse(const CRect& bounds) = 0;
    // One line with its top-left corner at the point; line breaks are not
    // interpreted and no background is painted.
    virtual void drawText(CPoint topLeft, const String& text) = 0;
    // Places the text at x + (width - text width) * horizontal and
    // y + (height - text height) * vertical, truncated toward zero (0 left or
    // top, 0.5 centred, 1 right or bottom); clipped to the rectangle on
    // request.
    virtual void drawTextInRect(const CRect& rect, const String& text, double horizontal, double vertical,
                                bool clipToRect) = 0;
    // The image, or the source part of it, unscaled with its top-left corner
    // at the point. A null source means the whole image.
    virtual void drawImage(CPoint topLeft, IImage* image, const CRect* source) = 0;
    // The source part of the image (null: the whole image) stretched over
    // the destination.
    virtual void drawImageScaled(const CRect& destination, IImage* image, const CRect* source) = 0;
    // Icons are drawn only while fully opaque.
    virtual void drawIcon(CPoint topLeft, IIcon* icon) = 0;
    // Completes output that the context holds back.
    virtual void flush() = 0;
};

}
