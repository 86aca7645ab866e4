// Drawing on a DC that the drawing does not own: a paint DC or a window DC,
// for one painting pass. Opaque drawing goes straight to the DC. The first
// semi-transparent primitive switches to off-screen mode: the DC's area
// (its clip box at attach) is copied into a DIB drawing, everything after
// is drawn there, and flush (or destruction) copies it back. Drawing after
// a flush starts a new off-screen pass when needed, reusing the DIB.
// GUI thread only.
#pragma once

#include "korvo/gui/native/draw/DIBDraw.h"

namespace korvo::gui::win32 {

class CDCDraw : public CDCDrawBase {
public:
    explicit CDCDraw(HDC dc);
    ~CDCDraw() override;

    void setColor(CColor color) override;
    void setOpacity(double opacity) override;
    void setOpacityFactor(double factor) override;
    void setFont(P<IFont> font) override;
    void translate(CPoint offset) override;
    void drawPixel(CPoint point) override;
    void drawLine(CPoint start, CPoint end) override;
    void drawRect(const CRect& rect) override;
    void fillRect(const CRect& rect) override;
    void drawEllipse(const CRect& bounds, int32_t penWidth) override;
    void fillEllipse(const CRect& bounds) override;
    void drawText(CPoint topLeft, const String& text) override;
    void drawImage(CPoint topLeft, IImage* image, const CRect* source) override;
    void drawImageScaled(const CRect& destination, IImage* image, const CRect* source) override;
    void drawIcon(CPoint topLeft, IIcon* icon) override;
    // Copies the off-screen buffer back.
    void flush() override;

    bool isOffscreenActive() const { return m_offscreenActive; }

protected:
    void attach(HDC dc, HWND window, bool ownsDC) override;
    void applyClipRect(const CRect& clip) override;
    void blendPixel(CPoint point) override;
    void blendLine(CPoint start, CPoint end) override;
    void blendRect(const CRect& rect) override;
    void blendFillRect(const CRect& rect) override;
    void blendEllipse(const CRect& bounds, int32_t penWidth) override;
    void blendFillEllipse(const CRect& bounds) override;
    void blendText(CPoint topLeft, const String& text) override;

private:
    // False when the DC has no area to draw on (nothing would show).
    bool beginOffscreen();
    void endOffscreen();

    bool m_offscreenActive = false;
    P<CDIBDraw> m_offscreen;
    P<IDrawState> m_offscreenInitialState;
    CRect m_offscreenClipRect;
};

}
