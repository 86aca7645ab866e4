// The skinned tab view core's geometry: the tab strip's need, the tab and
// content areas, the tabs' places, and the sizes the control asks for.
#include "korvo/gui/skinned/controls/CoreTabView.h"

#include <algorithm>

namespace korvo::gui::skin {

namespace {

// Added once to each dimension, so it is the total for both sides together.
constexpr int32_t tabTextPadding = 4;

bool isSideways(int32_t side)
{
    return side == tabSideLeft || side == tabSideRight;
}

}

int32_t CCoreTabView::placement() const
{
    // Without a skin the tabs sit along the top and, by alignment(), run from the left.
    return m_skin ? m_skin->getTabPlacement() : int32_t{tabSideTop};
}

int32_t CCoreTabView::alignment() const
{
    return m_skin ? m_skin->getTabAlignment() : int32_t{tabSideLeft};
}

SMargins CCoreTabView::tabAreaMargins() const
{
    return m_skin ? m_skin->getTabAreaMargins() : SMargins{};
}

SMargins CCoreTabView::contentMargins() const
{
    return m_skin ? m_skin->getContentAreaMargins() : SMargins{};
}

CSize CCoreTabView::pageTextExtent(const Tab& tab) const
{
    const P<IFont> font = getFont();
    return getHostTextExtent(tab.page->getText(), PFrail<IFont>(font.get(), false), 0);
}

// The size a tab wants before layoutTabs stretches it across the strip: its layers' content with a
// skin, its padded text without one.
CSize CCoreTabView::naturalTabSize(Tab& tab) const
{
    if (tab.tabSkin) {
        const SLayoutSize content = tab.layers.getContentSize(nullptr, false);
        return {content.width, content.height};
    }
    const CSize text = pageTextExtent(tab);
    return {text.width + tabTextPadding, text.height + tabTextPadding};
}

namespace {

SMargins overlapMargins(const PC<ITabSkin>& tabSkin, CSize size)
{
    // The overlap is how far a tab and its neighbour lie over each other; a tab without a skin has
    // none.
    return tabSkin ? effectiveMargins(tabSkin->getOverlapMargins(), size) : SMargins{};
}

}

// Adds up the tabs along the alignment axis, taking off overlaps only where a tab has a neighbour.
// Three left-aligned tabs 50 wide, with overlaps of 3 on the left and 2 on the right, need 48 + 45
// + 47 = 140.
CSize CCoreTabView::measureTabStrip() const
{
    const int32_t align = alignment();
    CSize strip;
    for (size_t index = 0; index < m_tabs.size(); ++index) {
        Tab& tab = *m_tabs[index];
        CSize size = naturalTabSize(tab);
        const SMargins overlap = overlapMargins(tab.tabSkin, size);
        if (index > 0) {
            if (align == tabSideLeft)
                size.width -= overlap.left;
            else if (align == tabSideRight)
                size.width -= overlap.right;
            else if (align == tabSideTop)
                size.height -= overlap.top;
            else
                size.height -= overlap.bottom;
        }
        if (index + 1 < m_tabs.size()) {
            if (align == tabSideLeft)
                size.width -= overlap.right;
            else if (align == tabSideRight)
                size.width -= overlap.left;
            else if (align == tabSideTop)
                size.height -= overlap.bottom;
            else
                size.height -= overlap.top;
        }
        // Left and right alignment form a row, top and bottom a column. Across that axis the
        // largest tab decides.
        if (isSideways(align)) {
            strip.width += size.width;
            strip.height = std::max(strip.height, size.height);
        } else {
            strip.height += size.height;
            strip.width = std::max(strip.width, size.width);
        }
    }
    return strip;
}

CSize CCoreTabView::tabAreaNeed() const
{
    const CSize strip = measureTabStrip();
    const SMargins margins = tabAreaMargins();
    return {strip.width + margins.left + margins.right, strip.height + margins.top + margins.bottom};
}

// Works out the rectangles from the control's size and the tabs' need, so it must run after any
// change to either. With tabs on top of a 200 by 100 control, a strip 20 high and margins of 2 and
// 1, the tab area is 23 high and the content gets y = 23 and height 77.
void CCoreTabView::layoutAreas()
{
    const int32_t place = placement();
    const SMargins area = tabAreaMargins();
    const SMargins content = contentMargins();
    const CSize size = getSize();
    const CSize strip = measureTabStrip();

    // The tab area spans the whole edge it is placed on; only its thickness comes from the strip
    // and the margins.
    m_tabAreaRect = {0, 0, size.width, size.height};
    if (isSideways(place))
        m_tabAreaRect.width = area.left + area.right + strip.width;
    else
        m_tabAreaRect.height = area.top + area.bottom + strip.height;
    if (place == tabSideBottom)
        m_tabAreaRect.y = size.height - m_tabAreaRect.height;
    else if (place == tabSideRight)
        m_tabAreaRect.x = size.width - m_tabAreaRect.width;

    // The strip is what the margins leave of the tab area, so along the edge it can be longer than
    // the tabs need.
    m_tabStripRect = {m_tabAreaRect.x + area.left, m_tabAreaRect.y + area.top,
                      m_tabAreaRect.width - area.left - area.right, m_tabAreaRect.height - area.top - area.bottom};

    m_contentRect = {0, 0, size.width, size.height};
    if (place == tabSideLeft) {
        m_contentRect.x = m_tabAreaRect.x + m_tabAreaRect.width;
        m_contentRect.width = size.width - m_contentRect.x;
    } else if (place == tabSideTop) {
        m_contentRect.y = m_tabAreaRect.y + m_tabAreaRect.height;
        m_contentRect.height = size.height - m_contentRect.y;
    } else if (place == tabSideRight) {
        // With tabs on the right or at the bottom the content starts at 0 and ends where the tab
        // area begins, so that position is its size.
        m_contentRect.width = m_tabAreaRect.x;
    } else {
        m_contentRect.height = m_tabAreaRect.y;
    }

    m_contentInnerRect = {m_contentRect.x + content.left, m_contentRect.y + content.top,
                          m_contentRect.width - content.left - content.right,
                          m_contentRect.height - content.top - content.bottom};

    if (const P<IWindow> pages = m_front->getContentWindow())
        pages->setRect(m_contentInnerRect);
    // Layer managers get sizes only; paintSkin moves the origin to each area's corner.
    getLayerManager().setSize(m_contentRect.width, m_contentRect.height);
    m_tabAreaLayers.setSize(m_tabAreaRect.width, m_tabAreaRect.height);
    // Comes last because it places the tabs inside the m_tabStripRect set above.
    layoutTabs();
}

void CCoreTabView::layoutTabs()
{
    const int32_t align = alignment();
    // Right and bottom alignment place the last tab first, flush with the far edge, and work
    // backwards. The tabs still read in index order from left to right or top to bottom.
    const bool fromLast = align == tabSideRight || align == tabSideBottom;
    const CRect& strip = m_tabStripRect;
    const size_t count = m_tabs.size();
    CPoint cursor{strip.x, strip.y};
    for (size_t step = 0; step < count; ++step) {
        const size_t index = fromLast ? count - 1 - step : step;
        Tab& tab = *m_tabs[index];
        CSize size = naturalTabSize(tab);
        // Each tab fills the strip across the alignment axis, and the overlap is then taken from
        // this stretched size.
        if (isSideways(align))
            size.height = strip.height;
        else
            size.width = strip.width;
        const SMargins overlap = overlapMargins(tab.tabSkin, size);
        const CSize advance{size.width - overlap.left - overlap.right, size.height - overlap.top - overlap.bottom};

        // When working backwards this is the first tab placed, so it is set by its full size. In a
        // strip from 0 to 140 with tabs 50 wide and an advance of 45, the last lands at 90 and the
        // others at 45 and 0.
        if (index + 1 == count) {
            if (align == tabSideRight)
                cursor.x = strip.x + strip.width - size.width;
            else if (align == tabSideBottom)
                cursor.y = strip.y + strip.height - size.height;
        } else if (align == tabSideRight) {
            // Going backwards, the cursor moves by the tab's own advance before it is placed;
            // going forwards it moves after, at the end of the loop.
            cursor.x -= advance.width;
        } else if (align == tabSideBottom) {
            cursor.y -= advance.height;
        }

        const CRect rect{cursor.x, cursor.y, size.width, size.height};
        // A tab that only moves needs no new layer size, since painting shifts the origin to its
        // corner.
        if (rect.width != tab.rect.width || rect.height != tab.rect.height)
            tab.layers.setSize(rect.width, rect.height);
        tab.rect = rect;
        // The pointer is tested against hitRect while drawing uses rect; the two differ only by
        // the skin's core margins.
        tab.hitRect = tab.tabSkin ? applyMargins(rect, tab.tabSkin->getCoreMargins()) : rect;

        if (align == tabSideLeft)
            cursor.x += advance.width;
        else if (align == tabSideTop)
            cursor.y += advance.height;
    }
}

void CCoreTabView::sizeChanged()
{
    getLayerManager().setSize(getSize().width, getSize().height);
    layoutAreas();
}

SLayoutSize CCoreTabView::computeDefaultSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return {-1, -1, true, true};
    SLayoutSize limit{0, 0, true, true};
    // Sums a single row: texts of 30 by 12 and 40 by 12 give 34 + 44 = 78 by 16. With no tabs the
    // limit is 0 by 0.
    for (const auto& tab : m_tabs) {
        const CSize text = pageTextExtent(*tab);
        limit.width += text.width + tabTextPadding;
        limit.height = std::max(limit.height, text.height + tabTextPadding);
    }
    return limit;
}

