// Control fronts with native cores under the test frame, a log of the
// messages that reach a control's window, and real input through XTEST at
// points of a control.
#pragma once

// GoogleTest (through the fixture) before the X headers, whose macros
// (None, Bool) it would trip on.
#include "NativeWindowFixture.h"

#include "korvo/Object.h"
#include "korvo/gui/native/Win32CoreWindow.h"
#include "support/display/KeyboardFocus.h"
#include "support/display/PumpMessages.h"
#include "support/display/XTestInput.h"

#include <algorithm>
#include <vector>

namespace nativetest {

// Every message that reaches a core's window, in order; none is consumed.
class CMessageLog : public korvo::CObject, public virtual korvo::gui::win32::IWin32MessageHandler {
public:
    struct SEntry {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    bool handleMessage(korvo::gui::ICoreWindow*, LRESULT&, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        entries.push_back(SEntry{message, wParam, lParam});
        displaytest::wakePump();
        return false;
    }

    // The entries of the messages from `first` to `last`.
    std::vector<SEntry> between(UINT first, UINT last) const
    {
        std::vector<SEntry> found;
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(found),
                     [&](const SEntry& entry) { return entry.message >= first && entry.message <= last; });
        return found;
    }
    size_t count(UINT message) const
    {
        return static_cast<size_t>(std::count_if(entries.begin(), entries.end(),
                                                 [&](const SEntry& entry) { return entry.message == message; }));
    }

    std::vector<SEntry> entries;
};

class ControlCoreTest : public NativeWindowTest {
protected:
    ControlCoreTest() { windowSystem->registerFactories(); }
    ~ControlCoreTest() override { m_input.moveTo(1200, 1000); }

    // A front of class TFront under the frame, set up by `configure` before
    // it gets its core.
    template <class TFront, class TConfigure>
    korvo::P<TFront> addControl(TConfigure configure)
    {
        korvo::P<TFront> front = korvo::adopt(new TFront(nullptr, nullptr));
        configure(*front);
        frame->addChild(front.get(), nullptr);
        front->ensureCore();
        return front;
    }

    // A log of the messages that reach the front's core from now on.
    static korvo::P<CMessageLog> logMessages(korvo::gui::IWindow* front)
    {
        korvo::P<CMessageLog> log = korvo::adopt(new CMessageLog);
        coreOf(front)->addMessageHandler(log.get());
        return log;
    }

    static DWORD styleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }

    // Until the logged control painted itself on the display.
    static bool painted(const CMessageLog& log)
    {
        return displaytest::pumpUntil([&] { return log.count(WM_PAINT) > 0; });
    }

    // The screen point of a client point of the control.
    static POINT onScreen(HWND control, POINT client)
    {
        ClientToScreen(control, &client);
        return client;
    }

    static POINT centreOf(const RECT& rect)
    {
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    displaytest::XTestInput m_input;
};

}
