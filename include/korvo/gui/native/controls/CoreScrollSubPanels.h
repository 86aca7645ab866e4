// The native cores of a scroll panel's two sub-panels, the header above
// the view and the content inside it: plain child windows of their own
// classes, which the front moves to scroll. GUI thread only.
#pragma once

#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/widgets/ScrollPanel.h"

namespace korvo::gui::win32 {

class CCoreScrollTopPanel : public CCoreWindow, public virtual ICoreScrollTopPanel {
public:
    static constexpr const char16_t* className = u"korvo.gui.win32.CCoreScrollTopPanel.Class";

    static P<CCoreScrollTopPanel> create(IScrollTopPanel* front, IWin32WindowSystem* windowSystem);

    CCoreScrollTopPanel(IScrollTopPanel* front, IWin32WindowSystem* windowSystem, HWND window);
};

class CCoreScrollContentPanel : public CCoreWindow, public virtual ICoreScrollContentPanel {
public:
    static constexpr const char16_t* className = u"korvo.gui.win32.CCoreScrollContentPanel.Class";

    static P<CCoreScrollContentPanel> create(IScrollContentPanel* front, IWin32WindowSystem* windowSystem);

    CCoreScrollContentPanel(IScrollContentPanel* front, IWin32WindowSystem* windowSystem, HWND window);
};

using CCoreScrollTopPanelFactory = TControlCoreFactory<ICoreScrollTopPanelFactory, CCoreScrollTopPanel>;
using CCoreScrollContentPanelFactory = TControlCoreFactory<ICoreScrollContentPanelFactory, CCoreScrollContentPanel>;

}