// The same limit serves each type: along the placement axis tabs and content margins add up,
// across it the larger one counts. Tabs needing 140 by 23 on top, with margins totalling 4 each
// way, give 140 by 27.
SLayoutSize CCoreTabView::computeSkinSizeLimit(int32_t)
{
    const CSize tabs = tabAreaNeed();
    const SMargins margins = contentMargins();
    const CSize content{margins.left + margins.right, margins.top + margins.bottom};
    SLayoutSize limit{0, 0, true, true};
    if (m_skin && isSideways(placement())) {
        limit.height = content.height > tabs.height || content.height == -1 ? content.height : tabs.height;
        limit.width = content.width == -1 ? -1 : tabs.width + content.width;
    } else {
        limit.width = content.width > tabs.width || content.width == -1 ? content.width : tabs.width;
        limit.height = content.height == -1 ? -1 : tabs.height + content.height;
    }
    return limit;
}

// Adds the margins, then room for the tabs. A client of 100 by 50 with margins totalling 4 each
// way becomes 104 by 54, and tabs of 140 by 23 on top make it 140 by 77.
CSize CCoreTabView::clientToWindowSize(CSize size) const
{
    const SMargins margins = contentMargins();
    CSize outer{size.width + margins.left + margins.right, size.height + margins.top + margins.bottom};
    const CSize tabs = tabAreaNeed();
    if (isSideways(placement())) {
        outer.height = std::max(outer.height, tabs.height);
        outer.width += tabs.width;
    } else {
        outer.width = std::max(outer.width, tabs.width);
        outer.height += tabs.height;
    }
    return outer;
}

// Takes off what clientToWindowSize adds, but cannot tell when the tabs forced the size up: 140 by
// 77 from the example there comes back as 136 by 50, not 100 by 50.
CSize CCoreTabView::windowToClientSize(CSize size) const
{
    const CSize tabs = tabAreaNeed();
    CSize client = size;
    if (isSideways(placement()))
        client.width -= tabs.width;
    else
        client.height -= tabs.height;
    const SMargins margins = contentMargins();
    client.width -= margins.left + margins.right;
    client.height -= margins.top + margins.bottom;
    return client;
}

}
