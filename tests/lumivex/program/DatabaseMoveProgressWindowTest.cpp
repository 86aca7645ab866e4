/*
 * Drives the progress window of a database move through the narrow IDatabaseMoveProgress contract
 * and checks the effect on the real window behind it. Visibility and progress go from the contract
 * to the window, while a press on Cancel comes back as isCancelled.
 */
#include "lumivex/program/DatabaseMoveProgressWindow.h"

#include "lumivex/support/DialogTestSupport.h"

#include "support/gui/RecordingButtonCores.h"

#include <gtest/gtest.h>

namespace {

using korvo::P;
using testsupport::utf8;

class DatabaseMoveProgressWindow : public shelltest::AppDialogFixture {};

// The move's maker, as the application object names it: the progress
// window over the owner, moved and cancelled through the move's contract.
TEST_F(DatabaseMoveProgressWindow, isTheProgressWindowOverTheOwner)
{
    const P<lvx::IDatabaseMoveProgress> progress = lvx::makeDatabaseMoveProgress(frame.get());
    // The maker returns only the contract; the cast reaches the adapter and, through it, the
    // window to inspect.
    auto* adapter = dynamic_cast<lvx::CDatabaseMoveProgressWindow*>(progress.get());
    ASSERT_NE(adapter, nullptr);
    lvx::CProgressWindow& window = adapter->getWindow();
    EXPECT_EQ(utf8(window.getFrame()->getText()), "Moving files...");
    EXPECT_EQ(utf8(window.getMessageArea()->getText()), "Moving backup files to the new destination...");
    EXPECT_EQ(window.getFrame()->getOwner().get(), static_cast<korvo::gui::IWindow*>(frame.get()));
    // A move has a single progress bar, so the second one must be absent.
    EXPECT_EQ(window.getSecondProgressBar(), nullptr);

    progress->setVisible(true);
    EXPECT_TRUE(window.getFrame()->isVisible());
    progress->setProgress(0.5);
    EXPECT_EQ(window.getProgressBar()->getProgressPosition(), 0.5);
    EXPECT_FALSE(progress->isCancelled());

    auto* cancel =
        dynamic_cast<testsupport::CRecordingButtonCore*>(window.getCancelButton()->getPlatformCore().get());
    ASSERT_NE(cancel, nullptr);
    // Pressing the platform button takes the path of a real click. The flag was false just before,
    // so this press alone turns it true.
    cancel->press();
    EXPECT_TRUE(progress->isCancelled());
    progress->setVisible(false);
    EXPECT_FALSE(window.getFrame()->isVisible());
}

}
