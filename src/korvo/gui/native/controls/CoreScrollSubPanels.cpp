/*
 * Creates the native windows for a scroll panel's top and content panels, which add only a window
 * class of their own to CCoreWindow and so share one way of being created.
 */
#include "korvo/gui/native/controls/CoreScrollSubPanels.h"

#include "korvo/gui/native/CoreWindowClass.h"
#include "korvo/gui/native/controls/ControlCreation.h"

namespace korvo::gui::win32 {

namespace {

template <class Core, class Front>
P<Core> createSubPanel(Front* front, IWin32WindowSystem* windowSystem)
{
    // The class has to be registered before a window can be made from it. The two redraw styles
    // repaint the whole panel when its width or height changes, and WS_CLIPCHILDREN keeps its
    // painting off the child windows.
    registerCoreWindowClass(Core::className, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, EClassBackground::threeDFace);
    return createControlCore<Core>(front, windowSystem, SControlClass{Core::className, WS_CLIPCHILDREN});
}

}

P<CCoreScrollTopPanel> CCoreScrollTopPanel::create(IScrollTopPanel* front, IWin32WindowSystem* windowSystem)
{
    return createSubPanel<CCoreScrollTopPanel>(front, windowSystem);
}

CCoreScrollTopPanel::CCoreScrollTopPanel(IScrollTopPanel* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
{
}

P<CCoreScrollContentPanel> CCoreScrollContentPanel::create(IScrollContentPanel* front,
                                                           IWin32WindowSystem* windowSystem)
{
    return createSubPanel<CCoreScrollContentPanel>(front, windowSystem);
}

CCoreScrollContentPanel::CCoreScrollContentPanel(IScrollContentPanel* front, IWin32WindowSystem* windowSystem,
                                                 HWND window)
    : CCoreWindow(window, front, windowSystem)
{
}

}
