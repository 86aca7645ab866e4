// The image drawing of the fake window system: a new RGBA image of the
// wanted size, fully transparent black, and a recording drawing context
// (RecordingDraw.h) that tells what was drawn into it. The pixels stay as
// they were made; tests read the calls.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/ImageDraw.h"
#include "korvo/gui/RGBAImage.h"
#include "korvo/gui/RGBAPixelFormat.h"
#include "support/RecordingDraw.h"

namespace testsupport {

// Pairs an image with a recording context. Drawing calls and state changes are forwarded to the
// recorder, and queries for colour, font, opacity, clip or text size are answered from it, so the
// drawing state lives there alone and this class keeps no copy that could differ. The image is
// made and filled once in the constructor, and no drawing call touches it.
class CFakeImageDraw : public korvo::CObject, public virtual korvo::gui::IImageDraw {
public:
    explicit CFakeImageDraw(korvo::CSize size)
        : recording(korvo::adopt(new CRecordingDraw))
        , m_image(korvo::adopt(new korvo::gui::CRGBAImage(workingFormat(), size)))
    {
        // Opacity 0.0 is what makes the black transparent. This is the only write to the pixels in
        // this class, so the image has to get its defined content here.
        m_image->fill(korvo::CColor(0), 0.0);
    }

    // What was drawn.
    const korvo::P<CRecordingDraw> recording;

    // Hands out the same image on each call, not a fresh one, so whatever a holder writes into it
    // is seen by later callers.
    korvo::P<korvo::gui::IRGBAImage> getImage() override { return m_image; }

    void setColor(korvo::CColor color) override { recording->setColor(color); }
    korvo::CColor getColor() const override { return recording->getColor(); }
    void setOpacity(double opacity) override { recording->setOpacity(opacity); }
    double getOpacity() const override { return recording->getOpacity(); }
    void multiplyOpacity(double factor) override { recording->multiplyOpacity(factor); }
    void setFont(korvo::P<korvo::gui::IFont> font) override { recording->setFont(font); }
    korvo::P<korvo::gui::IFont> getFont() const override { return recording->getFont(); }
    void translate(korvo::CPoint offset) override { recording->translate(offset); }
    void pushClipRect(const korvo::CRect& rect) override { recording->pushClipRect(rect); }
    void popClipRect() override { recording->popClipRect(); }
    void setClipRect(const korvo::CRect& rect) override { recording->setClipRect(rect); }
    korvo::CRect getClipRect() const override { return recording->getClipRect(); }
    // The state object is the recorder's own, and restoreState passes it back to that same
    // recorder; save and restore therefore have to go through the same fake.
    korvo::P<korvo::gui::IDrawState> saveState() override { return recording->saveState(); }
    void restoreState(korvo::gui::IDrawState* state) override { recording->restoreState(state); }
    int32_t getTextWidth(const korvo::String& text) const override { return recording->getTextWidth(text); }
    korvo::CSize getTextExtent(const korvo::String& text) const override { return recording->getTextExtent(text); }
    void drawPixel(korvo::CPoint point) override { recording->drawPixel(point); }
    void drawLine(korvo::CPoint start, korvo::CPoint end) override { recording->drawLine(start, end); }
    void drawRect(const korvo::CRect& rect) override { recording->drawRect(rect); }
    void fillRect(const korvo::CRect& rect) override { recording->fillRect(rect); }
    void drawEllipse(const korvo::CRect& bounds, int32_t penWidth) override
    {
        recording->drawEllipse(bounds, penWidth);
    }
    void fillEllipse(const korvo::CRect& bounds) override { recording->fillEllipse(bounds); }
    void drawText(korvo::CPoint topLeft, const korvo::String& text) override { recording->drawText(topLeft, text); }
    void drawTextInRect(const korvo::CRect& rect, const korvo::String& text, double horizontal, double vertical,
                        bool clipToRect) override
    {
        recording->drawTextInRect(rect, text, horizontal, vertical, clipToRect);
    }
    // The source pointer goes on unchanged, null included, so the recorder sees whether the caller
    // named a part of the image.
    void drawImage(korvo::CPoint topLeft, korvo::gui::IImage* image, const korvo::CRect* source) override
    {
        recording->drawImage(topLeft, image, source);
    }
    void drawImageScaled(const korvo::CRect& destination, korvo::gui::IImage* image,
                         const korvo::CRect* source) override
    {
        recording->drawImageScaled(destination, image, source);
    }
    void drawIcon(korvo::CPoint topLeft, korvo::gui::IIcon* icon) override { recording->drawIcon(topLeft, icon); }
    void flush() override { recording->flush(); }

private:
    // 32 bits per pixel, bytes blue, green, red, alpha.
    static const korvo::gui::CRGBAPixelFormat& workingFormat()
    {
        // After the 32 come pairs of bit width and shift: red 8 at 16, green 8 at 8, blue 8 at 0,
        // alpha 8 at 24. Opaque red is thus 0xFFFF0000, in little-endian memory 00 00 FF FF. Being
        // static, the format is built on first use and the returned reference stays valid after
        // the call.
        static const korvo::gui::CRGBAPixelFormat format(32, 8, 16, 8, 8, 8, 0, 8, 24);
        return format;
    }

    korvo::P<korvo::gui::CRGBAImage> m_image;
};

}
