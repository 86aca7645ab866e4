// The base of the virtual window parent's tests: the fake window system's
// frame window is the host (its core fires the host's input), a fake timer
// manager serves the hover timer, and children are test windows of the host
// with a recording virtual window each, all writing into `calls`.
#pragma once

#include "RecordingVirtualWindow.h"
#include "korvo/gui/window/CVirtualWindowParent.h"
#include "support/FakeTimerManager.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingDraw.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// What the children heard, in order.
using Calls = std::vector<std::string>;

// The kinds of a child that follows the pointer.
constexpr uint32_t mouseInput =
    korvo::gui::virtualEventMouseMove | korvo::gui::virtualEventMouseButton | korvo::gui::virtualEventMouseCross;

class VirtualWindowParentTest : public FakeWindowSystemTest {
protected:
    VirtualWindowParentTest() { frame->setRect({0, 0, 200, 100}); }

    // A new child window of the host at the rectangle (on top of the host's
    // children), with its virtual window; registered with the mask unless
    // told not to.
    CRecordingVirtualWindow& addChild(const char* name, const korvo::CRect& rect, uint32_t eventMask,
                                      bool registered = true)
    {
        const korvo::P<CTestWindow> window = makeWindow(name);
        window->setRect(rect);
        frame->addChild(window.get(), nullptr);
        m_windows.push_back(window);
        m_children.push_back(korvo::adopt(new CRecordingVirtualWindow(name, window.get(), calls)));
        if (registered)
            parent->addChild(window.get(), m_children.back().get(), eventMask);
        return *m_children.back();
    }

    CRecordingCoreWindow& host() { return *coreOf(frame.get()); }
    // The host's lines of the call log since the last look.
    std::vector<std::string> hostCalls() { return log().take("frame "); }
    std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }

    ScopedTimerManager timers;
    std::vector<std::string> calls;
    korvo::P<korvo::gui::CVirtualWindowParent> parent =
        korvo::adopt(new korvo::gui::CVirtualWindowParent(frame.get()));

private:
    std::vector<korvo::P<CTestWindow>> m_windows;
    std::vector<korvo::P<CRecordingVirtualWindow>> m_children;
};

}
