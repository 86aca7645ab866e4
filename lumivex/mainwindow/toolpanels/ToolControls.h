// The controls of a tool panel, looked up by ID in the tool's window group,
// and the wiring of their callbacks to the panel's methods. GUI thread only.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/window/Window.h"

#include <typeinfo>

namespace lvx {

// The control with the ID below the tool window; CCastError when there is
// none or it is of another kind.
template <class TControl>
korvo::P<TControl> findToolControl(korvo::gui::IWindow& toolWindow, const char* id)
{
    const korvo::P<korvo::gui::IWindow> found = toolWindow.findChildByID(korvo::String::fromLatin1(id), true);
    if (!found)
        throw korvo::CCastError(typeid(TControl), nullptr);
    return korvo::P<TControl>(korvo::mustCast<TControl>(found.get()));
}

// The tool window that the reactor hands out; CCastError when it has none.
template <class TReactor>
korvo::P<korvo::gui::IWindow> requireToolWindow(TReactor* reactor)
{
    if (!reactor)
        throw korvo::CInvalidArgError(korvo::String("reactor"), korvo::String("tool module"));
    korvo::P<korvo::gui::IWindow> window = reactor->getToolWindow();
    if (!window)
        throw korvo::CCastError(typeid(korvo::gui::IWindow), nullptr);
    return window;
}

// Calls the method when the control runs its callbacks.
template <class TControl, class TModule>
void connectToolControl(TControl& control, TModule* module, void (TModule::*method)(korvo::IBase*))
{
    korvo::addCallback(control.getCallbacks(), korvo::makeMethodCallback(module, method));
}

template <class TControl, class TModule>
void disconnectToolControl(TControl& control, TModule* module, void (TModule::*method)(korvo::IBase*))
{
    korvo::removeCallback(control.getCallbacks(), module, korvo::CCallbackMethod(method));
}

}
