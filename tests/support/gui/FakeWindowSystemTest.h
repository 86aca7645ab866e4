// The base of test fixtures on the fake window system: a mutex factory, a
// fake window system "native" made the default, and a top-level window
// "frame" with its core, under which tests build their window trees. The
// log is emptied after the frame's core was made.
#pragma once

#include "support/ScopedMutexFactory.h"
#include "support/gui/FakeWindowSystem.h"
#include "support/gui/TestWindows.h"

#include <gtest/gtest.h>

namespace testsupport {

class FakeWindowSystemTest : public testing::Test {
protected:
    FakeWindowSystemTest()
    {
        frame->ensureCore();
        log().take();
    }

    CCallLog& log() { return *native->log; }
    CRecordingCoreWindow* coreOf(korvo::gui::IWindow* window) { return CRecordingCoreWindow::of(window); }

    ScopedMutexFactory m_mutexFactory;
    korvo::P<CFakeWindowSystem> native = korvo::adopt(new CFakeWindowSystem("native"));
    ScopedDefaultWindowSystem m_defaultWindowSystem{native.get()};
    korvo::P<CTestTopLevelWindow> frame = makeWindow<CTestTopLevelWindow>("frame");
};

}
