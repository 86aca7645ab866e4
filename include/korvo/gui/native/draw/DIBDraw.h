// Drawing into a 32-bit top-down DIB section selected into a memory DC of
// its own. Its pixels are an RGBA image (bytes B, G, R, A) handed out by
// getImage; the image keeps the DIB alive as long as anyone holds it.
//
// GDI draws only while the image is flagged opaque and the opacity is full
// (and the alpha bytes it touches are set to 255 afterwards). Otherwise
// pixels, lines and rectangles are blended pixel by pixel within the clip,
// and ellipses and
// text go through a mask: drawn opaquely with GDI into a second DIB, turned
// into alpha (anti-aliased text into coverage) and blended in as an image.
// Images are written straight into the rows, scaled ones only where they
// show. A new drawing is opaque black. GUI thread only.
#pragma once

#include "korvo/gui/image/ImageDraw.h"
#include "korvo/gui/native/draw/DCDrawBase.h"
#include "korvo/gui/native/draw/Win32Bitmap.h"

namespace korvo::gui::win32 {

class CDIBDraw : public CDCDrawBase, public virtual IImageDraw {
public:
    // CError when the memory DC or the DIB section cannot be made.
    CDIBDraw(int32_t width, int32_t height);
    ~CDIBDraw() override;

    P<IRGBAImage> getImage() override { return m_image; }
    void drawImage(CPoint topLeft, IImage* image, const CRect* source) override;
    void drawImageScaled(const CRect& destination, IImage* image, const CRect* source) override;

protected:
    bool canDrawOpaque(const CRect& rect) override;
    void gdiDrawn(const CRect& rect) override;
    void blendPixel(CPoint point) override;
    void blendLine(CPoint start, CPoint end) override;
    void blendRect(const CRect& rect) override;
    void blendFillRect(const CRect& rect) override;
    void blendEllipse(const CRect& bounds, int32_t penWidth) override;
    void blendFillEllipse(const CRect& bounds) override;
    void blendText(CPoint topLeft, const String& text) override;

private:
    // The device rectangle cut to the clip and to the bitmap.
    CRect visibleDevicePart(const CRect& destination) const;
    // Where pixel blends may write: the clip within the bitmap (device).
    CRect blendArea() const;
    void blendDevicePixel(int32_t x, int32_t y);
    // The scan's lines at the device rectangle, copied or blended.
    void writeScan(const CRect& device, IImageScan& scan, bool sourceOpaque);
    // The part of the drawing rectangle inside the bitmap (drawing
    // coordinates); empty when none.
    CRect insideBitmap(const CRect& rect) const;
    // Readies the mask over the rectangle; false when nothing of it is inside
    // the bitmap.
    bool prepareMask(const CRect& rect);
    void applyMask(const CRect& rect, bool text);
    CColor maskBackground() const;

    P<CWin32Bitmap> m_bitmap;
    HGDIOBJ m_previousBitmap = nullptr;
    P<IRGBAImage> m_image;
    int32_t m_width;
    int32_t m_height;
    P<CDIBDraw> m_mask;
};

}
