// The skinned tab view core's drawing: the backgrounds and tabs from the
// skin, and plain tabs for tabs or views without one.
#include "korvo/gui/skinned/PlainColors.h"
#include "korvo/gui/skinned/controls/CoreTabView.h"

namespace korvo::gui::skin {

namespace {

CPoint cornerOf(const CRect& rect)
{
    return {rect.x, rect.y};
}

CPoint negated(CPoint point)
{
    return {-point.x, -point.y};
}

// Layers draw from their own origin, so it is moved to the corner and back again, leaving the draw
// object as it was for the next caller.
void paintAt(IDraw* draw, CPoint corner, CLayerManager& layers)
{
    draw->translate(corner);
    layers.paint(*draw);
    draw->translate(negated(corner));
}

}

void CCoreTabView::paintSkin(IDraw* draw)
{
    paintAt(draw, cornerOf(m_contentRect), getLayerManager());
    paintAt(draw, cornerOf(m_tabAreaRect), m_tabAreaLayers);
    // The active tab last, over its neighbours.
    for (const auto& tab : m_tabs)
        if (tab.get() != m_activeTab)
            paintTab(draw, *tab);
    if (m_activeTab)
        paintTab(draw, *m_activeTab);
}

void CCoreTabView::paintTab(IDraw* draw, Tab& tab)
{
    if (tab.tabSkin)
        paintAt(draw, cornerOf(tab.rect), tab.layers);
    else
        paintTabWithoutSkin(draw, tab);
}

void CCoreTabView::paintWithoutSkin(IDraw* draw)
{
    draw->setColor(plain::white);
    draw->fillRect(getClientRect());
    for (const auto& tab : m_tabs)
        paintTabWithoutSkin(draw, *tab);
}

void CCoreTabView::paintTabWithoutSkin(IDraw* draw, const Tab& tab)
{
    P<IFont> font = getFont();
    // The control may have no font of its own; the outer window's default then stands in.
    if (!font)
        font = getOuterWindow()->getDefaultFont();
    draw->setFont(font);
    // Reads the numbers updateTabState assigns: 0 and 1 are active, 1 and 3 are under the pointer.
    const bool active = tab.state == 0 || tab.state == 1;
    const bool hovered = tab.state == 1 || tab.state == 3;
    draw->setColor(hovered ? plain::lightGrey : plain::white);
    draw->fillRect(tab.rect);
    const CColor outline = active ? plain::blue : plain::black;
    draw->setColor(outline);
    draw->drawRect(tab.rect);
    // The outline colour is still set, so the active tab's text is blue like its frame.
    draw->drawTextInRect(tab.rect, tab.page->getText(), 0.5, 0.5, false);
}

}
