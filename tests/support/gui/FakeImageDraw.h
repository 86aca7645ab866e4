// The image drawing of the fake window system: a new RGBA image of the
// wanted size, fully transparent black, and a recording drawing context
// (RecordingDraw.h) that tells what was drawn into it. Images drawn into it
// are also copied into its pixels, nearest neighbour, without translation or
// clipping; all other drawing leaves the pixels as they were made.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/image/ImageDraw.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "support/gui/RecordingDraw.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace testsupport {

class CFakeImageDraw : public korvo::CObject, public virtual korvo::gui::IImageDraw {
public:
    explicit CFakeImageDraw(korvo::CSize size)
        : recording(korvo::adopt(new CRecordingDraw))
        , m_image(korvo::adopt(new korvo::gui::CRGBAImage(workingFormat(), size)))
    {
        m_image->fill(korvo::CColor(0), 0.0);
    }

    // What was drawn.
    const korvo::P<CRecordingDraw> recording;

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
    void drawImage(korvo::CPoint topLeft, korvo::gui::IImage* image, const korvo::CRect* source) override
    {
        recording->drawImage(topLeft, image, source);
        const korvo::CRect area = areaOf(*image, source);
        copyPixels({topLeft.x, topLeft.y, area.width, area.height}, *image, area);
    }
    void drawImageScaled(const korvo::CRect& destination, korvo::gui::IImage* image,
                         const korvo::CRect* source) override
    {
        recording->drawImageScaled(destination, image, source);
        copyPixels(destination, *image, areaOf(*image, source));
    }
    void drawIcon(korvo::CPoint topLeft, korvo::gui::IIcon* icon) override { recording->drawIcon(topLeft, icon); }
    void flush() override { recording->flush(); }

private:
    static korvo::CRect areaOf(korvo::gui::IImage& image, const korvo::CRect* source)
    {
        const korvo::CSize size = image.getSize();
        return source ? *source : korvo::CRect{0, 0, size.width, size.height};
    }

    void copyPixels(const korvo::CRect& destination, korvo::gui::IImage& image, const korvo::CRect& area)
    {
        if (area.width < 1 || area.height < 1 || destination.width < 1 || destination.height < 1)
            return;
        const korvo::P<korvo::gui::IImageScan> scan = image.mustCreateScan(&workingFormat(), &area, nullptr);
        std::vector<uint32_t> pixels;
        while (scan->nextLine()) {
            const uint8_t* const line = scan->getLine(0);
            for (int32_t x = 0; x < area.width; ++x)
                pixels.push_back(pixelAt(line, x));
        }
        const korvo::CSize size = m_image->getSize();
        for (int32_t dy = 0; dy < destination.height; ++dy) {
            const int32_t y = destination.y + dy;
            if (y < 0 || y >= size.height)
                continue;
            uint8_t* const row = m_image->getFirstRow() + y * m_image->getStride();
            const int32_t sy = dy * area.height / destination.height;
            for (int32_t dx = 0; dx < destination.width; ++dx) {
                const int32_t x = destination.x + dx;
                if (x < 0 || x >= size.width)
                    continue;
                const uint32_t pixel =
                    pixels[static_cast<size_t>(sy * area.width + dx * area.width / destination.width)];
                std::memcpy(row + x * 4, &pixel, 4);
            }
        }
    }

    static uint32_t pixelAt(const uint8_t* line, int32_t x)
    {
        uint32_t pixel = 0;
        std::memcpy(&pixel, line + x * 4, 4);
        return pixel;
    }

    // 32 bits per pixel, bytes blue, green, red, alpha.
    static const korvo::gui::CRGBAPixelFormat& workingFormat()
    {
        static const korvo::gui::CRGBAPixelFormat format(32, 8, 16, 8, 8, 8, 0, 8, 24);
        return format;
    }

    korvo::P<korvo::gui::CRGBAImage> m_image;
};

}
