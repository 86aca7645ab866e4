/*
 * Checks the progress window: its vertical arrangement, centring, progress value, cancel flag and
 * lifetime. The window is made by a factory function without a layout file, so the fixture only
 * prepares the native side, replacing the text area core with one whose height depends on its
 * width and text. Tests make a window through makeWindow, then act on it by its own methods or,
 * through pressCancel and closeWindow, as a user would. Both of those routes end in the same
 * cancel flag, which the caller reads with isCancelled.
 */
#include "lumivex/shell/dialogs/ProgressWindow.h"

#include "lumivex/support/DialogTestSupport.h"

#include "korvo/gui/widgets/CButton.h"
#include "korvo/gui/window/GuiKeys.h"
#include "support/gui/RecordingButtonCores.h"
#include "support/gui/RecordingKindFactory.h"
#include "support/gui/RecordingTextCores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using korvo::P;
using testsupport::utf8;

// A text area core that wraps its text like a real one: 7 pixels a
// character, 13 pixels a line, as wide as it is laid out.
class CWrappingTextAreaCore : public testsupport::CRecordingTextAreaCore {
public:
    using CRecordingTextAreaCore::CRecordingTextAreaCore;

    // The line count is rounded up: at 380 pixels a line holds 380 / 7 = 54 characters, so 400
    // characters need (400 + 53) / 54 = 8 lines, or 104 pixels. The lower limits of 1 prevent a
    // division by zero before the first layout and give an empty text one line. Length is counted
    // in UTF-8 bytes, which equals characters for the ASCII messages used here.
    korvo::gui::SLayoutSize getSizeLimit(int32_t) override
    {
        const int32_t perLine = std::max(1, layoutSize.width / 7);
        const int32_t length = static_cast<int32_t>(utf8(text).size());
        const int32_t lines = std::max(1, (length + perLine - 1) / perLine);
        return {0, lines * 13, true, true};
    }
};

class ProgressWindow : public shelltest::AppDialogFixture {
protected:
    ProgressWindow()
    {
        // The factories already registered for text areas are removed first, so that the wrapping
        // core is the only one left to choose. This has to happen before a window is made, because
        // its text area gets its core from these factories.
        const korvo::String key = korvo::String::fromLatin1(korvo::gui::coreTextAreaFactoryKey);
        const P<korvo::IEnum> made = native->enumCoreWindowFactories(key);
        while (made->hasMoreElements())
            native->removeCoreWindowFactory(key, made->nextElement().get());
        testsupport::addRecordingKindFactory<korvo::gui::ICoreTextAreaFactory, korvo::gui::ITextArea,
                                             korvo::gui::ICoreTextArea, CWrappingTextAreaCore>(
            *native, korvo::gui::coreTextAreaFactoryKey, "native", native->log);
    }

    P<lvx::CProgressWindow> makeWindow(korvo::gui::IWindow* parent, const char* message = "Working...",
                                       bool secondBar = false)
    {
        return lvx::createProgressWindow(parent, korvo::String::fromLatin1("Busy"),
                                         korvo::String::fromLatin1(message), secondBar);
    }

    // Goes through the button's platform core, so the press takes the whole way from the native
    // button to the window's listener. A failed ASSERT leaves only this helper, not the test that
    // called it.
    static void pressCancel(lvx::CProgressWindow& window)
    {
        auto* core =
            dynamic_cast<testsupport::CRecordingButtonCore*>(window.getCancelButton()->getPlatformCore().get());
        ASSERT_NE(core, nullptr);
        core->press();
    }

    // The user closes the window: the frame's close action runs.
    static void closeWindow(lvx::CProgressWindow& window)
    {
        const P<korvo::IAction> action = window.getFrame()->getCloseAction();
        ASSERT_TRUE(action);
        action->run();
    }
};

