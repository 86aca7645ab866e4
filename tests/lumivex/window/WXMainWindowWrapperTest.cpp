// The main window as a parent in the general GUI library's window model:
// it answers the framework window's visibility and place, the library's
// windows made under it (the print preview) are placed by it, and they go
// when it goes.
#include "lumivex/shell/wx/WXMainWindowWrapper.h"

#include <gtest/gtest.h>

#include "lumivex/mainwindow/printing/CPrintController.h"

#include "lumivex/shell/NativeWindowHandle.h"
#include "lumivex/shell/wx/WxHost.h"

#include "NativeWindowPackages.h"
#include "korvo/PackageManager.h"
#include "korvo/System.h"
#include "korvo/gui/image/ImageTestSupport.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/window/CFrameWindow.h"
#include "support/display/PumpMessages.h"

#include "winapi/linux.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/prntbase.h>

namespace {

using korvo::adopt;
using korvo::P;

// Each test gets a running wx library, started packages and a hidden frame. The wrappers are
// locals of the test bodies, so they are released before TearDown disposes the frame they refer
// to.
class WXMainWindowWrapperOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here leaves SetUp early. The test body is then skipped but TearDown
        // still runs, which is why it checks the frame and the package manager for null.
        ASSERT_TRUE(lvx::startWxLibrary());
        windowtest::startNativeWindowPackages();
        frame = adopt(
            new korvo::gui::CFrameWindow(1, korvo::String::fromLatin1Literal("main"), nullptr, nullptr, nullptr));
        frame->setRect({40, 40, 200, 150});
    }
    void TearDown() override
    {
        // Teardown goes in the reverse order of SetUp: the frame is disposed and released while
        // its packages still run, then the packages stop, and the wx library goes last.
        if (frame)
            frame->dispose();
        frame = nullptr;
        if (korvo::IPackageManager::global) {
            korvo::IPackageManager::global->stopAllPackages();
            korvo::IPackageManager::global = nullptr;
        }
        lvx::stopWxLibrary();
    }

    P<korvo::gui::CFrameWindow> frame;
};

TEST_F(WXMainWindowWrapperOnScreen, answersTheFrameworkWindowsVisibility)
{
    const P<lvx::CWXMainWindowWrapper> wrapper = adopt(new lvx::CWXMainWindowWrapper(frame.get()));
    EXPECT_FALSE(wrapper->IsShown());
    frame->setVisible(true);
    // No messages are pumped between the change and the question, so the wrapper has to answer the
    // new state at once.
    EXPECT_TRUE(wrapper->IsShown());
    frame->setVisible(false);
    EXPECT_FALSE(wrapper->IsShown());
    // The title is not the "main" that the frame was constructed with.
    EXPECT_EQ(wrapper->GetTitle(), "MainWindow");
    EXPECT_EQ(wrapper->GetId(), 1);
}

TEST_F(WXMainWindowWrapperOnScreen, theLibrarysDialogsUnderItStayAboveTheFrameworkWindow)
{
    frame->setVisible(true);
    const P<lvx::CWXMainWindowWrapper> wrapper = adopt(new lvx::CWXMainWindowWrapper(frame.get()));
    auto* dialog = new wxDialog(wrapper.get(), wxID_ANY, "Page set-up");
    dialog->Show();
    // The transient owner is what GTK passes to the window manager to keep a dialog above another
    // window.
    GtkWindow* owner = gtk_window_get_transient_for(GTK_WINDOW(dialog->GetHandle()));
    ASSERT_NE(owner, nullptr);
    // An unrealized widget has no GDK window, so this must hold before the X window id is read
    // below.
    ASSERT_TRUE(gtk_widget_get_realized(GTK_WIDGET(owner)));
    // Comparing X ids shows that the owner stands for the framework window itself and not for some
    // other window of the wrapper's.
    EXPECT_EQ(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(owner))),
              winapi::nativeWindowId(lvx::nativeWindowOf(frame.get())));
    dialog->Destroy();
}

