// Drawing on a Win32 device context: colour, opacity, font, a drawing origin
// and a stack of clip rectangles over the DC's own clip region, the
// primitives, images and icons, and saved states.
//
// Fully opaque primitives go straight to GDI; semi-transparent ones go to
// the blended forms that each subclass supplies (a DIB blends into its
// pixels, a window DC draws into an off-screen DIB). Images carry their own
// alpha and are blended with AlphaBlend when msimg32 has it, else over a
// copy of the destination.
//
// A subclass constructs the object with its DC and calls attach; the object
// serves one painting pass on the GUI thread. When it goes, the DC gets its
// own font back, the cached pen and brush are deleted, and an owned DC is
// released (window DC) or deleted (memory DC).
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/image/ImageScan.h"
#include "korvo/gui/native/draw/Win32DCDraw.h"

#include "winapi/kernel32.h"
#include "winapi/user32.h"

#include <memory>
#include <vector>

namespace korvo::gui::win32 {

class TransferBitmap;

class CDCDrawBase : public CObject, public virtual IWin32DCDraw {
public:
    // The state as CDCDrawBase reads it back.
    class IDCDrawBaseState : public virtual IBase {
    public:
        virtual CColor getColor() const = 0;
        virtual double getOpacityFactor() const = 0;
        virtual double getOpacity() const = 0;
        virtual P<IFont> getFont() const = 0;
        virtual CPoint getOrigin() const = 0;
        // Device coordinates, the base entry first.
        virtual const std::vector<CRect>& getClipStack() const = 0;
    };

    class CDCDrawBaseState : public CObject, public virtual IDrawState, public virtual IDCDrawBaseState {
    public:
        CDCDrawBaseState(CColor color, double opacityFactor, double opacity, P<IFont> font, CPoint origin,
                         std::vector<CRect> clipStack);

        CColor getColor() const override { return m_color; }
        double getOpacityFactor() const override { return m_opacityFactor; }
        double getOpacity() const override { return m_opacity; }
        P<IFont> getFont() const override { return m_font; }
        CPoint getOrigin() const override { return m_origin; }
        const std::vector<CRect>& getClipStack() const override { return m_clipStack; }

    private:
        CColor m_color;
        double m_opacityFactor;
        double m_opacity;
        P<IFont> m_font;
        CPoint m_origin;
        std::vector<CRect> m_clipStack;
    };

    ~CDCDrawBase() override;
    CDCDrawBase(const CDCDrawBase&) = delete;
    CDCDrawBase& operator=(const CDCDrawBase&) = delete;

    void setColor(CColor color) override;
    CColor getColor() const override { return m_color; }
    void setOpacity(double opacity) override;
    double getOpacity() const override { return m_opacity; }
    void multiplyOpacity(double factor) override;
    // A null font is ignored; any other that is no IWin32Font is CCastError.
    void setFont(P<IFont> font) override;
    P<IFont> getFont() const override { return m_font; }
    void translate(CPoint offset) override;
    void pushClipRect(const CRect& rect) override;
    void popClipRect() override;
    void setClipRect(const CRect& rect) override;
    CRect getClipRect() const override;
    P<IDrawState> saveState() override;
    // A state of another kind of context is CCastError.
    void restoreState(IDrawState* state) override;
    int32_t getTextWidth(const String& text) const override;
    CSize getTextExtent(const String& text) const override;
    void drawPixel(CPoint point) override;
    void drawLine(CPoint start, CPoint end) override;
    void drawRect(const CRect& rect) override;
    void fillRect(const CRect& rect) override;
    void drawEllipse(const CRect& bounds, int32_t penWidth) override;
    void fillEllipse(const CRect& bounds) override;
    void drawText(CPoint topLeft, const String& text) override;
    void drawTextInRect(const CRect& rect, const String& text, double horizontal, double vertical,
                        bool clipToRect) override;
    void drawImage(CPoint topLeft, IImage* image, const CRect* source) override;
    // Only the visible part of the destination is produced.
    void drawImageScaled(const CRect& destination, IImage* image, const CRect* source) override;
    // An icon that is no IWin32Icon is CCastError.
    void drawIcon(CPoint topLeft, IIcon* icon) override;
    void flush() override {}
    HDC getHDC() const override { return m_dc; }

    // Sets the product of the multiplyOpacity factors outright (clamped to
    // 0..1); restoreState brings a saved factor back through it.
    virtual void setOpacityFactor(double factor);
    double getOpacityFactor() const { return m_opacityFactor; }
    double getEffectiveOpacity() const { return m_effectiveOpacity; }
    // trunc(effective opacity × 255): 0 draws nothing, 255 draws with GDI.
    int32_t getAlpha() const { return m_alpha; }
    CPoint getOrigin() const { return m_origin; }

protected:
    CDCDrawBase();

    virtual void attach(HDC dc, HWND window, bool ownsDC);
    // The semi-transparent forms of the primitives, same arguments.
    virtual void blendPixel(CPoint point) = 0;
    virtual void blendLine(CPoint start, CPoint end) = 0;
    virtual void blendRect(const CRect& rect) = 0;
    virtual void blendFillRect(const CRect& rect) = 0;
    virtual void blendEllipse(const CRect& bounds, int32_t penWidth) = 0;
    virtual void blendFillEllipse(const CRect& bounds) = 0;
    virtual void blendText(CPoint topLeft, const String& text) = 0;
    virtual void setEffectiveOpacity(double opacity);
    // Device coordinates; nothing when it is the rectangle applied already.
    virtual void applyClipRect(const CRect& clip);
    // Whether a primitive over the rectangle may be drawn with GDI: alpha 255.
    virtual bool canDrawOpaque(const CRect& rect);
    // After a GDI primitive, with the drawing rectangle it touched.
    virtual void gdiDrawn(const CRect& rect);

    // The clip applied now, device coordinates.
    const CRect& appliedClipRect() const { return m_clipRect; }
    // The clip box at attach, device coordinates.
    const CRect& baseClipRect() const { return m_clipStack.front(); }

private:
    // The visible part of a destination under the clip (drawing
    // coordinates), empty when nothing shows.
    CRect visiblePart(const CRect& destination) const;
    // The scan's lines (32 bits B, G, R, A) at the visible rectangle.
    void drawScan(const CRect& visible, IImageScan& scan, bool opaque);
    void drawScanBlended(const CRect& visible, IImageScan& scan);
    // The bitmap kept for blended transfers, made larger when it is too small.
    TransferBitmap& transferBitmap(int32_t width, int32_t height);
    void selectPen(int32_t width);
    void selectBrush();
    void dropPenAndBrush();

    HDC m_dc = nullptr;
    HWND m_window = nullptr;
    bool m_ownsDC = false;
    bool m_windowDC = false;
    CColor m_color;
    double m_opacityFactor = 1.0;
    double m_opacity = 1.0;
    P<IFont> m_font;
    // The DC's font at attach, selected back when the drawing goes.
    HGDIOBJ m_originalFont = nullptr;
    CPoint m_origin;
    HBRUSH m_brush = nullptr;
    HGDIOBJ m_previousBrush = nullptr;
    HPEN m_pen = nullptr;
    HGDIOBJ m_previousPen = nullptr;
    int32_t m_penWidth = -1;
    double m_effectiveOpacity = 1.0;
    int32_t m_alpha = 255;
    std::vector<CRect> m_clipStack;
    CRect m_clipRect;
    HRGN m_baseRegion = nullptr;
    FARPROC m_alphaBlend = nullptr;
    std::unique_ptr<TransferBitmap> m_transfer;
};

}
