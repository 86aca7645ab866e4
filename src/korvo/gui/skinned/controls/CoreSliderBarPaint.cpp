// The skinned slider's drawing, with its skin and without, and its size
// limits.
#include "korvo/gui/skinned/controls/CoreSliderBar.h"

#include "korvo/gui/skinned/SliderScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo::gui::skin {

namespace {

constexpr SLayoutSize unlimited{-1, -1, true, true};

// A length from a factor that may be anything, cut to what an int holds.
int32_t truncatedLength(double length)
{
    // NaN is caught first because clamp would hand it back unchanged, and casting NaN to an
    // integer is undefined.
    if (std::isnan(length))
        return 0;
    // The clamp comes before the cast, so negative lengths become 0 and huge ones stay in range.
    // Stopping at half the int maximum leaves room for the few pixels computeDefaultSizeLimit
    // adds.
    return static_cast<int32_t>(std::clamp(length, 0.0, double{std::numeric_limits<int32_t>::max() / 2}));
}

}

// Paints from back to front: the window's own layers, the fillers, the tick marks and last the
// thumb, which therefore covers the rest.
void CCoreSliderBar::paintSkin(IDraw* draw)
{
    const CSize size = getSize();
    getLayerManager().paint(*draw);

    CRect filled{0, 0, size.width, size.height};
    if (isVertical())
        filled.height = m_fillEnd;
    else
        filled.width = m_fillEnd;
    // The static filler is not resized here, so the clip is what cuts it at m_fillEnd. The scaling
    // filler is resized to the filled part instead.
    draw->pushClipRect(filled);
    m_staticFiller.layers.paint(*draw);
    m_scalingFiller.resize({filled.width, filled.height});
    m_scalingFiller.layers.paint(*draw);
    draw->popClipRect();

    paintTickMarks(*draw);

    // The thumb's layers draw from their own corner, so the origin moves there and is moved back
    // by the negated offset afterwards.
    const CPoint thumbCorner{m_sliderRect.x, m_sliderRect.y};
    draw->translate(thumbCorner);
    m_slider.resize({m_sliderRect.width, m_sliderRect.height});
    m_slider.layers.paint(*draw);
    draw->translate({-thumbCorner.x, -thumbCorner.y});
}

void CCoreSliderBar::paintTickMarks(IDraw& draw)
{
    const CRect area = getTickMarkArea();
    // Written as a negated comparison so that a NaN delta is turned away too; a plain test for <=
    // 0 would let it through.
    if (!(m_tickMarkDelta > 0.0) || area.width <= 0 || area.height <= 0)
        return;
    const int32_t length = isVertical() ? area.height : area.width;
    for (const int32_t offset : tickMarkOffsets(m_tickMarkDelta, m_maxPosition, length)) {
        // Marks start from the far edge of the area: its right edge on a vertical bar, its bottom
        // edge on a horizontal one.
        const CPoint origin = isVertical() ? CPoint{area.x + area.width, area.y + offset}
                                           : CPoint{area.x + offset, area.y + area.height};
        draw.translate(origin);
        m_tickMark.layers.paint(draw);
        draw.translate({-origin.x, -origin.y});
    }
}

void CCoreSliderBar::paintWithoutSkin(IDraw* draw)
{
    const CSize size = getSize();
    const double ratio = sliderRatio(m_position, m_maxPosition);
    draw->setColor(CColor(0xFFFFFF));
    draw->fillRect({0, 0, size.width, size.height});
    draw->setColor(CColor(0));
    draw->drawRect({0, 0, size.width, size.height});
    if (isVertical()) {
        // With a height of 104 and a ratio of 0.5 the line lands at 100 * 0.5 = 50.
        const auto y = static_cast<int32_t>(std::trunc((size.height - 4) * ratio));
        draw->drawLine({0, y}, {size.width - 1, y});
    } else {
        const auto x = static_cast<int32_t>(std::trunc((size.width - 4) * ratio));
        draw->drawLine({x, 0}, {x, size.height - 1});
    }
}

SLayoutSize CCoreSliderBar::computeDefaultSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return unlimited;
    // A text height of 12 with a factor of 1.5 gives 18, so a vertical bar asks for 4 by 23 and a
    // horizontal one for 5 by 22.
    const int32_t textHeight = getHostTextExtent(getText(), PFrail<IFont>(), 0).height;
    const int32_t barHeight = truncatedLength(textHeight * m_barHeightFactor);
    if (isVertical())
        return {4, barHeight + 5, true, true};
    return {5, barHeight + 4, true, true};
}

SLayoutSize CCoreSliderBar::computeSkinSizeLimit(int32_t type)
{
    if (!getSkin())
        return unlimited;
    // A maximum stays open only if the base class sets none; otherwise it is measured from the
    // layers like the other size types.
    if (type == sizeTypeMaximum && CCoreWindow::computeSkinSizeLimit(type) == unlimited)
        return unlimited;
    const SLayoutSize layoutSize = getLayoutSize();
    SLayoutSize result = getLayerManager().getContentSize(&layoutSize, false);
    for (SPart* part : {&m_slider, &m_staticFiller, &m_scalingFiller, &m_tickMark})
        result = mergeSizeLimits(result, part->layers.getContentSize(&layoutSize, false));
    result.widthSet = true;
    result.heightSet = true;
    return result;
}

}