TEST_F(ProgressWindow, isBuiltHiddenWithItsTitleMessageBarAndCancelButton)
{
    const P<lvx::CProgressWindow> window = makeWindow(frame.get(), "Copying the files");
    korvo::gui::IFrameWindow& box = *window->getFrame();
    EXPECT_EQ(utf8(box.getText()), "Busy");
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(box.isResizable());
    EXPECT_EQ(box.getOwner().get(), static_cast<korvo::gui::IWindow*>(frame.get()));
    const korvo::IValueList* arguments = coreOf(&box)->creationProperties.get();
    ASSERT_NE(arguments, nullptr);
    EXPECT_EQ(testsupport::textOf(arguments->getURI(korvo::String::fromLatin1("iconURI"), nullptr).get()),
              testsupport::textOf(icon.get()));
    EXPECT_EQ(utf8(window->getMessageArea()->getText()), "Copying the files");
    EXPECT_EQ(utf8(window->getCancelButton()->getText()), "Cancel");
    EXPECT_EQ(window->getProgressBar()->getBarHeightFactor(), 1.5);
    EXPECT_EQ(window->getProgressBar()->getMaximum(), 1.0);
    EXPECT_EQ(window->getSecondProgressBar(), nullptr);
    EXPECT_FALSE(window->isCancelled());

    // From top to bottom: message, bar, button.
    const korvo::CRect message = window->getMessageArea()->getRect();
    // The rectangles are compared with each other and not with fixed numbers, because the message
    // height depends on wrapping. Only the margin of 10 and the gaps of 20 are fixed.
    const korvo::CRect bar = window->getProgressBar()->getRect();
    const korvo::CRect button = window->getCancelButton()->getRect();
    EXPECT_EQ(message.x, 10);
    EXPECT_EQ(message.y, 10);
    EXPECT_EQ(bar.y, message.y + message.height + 20);
    EXPECT_EQ(button.y, bar.y + bar.height + 20);
}

TEST_F(ProgressWindow, aSecondBarGoesBetweenTheMessageAndTheBar)
{
    // The extra bar pushes the main one down: the gap of 20 now stands on both sides of the second
    // bar, and getProgressBar still returns the lower one.
    const P<lvx::CProgressWindow> window = makeWindow(frame.get(), "Two steps", true);
    korvo::gui::IProgressBar* second = window->getSecondProgressBar();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getBarHeightFactor(), 1.5);
    const korvo::CRect message = window->getMessageArea()->getRect();
    const korvo::CRect secondRect = second->getRect();
    EXPECT_EQ(secondRect.y, message.y + message.height + 20);
    EXPECT_EQ(window->getProgressBar()->getRect().y, secondRect.y + secondRect.height + 20);
}

