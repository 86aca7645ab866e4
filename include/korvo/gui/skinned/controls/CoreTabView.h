// The skinned tab view core: one tab per page of the front, a tab area on
// one side of the control (placement) with the tabs in a row or a column
// (alignment), and the content area, where the front's content window goes.
// The base's layer manager holds the content-area background, an own one
// the tab-area background, and each tab one of its own.
//
// Tab states: 0 active, 1 active under the pointer, 2 inactive, 3 inactive
// under the pointer; the backgrounds': 0 normal, 1 hover, 2 disabled. A
// disabled view keeps its tabs' states, and a press still changes the page.
// GUI thread only.
#pragma once

#include "korvo/gui/skinned/CoreWindow.h"
#include "korvo/gui/skinned/Margins.h"
#include "korvo/gui/skinned/Skin.h"
#include "korvo/gui/widgets/TabView.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace korvo::gui::skin {

class CCoreTabView : public CCoreWindow, public virtual ICoreTabView {
public:
    explicit CCoreTabView(ITabView* front);
    ~CCoreTabView() override;

    void pageInserting(int32_t index, ITabViewPage* page) override;
    void pageInserted(int32_t index, ITabViewPage* page) override;
    void pageRemoving(ITabViewPage* page, int32_t index) override;
    void pageRemoved(ITabViewPage* page, int32_t index) override;
    void allPagesRemoving() override;
    void allPagesRemoved() override;
    void setActivePageIndex(ITabViewPage* page, int32_t index) override;
    void pageChanged(ITabViewPage* page) override;
    void pageStateChanged(ITabViewPage* page) override;

    uint32_t computeEventFlags() const override;
    void paintSkin(IDraw* draw) override;
    void paintWithoutSkin(IDraw* draw) override;
    void setEnabled(bool enabled) override;
    CSize clientToWindowSize(CSize size) const override;
    CSize windowToClientSize(CSize size) const override;
    SLayoutSize computeDefaultSizeLimit(int32_t type) override;
    SLayoutSize computeSkinSizeLimit(int32_t type) override;
    void loadSkinLayers() override;
    void showState(bool redraw) override;
    void mouseMoved(IMouseMoveEvent* event) override;
    void mouseButton(IMouseButtonEvent* event) override;
    void mouseCrossed(IMouseCrossEvent* event) override;
    void sizeChanged() override;

private:
    struct Tab {
        Tab(IWindow* window, ITabViewPage* page);

        ITabViewPage* page;
        CRect rect;
        CRect hitRect;
        int32_t state = 2;
        PC<ITabSkin> tabSkin;
        CLayerManager layers;
    };

    // Placement and alignment (ETabSide) and the margins of the kind skin,
    // top, left and zero without one.
    int32_t placement() const;
    int32_t alignment() const;
    SMargins tabAreaMargins() const;
    SMargins contentMargins() const;
    // The tab strip's need plus the tab-area margins.
    CSize tabAreaNeed() const;

    CSize naturalTabSize(Tab& tab) const;
    CSize measureTabStrip() const;
    void layoutAreas();
    void layoutTabs();
    bool updateTabSkin(Tab& tab);
    void updateTabState(Tab& tab);
    void showTabState(Tab& tab, int32_t from, bool redraw);
    void showViewState(int32_t from, bool redraw);
    void paintTab(IDraw* draw, Tab& tab);
    void paintTabWithoutSkin(IDraw* draw, const Tab& tab);
    CSize pageTextExtent(const Tab& tab) const;
    void redrawTabStrip();

    CLayerManager m_tabAreaLayers;
    ITabView* m_front;
    int32_t m_viewState;
    int32_t m_hover = 0;
    PC<ITabViewSkin> m_skin;
    std::vector<std::unique_ptr<Tab>> m_tabs;
    Tab* m_activeTab = nullptr;
    Tab* m_hoverTab = nullptr;
    CRect m_tabAreaRect;
    CRect m_tabStripRect;
    CRect m_contentRect;
    CRect m_contentInnerRect;
};

}
