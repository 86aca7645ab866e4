/*
 * Tests how a modal dialog runs, ends and keeps its state, against a recording core instead of a
 * real window. Tests that enter the loop first put steps into the core's script and then call
 * runModal, and the steps act as the user or a listener would while it runs. Other tests take the
 * core away and create it again to see what the dialog itself remembers.
 */
#include "korvo/gui/window/CModalFrameWindow.h"

#include "support/gui/FakeWindowSystemTest.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

class ModalFrameWindow : public FakeWindowSystemTest {
protected:
    static P<CModalFrameWindow> newDialog()
    {
        return adopt(
            new CModalFrameWindow(frameStyleNormal, String::fromLatin1Literal("Dialog"), nullptr, nullptr, nullptr));
    }
    // Gives null when the core is of another type. The pointer does not own the core, so fetch it
    // again after releaseCore and ensureCore.
    static CRecordingModalFrameCore* modalCoreOf(IWindow* window)
    {
        return dynamic_cast<CRecordingModalFrameCore*>(window->getPlatformCore().get());
    }
};

TEST_F(ModalFrameWindow, aNewDialogHasResultZeroAndAModalCore)
{
    const P<CModalFrameWindow> dialog = newDialog();
    EXPECT_EQ(dialog->getModalResult(), 0);
    ASSERT_NE(modalCoreOf(dialog.get()), nullptr);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ModalFrameWindow, runModalAnswersTheEndCodeOrTheResultOfAClose)
{
    struct SCase {
        const char* name;
        bool byButton;
        int32_t expected;
    };
    // endModal(1) makes runModal answer 1, while a close by the user answers the result set
    // beforehand, 2. The stored result stays 2 both times, so the end code is not written into it.
    for (const SCase& runCase : {SCase{"a button ends it", true, 1}, SCase{"the user closes it", false, 2}}) {
        SCOPED_TRACE(runCase.name);
        const P<CModalFrameWindow> dialog = newDialog();
        dialog->setModalResult(2);
        CRecordingModalFrameCore* const core = modalCoreOf(dialog.get());
        EXPECT_EQ(core->modalResult, 2);
        core->script = {[&] {
            if (runCase.byButton)
                dialog->endModal(1);
            else
                core->userClose();
        }};
        EXPECT_EQ(dialog->runModal(), runCase.expected);
        EXPECT_EQ(dialog->getModalResult(), 2);
    }
}

TEST_F(ModalFrameWindow, runModalLeavesTheVisibilityAsItWas)
{
    for (const bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        const P<CModalFrameWindow> dialog = newDialog();
        dialog->setVisible(visible);
        CRecordingModalFrameCore* const core = modalCoreOf(dialog.get());
        bool shownDuringLoop = false;
        core->script = {[&] { shownDuringLoop = core->visible; }, [&] { dialog->endModal(0); }};
        dialog->runModal();
        EXPECT_TRUE(shownDuringLoop);
        EXPECT_EQ(dialog->isVisible(), visible);
    }
}

TEST_F(ModalFrameWindow, withoutACoreRunModalAnswersZeroAndEndModalIsIgnored)
{
    const P<CModalFrameWindow> dialog = newDialog();
    dialog->releaseCore();
    dialog->endModal(5);
    dialog->setModalResult(3);
    // The answer is 0 although the stored result is 3, and the earlier endModal(5) leaves no
    // trace.
    EXPECT_EQ(dialog->runModal(), 0);
    EXPECT_EQ(dialog->getModalResult(), 3);
    EXPECT_FALSE(dialog->isVisible());
    dialog->ensureCore();
    EXPECT_EQ(modalCoreOf(dialog.get())->modalResult, 3) << "the new core reads the result";
}

TEST_F(ModalFrameWindow, keepsTheRectangleLastSetWhenTheCoreGoes)
{
    const P<CModalFrameWindow> dialog = newDialog();
    dialog->setRect({10, 10, 200, 100});
    // Changes the core's rectangle behind the dialog's back, so the check can tell the value given
    // to setRect from the core's own.
    modalCoreOf(dialog.get())->rect = {50, 60, 300, 200};
    dialog->releaseCore();
    dialog->ensureCore();
    EXPECT_EQ(dialog->getRect(), (CRect{10, 10, 200, 100}));
}

// Guards the fault that runModal went on with a dialog released by a
// listener during the loop.
TEST_F(ModalFrameWindow, survivesLosingItsLastReferenceDuringTheLoop)
{
    P<CModalFrameWindow> dialog = newDialog();
    CModalFrameWindow* const running = dialog.get();
    CRecordingModalFrameCore* const core = modalCoreOf(running);
    // The first step drops the test's only reference, so the second can use `running` only if the
    // dialog is kept alive during runModal. Once runModal has returned, the pointer must not be
    // used.
    core->script = {[&] { dialog = nullptr; }, [&] { running->endModal(4); }};
    EXPECT_EQ(running->runModal(), 4);
    EXPECT_FALSE(dialog);
}

}
