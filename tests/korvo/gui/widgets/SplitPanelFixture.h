// A split panel "split" under the fake window system's frame, with the
// cores of its sub-panels and bar at hand, for the split panel's tests.
#pragma once

#include "korvo/Cast.h"
#include "korvo/gui/widgets/CSplitPanel.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingCanvasCore.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace splitpaneltest {

class SplitPanelFixture : public testsupport::FakeWindowSystemTest {
protected:
    SplitPanelFixture()
    {
        panel->setID(korvo::String::fromLatin1Literal("split"));
        panel->getFirstPanel()->setID(korvo::String::fromLatin1Literal("first"));
        panel->getSecondPanel()->setID(korvo::String::fromLatin1Literal("second"));
        bar()->setID(korvo::String::fromLatin1Literal("bar"));
        frame->addChild(panel.get(), nullptr);
        log().take();
    }

    // The third child.
    korvo::gui::IWindow* bar() const
    {
        const korvo::P<korvo::IEnum> children = panel->enumChildren();
        korvo::P<korvo::gui::IWindow> child;
        for (int32_t i = 0; i < 3 && children->hasMoreElements(); ++i)
            child = korvo::nextAs<korvo::gui::IWindow>(children);
        return child.get();
    }
    testsupport::CRecordingCanvasCore* barCore() const
    {
        return dynamic_cast<testsupport::CRecordingCanvasCore*>(testsupport::CRecordingCoreWindow::of(bar()));
    }
    testsupport::CRecordingCoreWindow* firstCore() const
    {
        return testsupport::CRecordingCoreWindow::of(panel->getFirstPanel().get());
    }
    testsupport::CRecordingCoreWindow* secondCore() const
    {
        return testsupport::CRecordingCoreWindow::of(panel->getSecondPanel().get());
    }
    // The sub-panels' minimum sizes as their cores answer them.
    void setMinimumSizes(korvo::CSize first, korvo::CSize second)
    {
        firstCore()->sizeLimitAnswers[korvo::gui::sizeTypeMinimum] = {first.width, first.height, true, true};
        secondCore()->sizeLimitAnswers[korvo::gui::sizeTypeMinimum] = {second.width, second.height, true, true};
        panel->invalidateLayout();
    }
    // One layout pass at the size, placed at (0, 0).
    void layOut(korvo::CSize size)
    {
        panel->setLayoutSize({size.width, size.height, true, true});
        panel->updateLayout(true);
        panel->setLayoutPosition({0, 0});
    }

    const korvo::P<korvo::gui::CSplitPanel> panel = korvo::adopt(new korvo::gui::CSplitPanel(nullptr, nullptr));
};

}
