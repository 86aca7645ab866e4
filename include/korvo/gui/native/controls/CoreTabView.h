// The native core of a tab view: a "SysTabControl32" control with one tab
// per page of the front, in the front's order. The core counts the tabs it
// made, shows the active page's tab when the front sets it (silently), and
// tells the front through pageSelected when the user picks a tab. The
// content window of the front always fills the control's display area,
// which is also the client area of the toolkit's size conversions. The
// tab texts go through the narrow messages when a Unicode property-sheet
// page cannot be made. The front is not retained. GUI thread only.
#pragma once

#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/widgets/TabView.h"

namespace korvo::gui::win32 {

class CCoreTabView : public CCoreWindow, public virtual ICoreTabView {
public:
    static P<CCoreTabView> create(ITabView* front, IWin32WindowSystem* windowSystem);

    CCoreTabView(ITabView* front, IWin32WindowSystem* windowSystem, HWND window);

    // ICoreTabView.
    void pageInserting(int32_t index, ITabViewPage* page) override;
    void pageInserted(int32_t index, ITabViewPage* page) override;
    void pageRemoving(ITabViewPage* page, int32_t index) override;
    void pageRemoved(ITabViewPage* page, int32_t index) override;
    void allPagesRemoving() override;
    void allPagesRemoved() override;
    void setActivePageIndex(ITabViewPage* page, int32_t index) override;
    void pageChanged(ITabViewPage* page) override;
    void pageStateChanged(ITabViewPage* page) override;

    // Moves the control, then places the content window on its display
    // area.
    void setRect(const CRect& rect) override;
    // Between the tab view's size and its display area's.
    CSize clientToWindowSize(CSize size) const override;
    CSize windowToClientSize(CSize size) const override;

    // True when the tab texts go through the narrow messages.
    bool usesNarrowTexts() const { return m_narrowTexts; }

protected:
    bool onNotifyReflected(LRESULT& result, WPARAM wParam, NMHDR* header) override;

private:
    // TCM_INSERTITEM or TCM_SETITEM, wide or narrow, with the page's text.
    void sendTabText(UINT wideMessage, UINT narrowMessage, int32_t index, ITabViewPage* page);
    RECT adjusted(CSize size, bool toWindow) const;

    ITabView* m_tabView;
    int32_t m_tabCount = 0;
    bool m_narrowTexts;
};

using CCoreTabViewFactory = TControlCoreFactory<ICoreTabViewFactory, CCoreTabView>;

}
