// The file choosers of the main window's File menu start where the user is:
// Open File... and Save File As... in the current picture's folder, Open
// File... in the current folder while it holds no picture. Each is chosen
// with real clicks (XTEST); the folder the chooser shows is read, then the
// chooser is cancelled.
#include "MainWindowFixture.h"

#include "support/display/DialogAnswers.h"

// Xlib's macros last, after the layer's headers.
#include "MainMenuClicks.h"

#include <string>

namespace mainwindowtest {
namespace {

class MainWindowFileDialogs : public MainWindowTest {
protected:
    // The folder the chooser that the File menu's item opens shows first.
    std::string startFolderOf(const std::string& item)
    {
        std::string folder = "(no chooser)";
        displaytest::DialogAnswers answers({[&](GtkDialog* dialog) {
            gchar* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
            folder = current ? current : "(no folder: recent files)";
            g_free(current);
            gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
            return true;
        }});
        chooseMenuItem(*window, m_input, "File", item);
        EXPECT_TRUE(displaytest::pumpUntil([&] { return answers.finished(); })) << item;
        displaytest::pumpPending();
        return folder;
    }

    displaytest::XTestInput m_input;
};

TEST_F(MainWindowFileDialogs, openAndSaveAsStartInThePicturesFolder)
{
    writePicture(pictures() / "first.jpg");
    openWindowOn(pictures());
    ASSERT_TRUE(waitForPicture("first.jpg"));
    for (const char* item : {"Open File...", "Save File As..."})
        EXPECT_EQ(startFolderOf(item), pictures().string()) << item;
}

TEST_F(MainWindowFileDialogs, openStartsInTheCurrentFolderWithoutAPicture)
{
    const fs::path empty = workFolder.path() / "no pictures";
    fs::create_directories(empty);
    openWindowOn(empty);
    ASSERT_TRUE(displaytest::pumpUntil([&] {
        const korvo::P<korvo::IURI> current = window->getCurrFolderURI();
        return current && current->getText().equals(folderURI(empty)->getText());
    }));
    EXPECT_EQ(window->getCurrFileURI(), nullptr);
    EXPECT_EQ(startFolderOf("Open File..."), empty.string());
}

}
}
