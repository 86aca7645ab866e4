// Semi-transparent ellipses and text in a DIB: drawn opaquely with GDI into
// the mask DIB over a background far from the drawing colour, turned into
// alpha there (text: the anti-aliased edge into coverage) and blended in.
#include "korvo/gui/native/draw/DIBDraw.h"

#include <algorithm>

namespace korvo::gui::win32 {

// Each channel ends up at least 128 away from the drawing colour: 127 gives 255, and 128 gives 0.
// So applyMask() can tell drawn pixels by blue alone, and its span is never 0.
CColor CDIBDraw::maskBackground() const
{
    const CColor color = getColor();
    const auto away = [](uint8_t channel) -> uint8_t { return channel < 128 ? 255 : 0; };
    return CColor::fromRGB(away(color.getRed()), away(color.getGreen()), away(color.getBlue()));
}

// On false the mask has been given neither translation nor clip, so the caller must skip
// applyMask(), which takes both back.
bool CDIBDraw::prepareMask(const CRect& rect)
{
    // Made on first use and kept. It has the bitmap's size, so a pixel has the same place in both.
    if (!m_mask)
        m_mask = adopt(new CDIBDraw(m_width, m_height));
    const CRect visible = insideBitmap(rect);
    if (visible.width <= 0 || visible.height <= 0)
        return false;
    m_mask->setOpacity(1.0);
    m_mask->setColor(maskBackground());
    // The origin comes before the fill and the clip, as both are given in the caller's
    // coordinates. The fill comes before the clip so that the background also covers what the clip
    // leaves out.
    m_mask->translate(getOrigin());
    m_mask->fillRect(visible);
    m_mask->pushClipRect(getClipRect());
    m_mask->setColor(getColor());
    return true;
}

// Follows a prepareMask() that returned true, with the same rectangle, colour and origin, since
// the background and the visible part are worked out again here.
void CDIBDraw::applyMask(const CRect& rect, bool text)
{
    const CRect visible = insideBitmap(rect);
    const CPoint origin = getOrigin();
    const CRect device{visible.x + origin.x, visible.y + origin.y, visible.width, visible.height};
    const int32_t background = maskBackground().getBlue();
    const CColor color = getColor();
    const int32_t span = color.getBlue() - background;
    const P<IRGBAImage> maskImage = m_mask->getImage();
    uint8_t* first = maskImage->getFirstRow();
    const int32_t stride = maskImage->getStride();
    for (int32_t y = device.y; y < device.y + device.height; ++y) {
        uint8_t* pixel = first + int64_t{y} * stride + int64_t{device.x} * 4;
        for (int32_t x = 0; x < device.width; ++x, pixel += 4) {
            const int32_t blue = pixel[0];
            if (!text) {
                // Ellipses have hard edges: a pixel is either drawn or background, and its colour
                // bytes are already right.
                pixel[3] = blue != background ? 255 : 0;
            } else if (blue == background) {
                pixel[3] = 0;
            } else {
                pixel[0] = color.getBlue();
                pixel[1] = color.getGreen();
                pixel[2] = color.getRed();
                // The edge's distance from the background becomes its alpha. For a blue of 0 the
                // background is 255 and the span -255, so a pixel of 55 gives -200 * 255 / -255 =
                // 200. The colour is written pure above, or the background would tint the edges.
                pixel[3] = static_cast<uint8_t>(std::clamp((blue - background) * 255 / span, 0, 255));
            }
        }
    }
    // Makes drawImage() respect the alpha just written. It is turned back at the end, because the
    // mask's canDrawOpaque() lets GDI draw only into an opaque image.
    maskImage->setOpaque(false);
    drawImage(CPoint{visible.x, visible.y}, maskImage.get(), &device);
    m_mask->translate(CPoint{-origin.x, -origin.y});
    m_mask->popClipRect();
    maskImage->setOpaque(true);
}

void CDIBDraw::blendEllipse(const CRect& bounds, int32_t penWidth)
{
    if (!prepareMask(bounds))
        return;
    m_mask->drawEllipse(bounds, penWidth);
    applyMask(bounds, false);
}

void CDIBDraw::blendFillEllipse(const CRect& bounds)
{
    if (!prepareMask(bounds))
        return;
    m_mask->fillEllipse(bounds);
    applyMask(bounds, false);
}

void CDIBDraw::blendText(CPoint topLeft, const String& text)
{
    const CSize extent = getTextExtent(text);
    const CRect bounds{topLeft.x, topLeft.y, extent.width, extent.height};
    if (!prepareMask(bounds))
        return;
    // The bounds were measured with this drawing's font, so the mask needs the same one.
    m_mask->setFont(getFont());
    m_mask->drawText(topLeft, text);
    applyMask(bounds, true);
}

}
