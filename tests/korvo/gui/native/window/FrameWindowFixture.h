// The native window system for frame window tests: the platform's own
// system service (the frame cores ask it for the platform version), with
// posted actions and exit requests recorded instead of run, the platform's
// keyboard manager and a CWindowSystem made the default, its factories
// registered. Frames are made through their fronts.
#pragma once

#include "korvo/Cast.h"
#include "korvo/KeyboardManager.h"
#include "korvo/gui/native/CoreModalFrameWindow.h"
#include "korvo/gui/native/NativeWindowSystem.h"
#include "korvo/gui/window/CFrameWindow.h"
#include "korvo/gui/window/CModalFrameWindow.h"
#include "korvo/gui/window/WindowSystemTable.h"
#include "korvo/windows/KeyboardManager.h"
#include "korvo/windows/System.h"
#include "support/ScopedMutexFactory.h"
#include "support/TestKeyboardManager.h"
#include "support/TestSystem.h"

#include "winapi/windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace nativetest {

// Moving each reference into postedActions keeps the action alive and in posting order, so a test
// can compare it with the one it passed in.
class CRecordingSystem : public korvo::win32::CSystem {
public:
    void postAction(korvo::P<korvo::IAction> action) override { postedActions.push_back(std::move(action)); }
    void requestExit() override
    {
        // Counted before the callback, which therefore sees a number that already includes this
        // request.
        ++exitRequests;
        if (onExitRequest)
            onExitRequest();
    }

    std::vector<korvo::P<korvo::IAction>> postedActions;
    int exitRequests = 0;
    std::function<void()> onExitRequest;
};

class FrameWindowTest : public testing::Test {
protected:
    // The members are initialized before this body runs, so the window system already exists here.
    FrameWindowTest() { windowSystem->registerFactories(); }
    ~FrameWindowTest() override
    {
        // Clears the global default before the last step drops the fixture's reference to the
        // window system. The other members follow afterwards, in reverse order of declaration.
        korvo::gui::setDefaultWindowSystem(nullptr);
        windowSystem.reset();
    }

    static korvo::P<korvo::gui::CFrameWindow> makeFrame(int32_t style = korvo::gui::frameStyleNormal,
                                                        const korvo::IValueList* properties = nullptr,
                                                        korvo::IAction* closeAction = nullptr)
    {
        return korvo::adopt(new korvo::gui::CFrameWindow(style, korvo::String::fromLatin1Literal("Frame"),
                                                         closeAction, properties, nullptr));
    }
    static korvo::P<korvo::gui::CModalFrameWindow> makeModalFrame(int32_t style = korvo::gui::frameStyleNormal)
    {
        return korvo::adopt(new korvo::gui::CModalFrameWindow(style, korvo::String::fromLatin1Literal("Dialog"),
                                                              nullptr, nullptr, nullptr));
    }
    static korvo::gui::win32::CCoreFrameWindow* coreOf(korvo::gui::IWindow* window)
    {
        const korvo::P<korvo::gui::ICoreWindow> core = window->getPlatformCore();
        // The local reference ends here, so the returned pointer is good only while the front
        // keeps its core. A core of another type gives null.
        return dynamic_cast<korvo::gui::win32::CCoreFrameWindow*>(core.get());
    }
    static HWND windowOf(korvo::gui::IWindow* window)
    {
        korvo::gui::win32::CCoreFrameWindow* core = coreOf(window);
        // Null when the front has no core, which is the case after its window was closed.
        return core ? core->getHWND() : nullptr;
    }
    static DWORD styleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }
    static DWORD exStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)); }

    // Runs the posted messages of the thread.
    static void pumpPosted()
    {
        MSG message{};
        // Takes messages for any window of the thread until none is left, including those that a
        // handler posts meanwhile. It never waits for new ones.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    testsupport::ScopedMutexFactory m_mutexFactory;
    // The order of declaration matters from here on: the scoped global below is built from this
    // reference, so the system has to be initialized first, and it is also released later.
    korvo::P<CRecordingSystem> system = korvo::adopt(new CRecordingSystem);
    testsupport::ScopedGlobalSystem m_globalSystem{system};
    testsupport::ScopedGlobalKeyboardManager m_keyboard{
        korvo::adopt<korvo::IKeyboardManager>(new korvo::win32::CKeyboardManager)};
    korvo::P<korvo::gui::win32::CWindowSystem> windowSystem =
        korvo::adopt(new korvo::gui::win32::CWindowSystem(true));
};

}
