// The skinned tab view core: its tabs, its skins and states, and the input
// that moves the pointer over the tabs and picks pages.
#include "korvo/gui/skinned/controls/CoreTabView.h"

#include "korvo/Cast.h"
#include "korvo/ConstArray.h"
#include "korvo/Enumerations.h"
#include "korvo/gui/skinned/LayerList.h"
#include "korvo/gui/skinned/LayerState.h"
#include "korvo/gui/window/MouseEvents.h"
#include "korvo/gui/window/VirtualWindowParent.h"

#include <utility>

namespace korvo::gui::skin {

namespace {

constexpr int32_t tabStateCount = 5;
constexpr int32_t areaStateCount = 3;
// The view's states are 0 at rest, 1 with the pointer over the control and 2 while disabled. Both
// area backgrounds share them.
constexpr int32_t viewStateDisabled = 2;

// Every layer the skin uses in its states and transitions.
void addSkinLayers(CLayerManager& layers, const IStateSkin* skin, int32_t stateCount)
{
    if (!skin)
        return;
    // Each state's layers are added along with those for each from-to pair, so three states make 3
    // + 9 = 12 calls. Layers have to be in the manager before applyStateLayers picks among them.
    for (int32_t from = 0; from < stateCount; ++from) {
        addLayers(layers, skin->getStateLayers(from));
        for (int32_t to = 0; to < stateCount; ++to)
            addLayers(layers, skin->getTransitionLayers(from, to));
    }
}

// Shows the layers of the transition (when the states differ) and of the
// new state; true when the shown layers changed.
bool applyStateLayers(const IStateSkin* skin, CLayerManager& layers, int32_t from, int32_t to)
{
    // Transition layers go into the list ahead of the new state's own. Passing the same state
    // twice shows that state without a transition, which is how a freshly loaded skin is brought
    // up. The skin must not be null here.
    const P<CConstArray> shown = adopt(new CConstArray);
    if (from != to)
        shown->addAll(skin->getTransitionLayers(from, to).get());
    shown->addAll(skin->getStateLayers(to).get());
    const P<IConstEnum> shownLayers = shown->getConstEnum();
    return layers.applyLayers(*shownLayers);
}

bool containsInclusive(const CRect& rect, CPoint point)
{
    // Both edges count as inside: a rectangle at 0 with width 10 is hit from 0 through 10. Tabs
    // that touch or overlap can therefore both be hit, and callers settle it by taking the last.
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y
        && point.y <= rect.y + rect.height;
}

}

CCoreTabView::Tab::Tab(IWindow* window, ITabViewPage* tabPage)
    : page(tabPage)
    , layers(PFrail<IWindow>(window, false), adopt<ITextSource>(new CTabTextSource(P<ITabViewPage>(tabPage))))
{
}

CCoreTabView::CCoreTabView(ITabView* front)
    : CCoreWindow(front)
    , m_tabAreaLayers(PFrail<IWindow>(front, false),
                      adopt<ITextSource>(new CWindowTextSource(PFrail<IWindow>(front, false))))
    , m_front(front)
    , m_viewState(isEnabled() ? 0 : viewStateDisabled)
{
    setDefaultSkinID(String::fromLatin1Literal("tabview"));
    lookupSkin(false);
    updateEventFlags();
    // Pages the front already has go through the same path as later insertions. This must happen
    // before the active index is set, since setActivePageIndex finds its tab in m_tabs.
    const int32_t count = front->getPageCount();
    for (int32_t index = 0; index < count; ++index)
        pageInserted(index, front->getPage(index).get());
    // A core made again later finds a page already active.
    setActivePageIndex(front->getActivePage().get(), front->getActivePageIndex());
}

CCoreTabView::~CCoreTabView() = default;

void CCoreTabView::pageInserting(int32_t, ITabViewPage*)
{
}

void CCoreTabView::pageInserted(int32_t index, ITabViewPage* page)
{
    auto tab = std::make_unique<Tab>(getOuterWindow(), page);
    updateTabSkin(*tab);
    showTabState(*tab, tab->state, false);
    const auto size = static_cast<int32_t>(m_tabs.size());
    // An index below 0 or past the end appends the tab.
    const int32_t at = index < 0 || index > size ? size : index;
    // The vector owns the tabs through unique_ptr, so shifting its elements does not move the
    // tabs, and the raw m_activeTab and m_hoverTab pointers stay valid.
    m_tabs.insert(m_tabs.begin() + at, std::move(tab));
    layoutAreas();
    redraw(nullptr, true);
}

void CCoreTabView::pageRemoving(ITabViewPage*, int32_t)
{
}

void CCoreTabView::pageRemoved(ITabViewPage*, int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_tabs.size()))
        return;
    // Both raw pointers have to let go of the tab before the erase destroys it. No other tab is
    // made active here; that waits for the next setActivePageIndex.
    const Tab* tab = m_tabs[static_cast<size_t>(index)].get();
    if (tab == m_activeTab)
        m_activeTab = nullptr;
    if (tab == m_hoverTab)
        m_hoverTab = nullptr;
    m_tabs.erase(m_tabs.begin() + index);
    layoutAreas();
}

