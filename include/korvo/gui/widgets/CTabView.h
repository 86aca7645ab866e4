// The tab view front (TabView.h). Its only child is the content window, a
// canvas window with a layer layout that always fills the client area; a
// layout set on the view itself is ignored. Its size limits are those of
// the content window, that is of the page windows, raised to the core's.
#pragma once

#include "korvo/Array.h"
#include "korvo/Callbacks.h"
#include "korvo/P.h"
#include "korvo/gui/widgets/TabView.h"
#include "korvo/gui/window/CWindow.h"

#include <cstdint>

namespace korvo::gui {

class CTabView : public CWindow, public virtual ITabView {
public:
    CTabView(const IValueList* properties, IWindowSystem* windowSystem);
    ~CTabView() override;
    CTabView(const CTabView&) = delete;
    CTabView& operator=(const CTabView&) = delete;

    P<ITabViewPage> createPage(const String& text) override;
    void addPage(ITabViewPage* page) override;
    void insertPage(int32_t index, ITabViewPage* page) override;
    void removePageAt(int32_t index) override;
    int32_t removePage(ITabViewPage* page) override;
    void removeAllPages() override;
    int32_t getPageCount() const override;
    P<ITabViewPage> getPage(int32_t index) const override;
    P<IEnum> getPages() const override;
    int32_t indexOfPage(ITabViewPage* page) const override;
    int32_t setActivePage(ITabViewPage* page) override;
    void setActivePageIndex(int32_t index) override;
    P<ITabViewPage> getActivePage() const override;
    int32_t getActivePageIndex() const override;
    CCallbackRecord*& getCallbacks() override;
    void pageStateChanged(ITabViewPage* page) override;
    void pageChanged(ITabViewPage* page) override;
    void pageSelected(ITabViewPage* page, int32_t index) override;
    P<IWindow> getContentWindow() const override;

protected:
    void createCore() override;
    void deleteCore() override;
    void doSetLayoutSize(const SLayoutSize& size) override;
    SLayoutSize doGetSizeLimit(int32_t type) override;
    void doSetLayout(ILayout* layout) override;

private:
    // Shows the page (null: none) as the active one and runs the
    // callbacks; the core is told only when tellCore is set.
    void activate(ITabViewPage* page, int32_t index, bool tellCore);

    P<ICoreTabView> m_tabViewCore;
    P<IWindow> m_contentWindow;
    P<CArray> m_pages = newArrayObject();
    ITabViewPage* m_activePage = nullptr;
    int32_t m_activeIndex = -1;
    CCallbackRecord* m_callbacks = nullptr;
};

}