TEST_F(ProgressWindow, cancelAndCloseSetTheFlagForGood)
{
    // The steps are plain function pointers, which works because both helpers are static. The
    // repeated and mixed cases show that a second request does not switch the flag back.
    const struct {
        const char* name;
        std::vector<void (*)(lvx::CProgressWindow&)> steps;
    } cases[] = {
        {"cancel twice", {pressCancel, pressCancel}},
        {"cancel, then close", {pressCancel, closeWindow}},
        {"close", {closeWindow}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // A new window for each case keeps a flag set by one case from hiding a failure in the
        // next.
        const P<lvx::CProgressWindow> window = makeWindow(frame.get());
        window->setVisible(true);
        window->setProgress(0.25);
        for (const auto step : each.steps)
            step(*window);
        EXPECT_TRUE(window->isCancelled());
        // Nothing else changes.
        EXPECT_TRUE(window->getFrame()->isVisible());
        EXPECT_EQ(window->getProgressBar()->getProgressPosition(), 0.25);
    }
}

TEST_F(ProgressWindow, anotherButtonDoesNotCancel)
{
    const P<lvx::CProgressWindow> window = makeWindow(frame.get());
    const P<korvo::gui::IButton> other =
        korvo::adopt<korvo::gui::IButton>(new korvo::gui::CButton(nullptr, nullptr));
    // Calls the listener directly with a foreign button: the window must compare the sender with
    // its own cancel button and not treat every press as a cancel.
    window->buttonPressed(other.get());
    EXPECT_FALSE(window->isCancelled());
}

TEST_F(ProgressWindow, isShownCentredOverItsParentInScreenTerms)
{
    frame->setRect({100, 50, 800, 600});
    const P<testsupport::CTestWindow> panel = testsupport::makeWindow("panel");
    frame->addChild(panel.get(), nullptr);
    // This rectangle is relative to the frame, so on the screen the panel starts at 100 + 40 = 140
    // and 50 + 30 = 80.
    panel->setRect({40, 30, 500, 300});

    for (korvo::gui::IWindow* parent :
         {static_cast<korvo::gui::IWindow*>(frame.get()), static_cast<korvo::gui::IWindow*>(panel.get())}) {
        const P<lvx::CProgressWindow> window = makeWindow(parent);
        window->setVisible(true);
        const korvo::CRect box = window->getFrame()->getRect();
        korvo::CRect area = parent->getRect();
        // Only the panel needs the frame's origin added, as the frame's own rectangle is already
        // in screen terms. For a box 400 pixels wide the expected x is 140 + (500 - 400) / 2 = 190
        // over the panel and 100 + (800 - 400) / 2 = 300 over the frame.
        if (parent == panel.get()) {
            area.x += 100;
            area.y += 50;
        }
        EXPECT_EQ(box.x, area.x + (area.width - box.width) / 2) << utf8(parent->getID());
        EXPECT_EQ(box.y, area.y + (area.height - box.height) / 2) << utf8(parent->getID());
        EXPECT_TRUE(window->getFrame()->isVisible());
        window->setVisible(false);
        EXPECT_FALSE(window->getFrame()->isVisible());
        // Hiding must not move the box, so it still has the rectangle it was centred to.
        EXPECT_EQ(window->getFrame()->getRect(), box);
    }
}

TEST_F(ProgressWindow, withoutAParentItIsShownWhereItWasMade)
{
    const P<lvx::CProgressWindow> window = makeWindow(nullptr);
    // Without a parent there is nothing to centre on, so the rectangle from construction must
    // survive the showing.
    const korvo::CRect made = window->getFrame()->getRect();
    window->setVisible(true);
    EXPECT_EQ(window->getFrame()->getRect(), made);
    EXPECT_TRUE(window->getFrame()->isVisible());
}

TEST_F(ProgressWindow, setProgressMovesTheBarUnclamped)
{
    const P<lvx::CProgressWindow> window = makeWindow(frame.get());
    // 1.5 lies above the bar's maximum of 1.0 and must still be stored as given. The values are
    // exact in binary, so comparing them with EXPECT_EQ is sound.
    for (const double fraction : {0.0, 0.5, 1.0, 1.5}) {
        window->setProgress(fraction);
        EXPECT_EQ(window->getProgressBar()->getProgressPosition(), fraction);
    }
    window->setProgress(1.0);
    EXPECT_EQ(window->getProgressBar()->getProgressPosition(), window->getProgressBar()->getMaximum());
}

TEST_F(ProgressWindow, isFourHundredPixelsWideAndALongMessageMakesItTaller)
{
    const P<lvx::CProgressWindow> shortOne = makeWindow(frame.get(), "Short.");
    // The width is fixed at 400, so a message of 400 characters can only grow downwards, and the
    // frame has to grow with its message area.
    const std::string longText(400, 'x');
    const P<lvx::CProgressWindow> longOne = makeWindow(frame.get(), longText.c_str());
    EXPECT_EQ(shortOne->getFrame()->getRect().width, 400);
    EXPECT_EQ(longOne->getFrame()->getRect().width, 400);
    EXPECT_GT(longOne->getFrame()->getRect().height, shortOne->getFrame()->getRect().height);
    EXPECT_GT(longOne->getMessageArea()->getRect().height, shortOne->getMessageArea()->getRect().height);
}

// The frame held its close action, the window, which held the frame: the
// two kept each other alive after the caller let go.
TEST_F(ProgressWindow, releasingTheWindowReleasesItsFrame)
{
    P<lvx::CProgressWindow> window = makeWindow(frame.get());
    // Keeps the action alive beyond the window. It must not keep the window or the frame alive in
    // turn, or the destroy entry below would be missing.
    const P<korvo::IAction> closeAction = window->getFrame()->getCloseAction();
    log().take();
    window = nullptr;
    const std::vector<std::string> destroyed = log().take("progressWindow destroy");
    EXPECT_EQ(destroyed, std::vector<std::string>{"progressWindow destroy"});
    // A close that arrives afterwards finds nothing to cancel.
    closeAction->run();
}

}