void CCoreTabView::allPagesRemoving()
{
}

void CCoreTabView::allPagesRemoved()
{
    // The pointers are cleared before the tabs they point to are destroyed.
    m_activeTab = nullptr;
    m_hoverTab = nullptr;
    m_tabs.clear();
    layoutAreas();
}

void CCoreTabView::setActivePageIndex(ITabViewPage*, int32_t index)
{
    // -1 (or an index of no tab) leaves no tab active.
    Tab* next = index >= 0 && index < static_cast<int32_t>(m_tabs.size()) ? m_tabs[static_cast<size_t>(index)].get()
                                                                          : nullptr;
    if (next == m_activeTab)
        return;
    // The member changes before either update, because updateTabState compares each tab with
    // m_activeTab; the former tab then works out as inactive and the next one as active.
    Tab* former = std::exchange(m_activeTab, next);
    if (former)
        updateTabState(*former);
    if (next)
        updateTabState(*next);
    redrawTabStrip();
}

void CCoreTabView::pageChanged(ITabViewPage*)
{
    layoutAreas();
    redraw(nullptr, true);
}

void CCoreTabView::pageStateChanged(ITabViewPage* page)
{
    bool changed = false;
    for (const auto& tab : m_tabs)
        if (tab->page == page)
            changed = updateTabSkin(*tab) || changed;
    if (!changed)
        return;
    layoutAreas();
    redraw(nullptr, true);
}

uint32_t CCoreTabView::computeEventFlags() const
{
    return CCoreWindow::computeEventFlags() | virtualEventMouseMove | virtualEventMouseButton
        | virtualEventMouseCross;
}

void CCoreTabView::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    // The base class goes first because updateTabState below does nothing unless isEnabled() is
    // already true.
    CCoreWindow::setEnabled(enabled);
    // m_hover is kept up to date by mouseCrossed even while disabled, so enabling the control
    // under the pointer goes straight to the hover state.
    const int32_t next = enabled ? m_hover : viewStateDisabled;
    if (next != m_viewState)
        showViewState(std::exchange(m_viewState, next), true);
    // Tabs have no state of their own for disabled and simply keep their last one. Any change of
    // active or hovered tab in the meantime is caught up here.
    if (enabled)
        for (const auto& tab : m_tabs)
            updateTabState(*tab);
}

void CCoreTabView::loadSkinLayers()
{
    // m_skin stays null when the skin is no tab view skin, and the rest of the class then falls
    // back to plain drawing and default geometry.
    m_skin = PC<ITabViewSkin>(cast<ITabViewSkin>(getSkin().get()));
    getLayerManager().clearLayers();
    m_tabAreaLayers.clearLayers();
    if (m_skin) {
        addSkinLayers(getLayerManager(), m_skin->getContentAreaBackground().get(), areaStateCount);
        addSkinLayers(m_tabAreaLayers, m_skin->getTabAreaBackground().get(), areaStateCount);
    }
    for (auto tab = m_tabs.rbegin(); tab != m_tabs.rend(); ++tab)
        updateTabSkin(**tab);
    // New margins and tab layers can change each size, so the areas are laid out again once all
    // tabs have their skins.
    layoutAreas();
}

void CCoreTabView::showState(bool redraw)
{
    showViewState(m_viewState, redraw);
    for (auto tab = m_tabs.rbegin(); tab != m_tabs.rend(); ++tab)
        showTabState(**tab, (*tab)->state, redraw);
}

// Looks for a skin under the page's own ID first, then for the shared fallback. Returns true only
// when the tab's skin really changed, which lets pageStateChanged skip the layout and the redraw.
bool CCoreTabView::updateTabSkin(Tab& tab)
{
    PC<ITabSkin> tabSkin;
    if (m_skin) {
        tabSkin = m_skin->getTabSkin(tab.page->getID());
        if (!tabSkin)
            tabSkin = m_skin->getTabSkin(String::fromLatin1Literal(""));
    }
    if (tabSkin == tab.tabSkin)
        return false;
    // The skin is stored before showTabState, which reads it from the tab. The from state equals
    // the tab's state, so no transition plays.
    tab.tabSkin = tabSkin;
    tab.layers.clearLayers();
    addSkinLayers(tab.layers, tabSkin.get(), tabStateCount);
    showTabState(tab, tab.state, false);
    return true;
}