TEST_F(WXMainWindowWrapperOnScreen, theLibrarysWindowsUnderItGoWithItAndItStopsListening)
{
    P<lvx::CWXMainWindowWrapper> wrapper = adopt(new lvx::CWXMainWindowWrapper(frame.get()));
    auto* dialog = new wxDialog(wrapper.get(), wxID_ANY, "Page set-up");
    bool dialogGone = false;
    // Destroy events are command events and climb from child windows to their parents, so the
    // handler checks that the event is about the dialog itself. Skip lets other handlers see it
    // too.
    dialog->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        dialogGone = event.GetEventObject() == dialog;
        event.Skip();
    });
    EXPECT_EQ(dialog->GetParent(), wrapper.get());
    // Drops the test's reference to the wrapper. The dialog must be gone by the next line, with no
    // event loop run in between, so a deletion left for later would fail.
    wrapper = nullptr;
    EXPECT_TRUE(dialogGone);
    // Listeners that were not removed would be called on a deleted object.
    frame->setVisible(true);
    frame->setVisible(false);
}

TEST_F(WXMainWindowWrapperOnScreen, answersTheFrameworkWindowsPlaceAndSize)
{
    frame->setRect({100, 80, 900, 700});
    frame->setVisible(true);
    const P<lvx::CWXMainWindowWrapper> wrapper = adopt(new lvx::CWXMainWindowWrapper(frame.get()));
    EXPECT_EQ(wrapper->GetScreenRect(), wxRect(100, 80, 900, 700));
    EXPECT_EQ(wrapper->GetRect(), wxRect(100, 80, 900, 700));
    // The wrapper already exists here, so a place read once at its construction would be out of
    // date.
    frame->setRect({60, 50, 640, 480});
    EXPECT_EQ(wrapper->GetScreenRect(), wxRect(60, 50, 640, 480));
}

TEST_F(WXMainWindowWrapperOnScreen, thePrintPreviewTakesTheMainWindowsSizeLess32PixelsCentredOnIt)
{
    // Declared first and therefore destroyed last, after the controller and the picture.
    const imagetest::ScopedConverterManager converters;
    frame->setRect({100, 80, 900, 700});
    frame->setVisible(true);
    const P<lvx::CWXMainWindowWrapper> wrapper = adopt(new lvx::CWXMainWindowWrapper(frame.get()));
    const P<korvo::gui::CRGBAPixelFormat> format = korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    const P<korvo::gui::CRGBAImage> picture = adopt(new korvo::gui::CRGBAImage(*format, korvo::CSize{400, 300}));
    picture->fill(korvo::CColor(0x3080C0), 1.0);
    const P<lvx::CPrintController> controller = adopt(new lvx::CPrintController(wrapper.get()));
    controller->setImage(picture, "holiday.jpg");
    controller->showPreview();
    wxPreviewFrame* preview = nullptr;
    // The test has no pointer to the preview from showPreview, so it looks through wx's list of
    // top-level windows. The cast gives null for windows of other types.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<wxPreviewFrame*>(window))
            preview = found;
    ASSERT_NE(preview, nullptr);
    // 16 pixels come off each side of {100, 80, 900, 700}: 100 + 16, 80 + 16, 900 - 32 and 700 -
    // 32.
    const wxRect expected(116, 96, 868, 668);
    // The rectangle is polled while messages are pumped, because a window's place on the screen
    // may settle only after events from the display are handled.
    EXPECT_TRUE(displaytest::pumpUntil([&] { return preview->GetScreenRect() == expected; }))
        << preview->GetScreenRect().x << ", " << preview->GetScreenRect().y << " " << preview->GetScreenRect().width
        << " x " << preview->GetScreenRect().height;
    // Closed as the user closes it, the preview gives up what it disabled.
    preview->Close(true);
}

}
