// The native core of the scroll panel: a child window of its own class
// with the window's own scroll bars (WS_HSCROLL, WS_VSCROLL). It works out
// the view, the bars' ranges and the line and page steps from the
// sub-panels' sizes, turns bar and wheel input into scroll positions that
// it hands the front (which moves the sub-panels), and reports size limits
// with room for the bars. Positions stay within 0 .. content - view.
//
// The bars show when the content needs them; the mode decides the window
// style and which bars the view and the limits count. The front is not
// retained. GUI thread only.
#pragma once

#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/widgets/ScrollPanel.h"

namespace korvo::gui::win32 {

class CCoreScrollPanel : public CCoreWindow, public virtual ICoreScrollPanel {
public:
    static constexpr const char16_t* className = u"korvo.gui.win32.CCoreScrollPanel.Class";

    // Registers the class and makes the window under the parent's core
    // (CCastError when that core is not a native one).
    static P<CCoreScrollPanel> create(IScrollPanel* front, IWin32WindowSystem* windowSystem);

    CCoreScrollPanel(IScrollPanel* front, IWin32WindowSystem* windowSystem, HWND window);

    // ICoreScrollPanel. The factor setters read the front's factor.
    void setScrollMode(int32_t mode) override;
    void setScrollPosition(CPoint position) override;
    void setHorzScrollFactor(double factor) override;
    void setVertScrollFactor(double factor) override;
    void setWheelScrolling(bool wheelScrolling) override;
    CSize getViewSize() const override;
    CSize getViewSizeFor(CSize size) const override;
    void updateScrollBars() override;

    SLayoutSize getSizeLimit(int32_t type) override;
    CSize clientToWindowLimitSize(CSize size) const override;

    // The steps and largest positions of the last update.
    int32_t getHorzLineStep() const { return m_horzLineStep; }
    int32_t getVertLineStep() const { return m_vertLineStep; }
    int32_t getHorzPageStep() const { return m_horzPageStep; }
    int32_t getVertPageStep() const { return m_vertPageStep; }
    CPoint getLargestScrollPosition() const { return {m_maxScrollX, m_maxScrollY}; }

protected:
    bool onMouseWheel(LRESULT& result, UINT keys, int delta, CPoint position) override;
    // Reported as not handled, so the message also reaches the procedure
    // behind the core.
    bool onScroll(LRESULT& result, UINT message, UINT code, HWND control) override;

private:
    CSize contentSize() const;
    CSize topSize() const;

    IScrollPanel* m_scrollFront;
    int32_t m_horzLineStep = 0;
    int32_t m_vertLineStep = 0;
    int32_t m_horzPageStep = 0;
    int32_t m_vertPageStep = 0;
    int32_t m_scrollMode = scrollModeNone;
    bool m_wheelScrolling;
    int32_t m_maxScrollX = 0;
    int32_t m_maxScrollY = 0;
};

using CCoreScrollPanelFactory = TControlCoreFactory<ICoreScrollPanelFactory, CCoreScrollPanel>;

}