void CCoreTabView::updateTabState(Tab& tab)
{
    // While disabled the tab's state is left frozen; setEnabled runs this again for each tab
    // later.
    if (!isEnabled())
        return;
    // Gives 0 for the active tab, 1 for the active tab under the pointer, 2 for another tab and 3
    // for another tab under the pointer. paintTabWithoutSkin relies on the same numbers.
    const int32_t next = (&tab == m_activeTab ? 0 : 2) + (&tab == m_hoverTab ? 1 : 0);
    if (next != tab.state)
        showTabState(tab, std::exchange(tab.state, next), true);
}

void CCoreTabView::showTabState(Tab& tab, int32_t from, bool redraw)
{
    bool changed = false;
    if (tab.tabSkin && isVisible())
        changed = applyStateLayers(tab.tabSkin.get(), tab.layers, from, tab.state);
    // A tab without a skin has no layers that could report a change, yet its plain colours depend
    // on the state, so it is redrawn regardless.
    if ((changed || !tab.tabSkin) && redraw)
        redrawTabStrip();
}

void CCoreTabView::showViewState(int32_t from, bool redraw)
{
    bool changed = false;
    if (m_skin && isVisible()) {
        if (const P<IActiveFieldSkin> content = m_skin->getContentAreaBackground())
            changed = applyStateLayers(content.get(), getLayerManager(), from, m_viewState);
        // The call comes before || changed so that the tab area is updated even when the content
        // area has already changed.
        if (const P<IActiveFieldSkin> tabArea = m_skin->getTabAreaBackground())
            changed = applyStateLayers(tabArea.get(), m_tabAreaLayers, from, m_viewState) || changed;
    }
    if ((changed || !m_skin) && redraw)
        getOuterWindow()->redraw(nullptr, true);
}

void CCoreTabView::redrawTabStrip()
{
    redraw(&m_tabStripRect, false);
}

void CCoreTabView::mouseButton(IMouseButtonEvent* event)
{
    CCoreWindow::mouseButton(event);
    if (event->getButton() != mouseButtonLeft || event->getAction() != mouseButtonDown)
        return;
    // Also while disabled; every hit tab is asked for, the last one wins.
    const CPoint position = event->getPosition();
    // The click goes to the front's setActivePageIndex and not to this core's own. The size of
    // m_tabs and m_activeTab are read afresh on each pass, so the loop follows whatever that call
    // changes in them.
    const P<ITabView> front(m_front);
    for (size_t index = 0; index < m_tabs.size(); ++index) {
        const Tab* tab = m_tabs[index].get();
        if (tab != m_activeTab && containsInclusive(tab->hitRect, position))
            front->setActivePageIndex(static_cast<int32_t>(index));
    }
}

void CCoreTabView::mouseMoved(IMouseMoveEvent* event)
{
    CCoreWindow::mouseMoved(event);
    const CPoint position = event->getPosition();
    Tab* hit = nullptr;
    // The loop runs to its end, so among overlapping tabs the last one hit is taken, matching the
    // choice in mouseButton.
    for (const auto& tab : m_tabs)
        if (containsInclusive(tab->hitRect, position))
            hit = tab.get();
    if (hit == m_hoverTab)
        return;
    // m_hoverTab is tracked while disabled as well; only the tab states wait. As with the active
    // tab, it must change before the updates that compare against it.
    Tab* former = std::exchange(m_hoverTab, hit);
    if (isEnabled()) {
        if (former)
            updateTabState(*former);
        if (hit)
            updateTabState(*hit);
    }
    redrawTabStrip();
}

void CCoreTabView::mouseCrossed(IMouseCrossEvent* event)
{
    CCoreWindow::mouseCrossed(event);
    int32_t hover = 1;
    if (event->getKind() == mouseLeft) {
        // The hovered tab is dropped here because mouseMoved only clears it on a move to a point
        // outside the tabs.
        if (Tab* former = std::exchange(m_hoverTab, nullptr))
            updateTabState(*former);
        hover = 0;
    }
    if (hover == m_hover)
        return;
    // Remembered even while disabled, when the shown state must stay viewStateDisabled; setEnabled
    // reads it back.
    m_hover = hover;
    if (isEnabled())
        showViewState(std::exchange(m_viewState, hover), true);
}

}
