// Listeners that others keep with a reference (the global message windows,
// the frame's core, the tool modules) reach the main window through these
// relays, so that nothing the window owns keeps the window alive. The window
// forgets each relay's way back when it goes; a late call then does nothing.
#pragma once

#include "lumivex/mainwindow/picture/AdvancedReactor.h"
#include "lumivex/mainwindow/picture/EffectsReactor.h"
#include "lumivex/mainwindow/picture/RedEyeReactor.h"

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/native/Win32CoreWindow.h"
#include "korvo/gui/window/Window.h"
#include "korvo/windows/MessageWindow.h"

namespace lvx {

template <class Target>
class TMainWindowRelay : public korvo::CObject {
public:
    explicit TMainWindowRelay(Target* target) : m_target(target) {}
    void forget() { m_target = nullptr; }

protected:
    Target* m_target;
};

class CMessageRelay : public TMainWindowRelay<korvo::win32::CMessageWindow::IMessageListener>,
                      public korvo::win32::CMessageWindow::IMessageListener {
public:
    using TMainWindowRelay::TMainWindowRelay;
    void onMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (m_target)
            m_target->onMessage(message, wParam, lParam);
    }
};

// The hook on the frame's core, which keeps it.
class CFrameMessageRelay : public TMainWindowRelay<korvo::gui::win32::IWin32MessageHandler>,
                           public korvo::gui::win32::IWin32MessageHandler {
public:
    using TMainWindowRelay::TMainWindowRelay;
    bool handleMessage(korvo::gui::ICoreWindow* core, LRESULT& result, UINT message, WPARAM wParam,
                       LPARAM lParam) override
    {
        return m_target && m_target->handleMessage(core, result, message, wParam, lParam);
    }
};

template <class Reactor>
class TToolReactorRelay : public TMainWindowRelay<Reactor>, public Reactor {
public:
    using TMainWindowRelay<Reactor>::TMainWindowRelay;
    void onToolFinished(int32_t result) override
    {
        if (this->m_target)
            this->m_target->onToolFinished(result);
    }
    void onImageChanged() override
    {
        if (this->m_target)
            this->m_target->onImageChanged();
    }
    korvo::P<korvo::gui::IWindow> getToolWindow() override
    {
        return this->m_target ? this->m_target->getToolWindow() : nullptr;
    }
};

class CRedEyeReactorRelay : public TToolReactorRelay<IRedEyeReactor> {
public:
    using TToolReactorRelay::TToolReactorRelay;
    void zoomAll() override
    {
        if (m_target)
            m_target->zoomAll();
    }
};

using CEffectsReactorRelay = TToolReactorRelay<IEffectsReactor>;
using CAdvancedReactorRelay = TToolReactorRelay<IAdvancedReactor>;

}
