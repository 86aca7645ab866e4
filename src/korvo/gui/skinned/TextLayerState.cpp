/*
 * Paints a layer's text into the content rectangle, as one line or wrapped into several, with an
 * optional shadow and halo. The paint method fetches the text and its styles, sets the font, clip
 * and opacity, and hands over to one of two painters. Both place the text by alignment shares of
 * the free room, and draw shadows before text so that the text stays on top.
 */
#include "korvo/gui/skinned/LayerStates.h"

#include <cstdlib>
#include <vector>

namespace korvo::gui::skin {

namespace {

// Drops the fraction towards zero, also for negative room: -2.5 becomes -2.
int32_t truncated(double value)
{
    return static_cast<int32_t>(value);
}

// Where a text starts so that a shadow at a negative offset still lies
// inside the content rectangle.
int32_t shadowShift(int32_t offset)
{
    return offset < 0 ? -offset : 0;
}

struct SPlacedLine {
    String text;
    P<ITextStyles> styles;
    CPoint position;
};

}

CTextLayerState::CTextLayerState(const P<CTextLayer>& layer, IWindow& window, const P<ITextSource>& textSource,
                                 CSize size)
    : CLayerState(layer, window, textSource, size)
    , m_textLayer(layer)
{
}

void CTextLayerState::paint(IDraw& draw)
{
    const CRect content = getContentRect();
    // Holds the styles for the whole call, as the painters below get only a raw pointer.
    P<ITextStyles> styles;
    const String text = m_textSource ? m_textSource->getText(String(), String(), &styles) : String();
    if (m_textLayer->font)
        draw.setFont(m_textLayer->font);
    draw.pushClipRect(content);
    try {
        draw.setOpacity(m_textLayer->opacity);
        if (m_textLayer->multiLine)
            paintLines(draw, content, text, styles.get());
        else
            paintSingleLine(draw, content, text, styles.get());
    } catch (...) {
        // The clip and the opacity outlive this call in the draw object, so a failed paint has to
        // reset them too. The opacity goes back to 1.0, not to an earlier value.
        draw.popClipRect();
        draw.setOpacity(1.0);
        throw;
    }
    draw.popClipRect();
    draw.setOpacity(1.0);
}

void CTextLayerState::paintSingleLine(IDraw& draw, const CRect& content, const String& text, ITextStyles* styles)
{
    const CTextLayer& layer = *m_textLayer;
    const int32_t dx = layer.shadowXOffset;
    const int32_t dy = layer.shadowYOffset;
    const int32_t haloShift = layer.halo ? 1 : 0;
    CTextTools tools(&draw);
    const CSize size = tools.measureLine(text, styles, nullptr, nullptr);
    // An alignment is the share of the free room that goes before the text. With a content width
    // of 100, a text width of 60, a shadow offset of -4 and no halo, 36 pixels are free; at 0.5
    // the text starts at 18 + 4 = 22 and its shadow at 18, which leaves 18 pixels on both sides.
    const CPoint position{
        content.x + truncated(layer.horizontalAlignment * (content.width - size.width - std::abs(dx)))
            + shadowShift(dx) + haloShift,
        content.y + truncated(layer.verticalAlignment * (content.height - size.height - std::abs(dy)))
            + shadowShift(dy) + haloShift};
    if (dx != 0 || dy != 0) {
        draw.setColor(layer.shadowColor);
        drawShadow(tools, draw, styles, {position.x + dx, position.y + dy}, text);
    }
    drawWithHalo(tools, draw, styles, position, text);
}

void CTextLayerState::paintLines(IDraw& draw, const CRect& content, const String& text, ITextStyles* styles)
{
    CTextLayer& layer = *m_textLayer;
    const int32_t dx = layer.shadowXOffset;
    const int32_t dy = layer.shadowYOffset;
    const int32_t haloShift = layer.halo ? 1 : 0;
    // Wrapping leaves room for the shadow and for a pixel of halo on either side: a width of 100
    // with a shadow offset of 3 and a halo gives 95.
    const int32_t lineWidth = content.width - std::abs(dx) - 2 * haloShift;
    int32_t top = 0;
    // At alignment 0 the lines start at the top whatever their height, so the measuring is
    // skipped.
    if (layer.verticalAlignment != 0.0) {
        const int32_t height = layer.measureLines(m_window, text, styles, content.width);
        top = truncated(layer.verticalAlignment * (content.height - height));
    }
    int32_t lineY = content.y + top + shadowShift(dy);

    CTextTools tools(&m_window, layer.font.get());
    // The lines are gathered before any is drawn, so that the shadow of a later line cannot cover
    // the text of an earlier one.
    std::vector<SPlacedLine> lines;
    SStringPosition position = SStringPosition::START;
    for (;;) {
        SPlacedLine line;
        int32_t width = 0;
        int32_t ascent = 0;
        int32_t descent = 0;
        line.text = tools.nextLine(position, text, styles, lineWidth, &line.styles, &width, &ascent, &descent);
        // A null line is the one way out of the loop, which relies on nextLine to move the
        // position on.
        if (line.text.isNull())
            break;
        const int32_t stepHeight = ascent + descent - 2 * haloShift;
        line.position = {content.x + truncated(layer.horizontalAlignment * (content.width - width - std::abs(dx)))
                             + shadowShift(dx) + haloShift,
                         lineY + haloShift};
        // Adding 0.5 before truncating rounds to the nearest pixel: a step of 14 at spacing 1.25
        // is 17.5 and becomes 18.
        lineY += truncated(stepHeight * layer.lineSpacing + 0.5);
        lines.push_back(std::move(line));
    }

    if (dx != 0 || dy != 0) {
        draw.setColor(layer.shadowColor);
        for (const SPlacedLine& line : lines)
            drawShadow(tools, draw, line.styles.get(), {line.position.x + dx, line.position.y + dy}, line.text);
    }
    for (const SPlacedLine& line : lines)
        drawWithHalo(tools, draw, line.styles.get(), line.position, line.text);
}

// Builds the halo from eight copies of the line, each a pixel off in some direction, and then puts
// the text over them. The centre is left out of the loop, since the text itself goes there.
void CTextLayerState::drawWithHalo(CTextTools& tools, IDraw& draw, ITextStyles* styles, CPoint point,
                                   const String& line)
{
    const CTextLayer& layer = *m_textLayer;
    if (layer.halo) {
        draw.setColor(layer.haloColor);
        for (int32_t j = -1; j <= 1; ++j) {
            for (int32_t i = -1; i <= 1; ++i) {
                if (i != 0 || j != 0)
                    tools.drawLine(styles, &draw, {point.x + i, point.y + j}, line);
            }
        }
    }
    draw.setColor(layer.textColor);
    tools.drawLine(styles, &draw, point, line);
}

// Draws in the colour the caller has set. With a halo the shadow takes the outline of text and
// halo together, so the centre copy is drawn here as well.
void CTextLayerState::drawShadow(CTextTools& tools, IDraw& draw, ITextStyles* styles, CPoint point,
                                 const String& line)
{
    if (!m_textLayer->halo) {
        tools.drawLine(styles, &draw, point, line);
        return;
    }
    for (int32_t j = -1; j <= 1; ++j) {
        for (int32_t i = -1; i <= 1; ++i)
            tools.drawLine(styles, &draw, {point.x + i, point.y + j}, line);
    }
}

}
