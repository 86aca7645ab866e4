/*
 * Implements a panel that shows part of a larger content panel, with a header panel above it that
 * scrolls only sideways. The scroll position is kept here; a change moves both sub-panels, then
 * tells the core, then the callbacks. Layout works out the sub-panel sizes from the view size,
 * which the core supplies if there is one. The constructor creates both sub-panels, and the other
 * methods use them without a null check. Positions and edges are computed in 64 bits and clamped,
 * so extreme values do not wrap.
 */
#include "korvo/gui/widgets/CScrollPanel.h"

#include "korvo/SaturatedInt.h"
#include "korvo/gui/window/GuiKeys.h"

#include <algorithm>

namespace korvo::gui {

namespace {

struct SSubPanelSizes {
    SLayoutSize content;
    SLayoutSize top;
};

// The layout sizes of the sub-panels for the panel's own layout size and its
// view, from their minimum sizes: the content never smaller than the view
// (exactly the view's width when scrolling only vertically, its height when
// scrolling only horizontally), the header as wide as the content.
SSubPanelSizes sizeSubPanels(int32_t mode, const SLayoutSize& own, CSize view, SLayoutSize content, SLayoutSize top)
{
    // For a view of 200 x 100, a content minimum of 50 x 300 and a header minimum of 80 x 20,
    // vertical mode gives a content of 200 x 300 and a header of 200 x 20.
    if (mode == scrollModeVertical) {
        content.width = view.width;
        top.width = view.width;
        content.widthSet = own.widthSet;
        top.widthSet = own.widthSet;
    } else {
        // With the same view in horizontal mode, a content minimum of 350 x 400 and a header
        // minimum of 260 x 20 give a content of 350 x 100 and a header of 350 x 20.
        if (mode == scrollModeHorizontal) {
            content.height = view.height;
            content.heightSet = own.heightSet;
        }
        top.width = std::max(top.width, view.width);
        content.width = std::max(content.width, view.width);
    }
    content.height = std::max(content.height, view.height);
    const int32_t width = std::max(content.width, top.width);
    content.width = width;
    top.width = width;

    // The view is worked out from the panel's width and height together, so no size derived from
    // it counts as known until both are. The two widths also depend on each other and share one
    // flag.
    const bool ownKnown = own.widthSet && own.heightSet;
    const bool widthKnown = ownKnown && content.widthSet && top.widthSet;
    content.widthSet = widthKnown;
    top.widthSet = widthKnown;
    content.heightSet = content.heightSet && ownKnown;
    return {content, top};
}

// The scroll position that brings the rectangle into the visible one along
// one axis: the far edge into view, then the near edge, which wins.
int32_t scrollToShow(int32_t start, int32_t extent, int32_t visibleStart, int32_t visibleExtent)
{
    int64_t position = visibleStart;
    // With 0 to 60 visible, a span from 50 to 80 gives 80 - 60 = 20. A span from 50 to 150 gives
    // 90, which the minimum below lowers to 50, so its start is shown.
    if (int64_t{start} + extent > int64_t{visibleStart} + visibleExtent)
        position = int64_t{start} + extent - visibleExtent;
    return clampToInt32(std::min<int64_t>(position, start));
}

bool spanInside(int32_t start, int32_t extent, int32_t visibleStart, int32_t visibleExtent)
{
    // The last unit inside the span, not the one after it: with 100 visible from 0, start 70 and
    // extent 30 end at 99 and are inside, while extent 31 is not. An empty span at 100 also ends
    // at 99 and counts as inside.
    const int64_t last = int64_t{start} + extent - 1;
    return start >= visibleStart && last <= int64_t{visibleStart} + visibleExtent - 1;
}

// The content's offset that shows the scroll position.
int32_t negated(int32_t position)
{
    // Widened first because the lowest int32_t has no positive counterpart in 32 bits.
    return clampToInt32(-int64_t{position});
}

}

CScrollPanel::CScrollPanel(const IValueList* properties, IWindowSystem* windowSystem)
    : CWindow(properties, windowSystem)
{
    // Both sub-panels are made here and not in setup, so that they exist however the panel is
    // constructed.
    m_contentPanel = adopt(new CScrollContentPanel(this));
    addChild(m_contentPanel.get(), nullptr);
    m_topPanel = adopt(new CScrollTopPanel(this));
    addChild(m_topPanel.get(), nullptr);
}

CScrollPanel::CScrollPanel(IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                           const IValueList* properties, IWindowSystem* windowSystem)
    : CScrollPanel(properties, windowSystem)
{
    setup(String::emptyUTF8(), parent, group, layoutParams, properties);
}

CScrollPanel::~CScrollPanel()
{
    CWindow::dispose();
    clearCallbacks(m_scrollCallbacks);
    // References handed out by getContentPanel and getTopPanel may outlive this object, so the
    // sub-panels are detached from it before they are let go.
    m_topPanel->detachScrollPanel();
    m_contentPanel->detachScrollPanel();
    m_topPanel = nullptr;
    m_contentPanel = nullptr;
    m_scrollCore = nullptr;
}

void CScrollPanel::setScrollMode(int32_t mode)
{
    // doUpdateLayout reads this field, so the sub-panels get their sizes for the new mode the next
    // time it runs.
    m_scrollMode = mode;
    if (m_scrollCore)
        m_scrollCore->setScrollMode(mode);
}

int32_t CScrollPanel::getScrollMode() const
{
    return m_scrollMode;
}

void CScrollPanel::setVertScrollFactor(double factor)
{
    m_vertScrollFactor = factor;
    if (m_scrollCore)
        m_scrollCore->setVertScrollFactor(factor);
}

double CScrollPanel::getVertScrollFactor() const
{
    return m_vertScrollFactor;
}

void CScrollPanel::setHorzScrollFactor(double factor)
{
    m_horzScrollFactor = factor;
    if (m_scrollCore)
        m_scrollCore->setHorzScrollFactor(factor);
}

double CScrollPanel::getHorzScrollFactor() const
{
    return m_horzScrollFactor;
}

void CScrollPanel::setWheelScrolling(bool wheelScrolling)
{
    m_wheelScrolling = wheelScrolling;
    if (m_scrollCore)
        m_scrollCore->setWheelScrolling(wheelScrolling);
}

bool CScrollPanel::isWheelScrolling() const
{
    return m_wheelScrolling;
}

void CScrollPanel::setScrollPosition(CPoint position)
{
    // Also ends the loop when the core or a callback sets the same position again, as the field is
    // stored before either is called.
    if (position == m_scrollPosition)
        return;
    // A callback may drop the last outside reference.
    const P<IScrollPanel> self(this);
    m_scrollPosition = position;
    // The header follows sideways only. With a header 20 high, position (30, 50) puts the header
    // at (-30, 0) and the content at (-30, -30).
    m_topPanel->setPosition({negated(position.x), 0});
    m_contentPanel->setPosition(contentPosition(position));
    if (m_scrollCore)
        m_scrollCore->setScrollPosition(position);
    callCallbacks(m_scrollCallbacks, static_cast<IScrollPanel*>(this));
}

CPoint CScrollPanel::getScrollPosition() const
{
    return m_scrollPosition;
}

CSize CScrollPanel::getViewSize() const
{
    // Without a core the whole panel counts as the view.
    return m_scrollCore ? m_scrollCore->getViewSize() : getSize();
}

CRect CScrollPanel::getVisibleRect() const
{
    const CPoint position = getScrollPosition();
    const CSize view = getViewSize();
    return {position.x, position.y, view.width, view.height};
}

CSize CScrollPanel::getViewSizeFor(CSize size) const
{
    return m_scrollCore ? m_scrollCore->getViewSizeFor(size) : size;
}

void CScrollPanel::ensureVisible(const CRect& rect)
{
    const CRect visible = getVisibleRect();
    if (spanInside(rect.x, rect.width, visible.x, visible.width)
        && spanInside(rect.y, rect.height, visible.y, visible.height))
        return;
    // An axis that is already in view keeps its position, so only the other one moves.
    setScrollPosition({scrollToShow(rect.x, rect.width, visible.x, visible.width),
                       scrollToShow(rect.y, rect.height, visible.y, visible.height)});
}

PC<IScrollContentPanel> CScrollPanel::getContentPanelConst() const
{
    return PC<IScrollContentPanel>(m_contentPanel.get());
}

P<IScrollContentPanel> CScrollPanel::getContentPanel()
{
    return P<IScrollContentPanel>(m_contentPanel.get());
}

PC<IScrollTopPanel> CScrollPanel::getTopPanelConst() const
{
    return PC<IScrollTopPanel>(m_topPanel.get());
}

P<IScrollTopPanel> CScrollPanel::getTopPanel()
{
    return P<IScrollTopPanel>(m_topPanel.get());
}

CCallbackRecord*& CScrollPanel::getScrollCallbacks()
{
    return m_scrollCallbacks;
}

void CScrollPanel::createCore()
{
    createKindCore<ICoreScrollPanelFactory>(coreScrollPanelFactoryKey, static_cast<IScrollPanel*>(this),
                                            m_scrollCore);
}

void CScrollPanel::deleteCore()
{
    deleteKindCore(m_scrollCore);
}

bool CScrollPanel::doUpdateLayout(bool force)
{
    // Read before the new sizes are set, since the comparison of flags below needs the old ones.
    const SLayoutSize contentBefore = m_contentPanel->getLayoutSize();
    const SLayoutSize topBefore = m_topPanel->getLayoutSize();
    const SLayoutSize own = getLayoutSize();
    const SSubPanelSizes sizes =
        sizeSubPanels(m_scrollMode, own, getViewSizeFor({own.width, own.height}),
                      m_contentPanel->getSizeLimit(sizeTypeMinimum), m_topPanel->getSizeLimit(sizeTypeMinimum));
    m_contentPanel->setLayoutSize(sizes.content);
    m_topPanel->setLayoutSize(sizes.top);
    // Runs after the sub-panels have their new sizes. The result is stored first, so the inherited
    // layout is done even when the flags alone already report a change.
    const bool windowChanged = CWindow::doUpdateLayout(force);
    // Only the flags are compared; a sub-panel whose width or height changed in number alone does
    // not count here.
    const bool flagsChanged = sizes.content.widthSet != contentBefore.widthSet
        || sizes.content.heightSet != contentBefore.heightSet || sizes.top.widthSet != topBefore.widthSet
        || sizes.top.heightSet != topBefore.heightSet;
    return flagsChanged || windowChanged;
}

void CScrollPanel::doSetLayoutPosition(CPoint position)
{
    CWindow::doSetLayoutPosition(position);
    // The content starts below the header, whose height may have changed in the layout, so its
    // position is worked out again although the scroll position is the same.
    m_contentPanel->setPosition(contentPosition(m_scrollPosition));
    if (m_scrollCore)
        m_scrollCore->updateScrollBars();
}

CPoint CScrollPanel::contentPosition(CPoint scrollPosition) const
{
    return {negated(scrollPosition.x), clampToInt32(int64_t{m_topPanel->getSize().height} - scrollPosition.y)};
}

}
