// The native window system for window tests: a mutex factory, a system
// service that takes workers and turns paths into file URIs, the platform's
// keyboard manager, and a CWindowSystem made the default. Test windows
// (support/TestWindows.h) get native cores from it: a top-level test window
// a visible popup window, every other one a visible child window with the
// control id its parent's core hands out. Messages are sent, or posted and
// pumped; the cursor position of the message being handled is set directly.
#pragma once

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/KeyboardManager.h"
#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/NativeWindowSystem.h"
#include "korvo/windows/KeyboardManager.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TestKeyboardManager.h"
#include "support/TestSystem.h"
#include "support/gui/TestWindows.h"

#include "winapi/windowing/ThreadInput.h"
#include "winapi/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace nativetest {

// A path containing this makes no URI.
inline constexpr const char* unconvertibleMarker = "unconvertible";

class CWorkerSystem : public testsupport::CTestSystem {
public:
    void addWorker(korvo::IWorker* worker) override { workers.push_back(worker); }
    void removeWorker(korvo::IWorker* worker) override { std::erase(workers, worker); }
    void updateWorkInterval(korvo::IWorker*) override {}
    korvo::P<korvo::IURI> nativePathToURI(const korvo::String& path) override
    {
        if (testsupport::utf8(path).find(unconvertibleMarker) != std::string::npos)
            throw korvo::CError(korvo::String::fromLatin1Literal("No URI for this path."));
        return CTestSystem::nativePathToURI(path);
    }

    std::vector<korvo::IWorker*> workers;
};

inline constexpr const char16_t* testWindowClass = u"korvo.test.NativeTestWindow";

// Makes the test windows' native cores.
class CNativeTestCoreFactory : public korvo::CObject, public virtual testsupport::ICoreTestWindowFactory {
public:
    explicit CNativeTestCoreFactory(korvo::gui::win32::IWin32WindowSystem* windowSystem)
        : m_windowSystem(windowSystem)
    {
    }

    korvo::P<korvo::gui::ICoreWindow> createCore(korvo::gui::IWindow* front, const korvo::IValueList*) override
    {
        HWND window = nullptr;
        if (const korvo::P<korvo::gui::IWindow> parent = front->getParent()) {
            const korvo::P<korvo::gui::win32::IWin32CoreWindow> host =
                korvo::mustCast<korvo::gui::win32::IWin32CoreWindow>(parent->getPlatformCore().get());
            const auto id = static_cast<uintptr_t>(host->allocateChildId());
            window = CreateWindowExW(0, testWindowClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, host->getHWND(),
                                     reinterpret_cast<HMENU>(id), nullptr, nullptr);
        } else {
            window = CreateWindowExW(0, testWindowClass, u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                                     nullptr, nullptr, nullptr);
        }
        if (!window)
            throw korvo::CError(korvo::String::fromLatin1Literal("Error creating window."));
        return korvo::adopt<korvo::gui::ICoreWindow>(
            new korvo::gui::win32::CCoreWindow(window, front, m_windowSystem));
    }

private:
    // Not retained: the window system holds the factory.
    korvo::gui::win32::IWin32WindowSystem* m_windowSystem;
};

// Calls to the class procedure, which the cores replaced.
inline std::vector<UINT>& classProcedureMessages()
{
    static std::vector<UINT> messages;
    return messages;
}

inline LRESULT testClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    classProcedureMessages().push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}

class NativeWindowTest : public testing::Test {
protected:
    NativeWindowTest()
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = testClassProcedure;
        windowClass.lpszClassName = testWindowClass;
        RegisterClassExW(&windowClass);
        windowSystem->addCoreWindowFactory(
            korvo::String::fromLatin1Literal(testsupport::coreTestWindowFactoryKey),
            korvo::adopt<korvo::IBase>(new CNativeTestCoreFactory(windowSystem.get())));
        frame->ensureCore();
        classProcedureMessages().clear();
        forgetCursor();
    }
    ~NativeWindowTest() override
    {
        frame.reset();
        forgetCursor();
        korvo::gui::setDefaultWindowSystem(nullptr);
        windowSystem.reset();
        UnregisterClassW(testWindowClass, nullptr);
    }

    // The test's windows under `frame`, with their cores.
    korvo::P<testsupport::CTestWindow> addChild(const char* id, korvo::gui::IWindow* parent = nullptr)
    {
        korvo::P<testsupport::CTestWindow> child = testsupport::makeWindow<testsupport::CTestWindow>(id);
        (parent ? parent : frame.get())->addChild(child.get(), nullptr);
        child->ensureCore();
        return child;
    }
    static korvo::gui::win32::CCoreWindow* coreOf(korvo::gui::IWindow* window)
    {
        const korvo::P<korvo::gui::ICoreWindow> core = window->getPlatformCore();
        return dynamic_cast<korvo::gui::win32::CCoreWindow*>(core.get());
    }
    static HWND windowOf(korvo::gui::IWindow* window) { return coreOf(window)->getHWND(); }

    // GetCursorPos answers this screen point, as for an input message.
    static void setCursor(POINT screen)
    {
        winapi::ThreadInput& input = winapi::threadInput();
        input.cursorPosition = screen;
        input.cursorPositionKnown = true;
    }
    static void setCursorInClient(HWND window, POINT client)
    {
        ClientToScreen(window, &client);
        setCursor(client);
    }
    static void forgetCursor() { winapi::threadInput().cursorPositionKnown = false; }

    // Runs the posted messages of the thread.
    static void pumpPosted()
    {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    testsupport::ScopedMutexFactory m_mutexFactory;
    korvo::P<CWorkerSystem> system = korvo::adopt(new CWorkerSystem);
    testsupport::ScopedGlobalSystem m_globalSystem{system};
    testsupport::ScopedGlobalKeyboardManager m_keyboard{
        korvo::adopt<korvo::IKeyboardManager>(new korvo::win32::CKeyboardManager)};
    korvo::P<korvo::gui::win32::CWindowSystem> windowSystem =
        korvo::adopt(new korvo::gui::win32::CWindowSystem(true));
    korvo::P<testsupport::CTestTopLevelWindow> frame =
        testsupport::makeWindow<testsupport::CTestTopLevelWindow>("frame");
};

}
