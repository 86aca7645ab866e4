// The main window as a parent in the general GUI library's window model:
// it answers the framework window's visibility, and the library's windows
// made under it go when it goes.
#include "lumivex/shell/WXMainWindowWrapper.h"

#include <gtest/gtest.h>

#include "lumivex/shell/NativeWindowHandle.h"
#include "lumivex/shell/WxHost.h"

#include "NativeWindowPackages.h"
#include "korvo/PackageManager.h"
#include "korvo/System.h"
#include "korvo/gui/CFrameWindow.h"

#include "winapi/linux.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/dialog.h>

namespace {

using korvo::adopt;
using korvo::P;

class WXMainWindowWrapperOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lvx::startWxLibrary());
        windowtest::startNativeWindowPackages();
        frame = adopt(
            new korvo::gui::CFrameWindow(1, korvo::String::fromLatin1Literal("main"), nullptr, nullptr, nullptr));
        frame->setRect({40, 40, 200, 150});
    }
    void TearDown() override
    {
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
    EXPECT_TRUE(wrapper->IsShown());
    frame->setVisible(false);
    EXPECT_FALSE(wrapper->IsShown());
    EXPECT_EQ(wrapper->GetTitle(), "MainWindow");
    EXPECT_EQ(wrapper->GetId(), 1);
}

TEST_F(WXMainWindowWrapperOnScreen, theLibrarysDialogsUnderItStayAboveTheFrameworkWindow)
{
    frame->setVisible(true);
    const P<lvx::CWXMainWindowWrapper> wrapper = adopt(new lvx::CWXMainWindowWrapper(frame.get()));
    auto* dialog = new wxDialog(wrapper.get(), wxID_ANY, "Page set-up");
    dialog->Show();
    GtkWindow* owner = gtk_window_get_transient_for(GTK_WINDOW(dialog->GetHandle()));
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(gtk_widget_get_realized(GTK_WIDGET(owner)));
    EXPECT_EQ(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(owner))),
              winapi::nativeWindowId(lvx::nativeWindowOf(frame.get())));
    dialog->Destroy();
}

TEST_F(WXMainWindowWrapperOnScreen, theLibrarysWindowsUnderItGoWithItAndItStopsListening)
{
    P<lvx::CWXMainWindowWrapper> wrapper = adopt(new lvx::CWXMainWindowWrapper(frame.get()));
    auto* dialog = new wxDialog(wrapper.get(), wxID_ANY, "Page set-up");
    bool dialogGone = false;
    dialog->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        dialogGone = event.GetEventObject() == dialog;
        event.Skip();
    });
    EXPECT_EQ(dialog->GetParent(), wrapper.get());
    wrapper = nullptr;
    EXPECT_TRUE(dialogGone);
    // Listeners that were not removed would be called on a deleted object.
    frame->setVisible(true);
    frame->setVisible(false);
}

}
