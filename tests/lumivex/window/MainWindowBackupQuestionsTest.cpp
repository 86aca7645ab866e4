// The questions whose Yes deletes the backups, shown as real boxes on the
// display and answered with Return as a user does (XTEST): No is their
// default, so the backups stay.
#include "MainWindowFixture.h"
#include "RecordedRealBoxes.h"

#include "lumivex/mainwindow/MainWindowCommands.h"
#include "support/display/DialogAnswers.h"

// Xlib's macros last, after the layer's headers.
#include "support/display/KeyboardFocus.h"
#include "support/display/XTestInput.h"

#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include <string>
#include <vector>

namespace mainwindowtest {
namespace {

class MainWindowBackupQuestions : public MainWindowTest {};

// Guards the fault of both questions having Yes as their default: Return
// deleted every backup.
TEST_F(MainWindowBackupQuestions, returnOnAQuestionThatDeletesTheBackupsKeepsThem)
{
    struct SCase {
        const char* title;
        // Asks the question.
        void (*ask)(lvx::CMainWindow& window);
    };
    const SCase cases[] = {
        {"Delete Backups?", [](lvx::CMainWindow& shown) { shown.onFrameWindowClose(shown.getFrame().get()); }},
        {"Really delete backups?",
         [](lvx::CMainWindow& shown) { shown.dispatchCommand(lvx::commandDeleteAllBackups); }},
    };
    writePicture(pictures() / "a.jpg");
    openWindowOn(pictures());
    ASSERT_TRUE(waitForPicture("a.jpg"));
    window->optimize();
    window->dispatchCommand(lvx::commandSave);
    const korvo::P<lvx::IImageHistoryDataBase> database = tools()->historyManager->getDataBase();
    ASSERT_TRUE(database->hasCreatedFiles());
    const korvo::P<korvo::IURI> backup = database->getBackup(fileURI(pictures() / "a.jpg").get());
    ASSERT_NE(backup, nullptr);

    const korvo::P<CRecordedRealBoxes> boxes = korvo::adopt(new CRecordedRealBoxes);
    korvo::gui::messageBoxFactory = boxes;
    displaytest::XTestInput input;
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.title);
        boxes->shown.clear();
        std::string asked;
        displaytest::DialogAnswers answers({[&](GtkDialog* dialog) {
            GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(dialog));
            if (!shown || !displaytest::xFocusIsIn(input.display(), GDK_WINDOW_XID(shown)))
                return false;
            asked = gtk_window_get_title(GTK_WINDOW(dialog));
            input.tap(XK_Return);
            return true;
        }});
        test.ask(*window);
        EXPECT_EQ(asked, test.title);
        ASSERT_EQ(boxes->shown.size(), 1u);
        EXPECT_EQ(boxes->shown[0].answer, korvo::gui::messageBoxAnswerNo);
        EXPECT_TRUE(database->hasCreatedFiles());
        EXPECT_TRUE(fs::exists(testsupport::utf8(korvo::uriToNativePath(backup.get(), false))));
    }
}

}
}
