// What the main window's error boxes say about files, on the display with
// the shipped skin and real clicks (XTEST): a picture deleted behind the
// program's back is missing, not of a format the program cannot read, and a
// folder of the backup database is named as the user finds it on the disk,
// not by the escaped text of its address.
#include "MainWindowFixture.h"

#include "lumivex/history/backup/BackupNames.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "support/FileText.h"
#include "winapi/display/NativeWindows.h"

// Xlib's macros last, after the layer's headers.
#include "support/display/XTestInput.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <functional>
#include <string>

namespace mainwindowtest {
namespace {

class MainWindowFileErrors : public MainWindowTest {
protected:
    // Opens the window on the pictures and waits until the X server shows
    // it with its first picture.
    void open()
    {
        openWindowOn(pictures());
        ASSERT_TRUE(waitForPicture("a.jpg"));
        const HWND frame = lvx::nativeWindowOf(window->getFrame().get());
        ASSERT_TRUE(displaytest::pumpUntil([&] { return shownOnScreen(frame); }));
    }

    bool shownOnScreen(HWND frame) const
    {
        const winapi::NativeWindow* native = winapi::display::nativeOf(frame);
        GdkWindow* shown = native && native->toplevel ? gtk_widget_get_window(native->toplevel) : nullptr;
        XWindowAttributes attributes{};
        return shown && XGetWindowAttributes(m_input.display(), GDK_WINDOW_XID(shown), &attributes)
            && attributes.map_state == IsViewable;
    }

    void clickAt(korvo::gui::IWindow& holder, korvo::CRect rect)
    {
        POINT point{rect.x + rect.width / 2, rect.y + rect.height / 2};
        ClientToScreen(lvx::nativeWindowOf(&holder), &point);
        m_input.moveTo(point.x, point.y);
        m_input.click(1);
    }
    void clickButton(const char* id)
    {
        korvo::gui::IWindow& button = *window->getFrame()->findChildByID(korvo::String::fromLatin1(id), true);
        clickAt(*button.getParent(), button.getRect());
    }
    void clickThumbnail(int32_t row)
    {
        const korvo::P<lvx::CImageListView::CInnerWindow>& list = window->getFileList()->getInnerWindow();
        clickAt(*list, list->itemAt(row).rectangle);
    }

    // The description of the error the window reported, once it did.
    std::string reportedError()
    {
        if (!displaytest::pumpUntil([&] { return app->reportedErrors > 0; }))
            return "no error reported";
        return app->loggedExceptions.back().description;
    }

    displaytest::XTestInput m_input;
};

// Guards the fault of a picture deleted after its folder was listed: a
// click on its thumbnail said that its format may not be supported, and its
// save named it by its name alone, as no other box does.
TEST_F(MainWindowFileErrors, aPictureDeletedBehindTheProgramsBackIsReportedMissing)
{
    const struct {
        const char* road;
        const char* deleted;
        std::function<void()> act;
    } cases[] = {
        {"open", "b c.jpg",
         [&] {
             fs::remove(pictures() / "b c.jpg");
             clickThumbnail(1);
         }},
        {"save", "a.jpg",
         [&] {
             clickButton("enhanceButton");
             ASSERT_TRUE(
                 displaytest::pumpUntil([&] { return window->getImageProcessor()->getHistory()->isModified(); }));
             fs::remove(pictures() / "a.jpg");
             clickButton("saveButton");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        window = nullptr;
        writePicture(pictures() / "a.jpg", 40);
        writePicture(pictures() / "b c.jpg", 200);
        open();
        app->reportedErrors = 0;
        c.act();
        EXPECT_EQ(reportedError(), "The file '" + (pictures() / c.deleted).string() + "' was not found.");
        EXPECT_EQ(app->reportedErrors, 1);
    }
}

// Guards the fault of a failed save whose error named the backup database's
// folder by its address's text, which escapes the folder name's own "%" once
// more ("lumivexHistoryDataBase/file%253a%252f%252f..."). The log keeps that
// cause; the box gives the language pack's text of a picture that could not
// be saved, naming none of the database's own folders.
TEST_F(MainWindowFileErrors, aFailedBackupNamesTheDatabasesFolderAsItIsOnTheDisk)
{
    writePicture(pictures() / "a.jpg", 40);
    // A file takes the name of the folder the database makes for the
    // backups of this picture folder.
    const std::string baseName = testsupport::utf8(lvx::backupBaseFolderName(folderURI(pictures())->getText()));
    ASSERT_NE(baseName.find("file%3a%2f%2f"), std::string::npos) << baseName;
    const fs::path base = workFolder.path() / "database" / baseName;
    testsupport::writeText(base.string(), "in the way");
    open();
    clickButton("enhanceButton");
    ASSERT_TRUE(displaytest::pumpUntil([&] { return window->getImageProcessor()->getHistory()->isModified(); }));
    clickButton("saveButton");
    EXPECT_EQ(reportedError(),
              "Error saving the picture.\n\nPlease ensure that you have enough free disk space and "
              "that the file is not open in any other application.");
    const std::string cause =
        "Error creating the folder '" + base.string() + "/' (The file or folder already exists.).";
    EXPECT_TRUE(std::any_of(app->loggedExceptions.begin(), app->loggedExceptions.end(),
                            [&](const auto& logged) { return logged.description == cause; }));
}
// Guards the fault of a cut JPEG showing with its missing part grey and no
// word of it: the caption under a damaged picture says so, and that of a
// whole one does not, though libjpeg warns of it.
TEST_F(MainWindowFileErrors, aDamagedPictureSaysSoUnderIt)
{
    // Detail throughout, so that the scan data fills most of the file.
    writePicture(pictures() / "a.jpg", 320, 240,
                 [](int32_t x, int32_t y) { return uint32_t(x * 7919 + y * 104729) * 2654435761u >> 8; });
    const std::string whole = testsupport::readText((pictures() / "a.jpg").string());
    testsupport::writeText((pictures() / "b.jpg").string(), whole.substr(0, whole.size() * 2 / 3));
    testsupport::writeText((pictures() / "c.jpg").string(), whole.substr(0, whole.size() / 3));
    writePicture(pictures() / "d.jpg", 200);
    // Whole, though libjpeg warns of two bytes before its tables.
    std::string stray = testsupport::readText((pictures() / "d.jpg").string());
    stray.insert(stray.find("\xFF\xDB"), std::string("\0\0", 2));
    testsupport::writeText((pictures() / "e.jpg").string(), stray);
    open();
    const struct {
        int32_t row;
        const char* name;
        const char* caption;
    } cases[] = {
        {1, "b.jpg", "b.jpg - damaged file: parts of the picture may be missing"},
        {2, "c.jpg", "c.jpg - damaged file: parts of the picture may be missing"},
        {3, "d.jpg", "d.jpg"},
        {4, "e.jpg", "e.jpg"},
        {0, "a.jpg", "a.jpg"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        clickThumbnail(each.row);
        ASSERT_TRUE(waitForPicture(each.name));
        EXPECT_EQ(canvasTexts(), std::vector<std::string>{std::string("\"") + each.caption + "\" 0.5 0.5 noclip"});
    }
    EXPECT_EQ(app->reportedErrors, 0);
}

}
}
