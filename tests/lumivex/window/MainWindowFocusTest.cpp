// The keyboard focus in the main window on the display, moved with real
// keys (XTEST): Tab and Shift+Tab walk the window's own canvases (the
// folder tree, the thumbnails and the picture view) among the skin's
// controls, and the focused picture view and thumbnails show it.
#include "MainWindowFixture.h"

#include "lumivex/shell/NativeWindowHandle.h"
#include "lumivex/shell/wx/WxHost.h"
#include "support/display/ScreenPixels.h"

// Xlib's macros last, after the layer's headers.
#include "support/display/KeyboardFocus.h"
#include "support/display/XTestInput.h"

#include <string>
#include <vector>

namespace mainwindowtest {
namespace {

class MainWindowFocus : public MainWindowTest {
protected:
    // The folder tree shows a control of the general GUI library.
    static void SetUpTestSuite() { ASSERT_TRUE(lvx::startWxLibrary()); }
    static void TearDownTestSuite() { lvx::stopWxLibrary(); }

    korvo::P<korvo::gui::IWindow> element(const char* id) const
    {
        return window->getFrame()->findChildByID(testsupport::fromUtf8(id), true);
    }

    // The window the folder tree shows in: the only child of its parent.
    korvo::P<korvo::gui::IWindow> folderTree() const
    {
        const korvo::P<korvo::IEnum> children = element("folderTreeParent")->enumChildren();
        return children->hasMoreElements() ? korvo::nextAs<korvo::gui::IWindow>(children) : nullptr;
    }

    korvo::gui::IWindow* thumbnails() const { return window->getFileList()->getInnerWindow().get(); }
    korvo::gui::IWindow* pictureView() const { return &window->getPictureView()->getInnerWindow(); }

    // Taps Tab (with Shift when backwards) once the display sends the keys
    // to the window, and waits until the target has the focus.
    bool tabTo(korvo::gui::IWindow* target, bool backwards)
    {
        if (!displaytest::waitForKeyboard(m_input.display(), lvx::nativeWindowOf(window->getFrame().get())))
            return false;
        if (backwards)
            m_input.chord({XK_Shift_L, XK_Tab});
        else
            m_input.tap(XK_Tab);
        return displaytest::pumpUntil([&] { return target->hasFocus(); });
    }

    // The colour on the screen at a point of the window's client area.
    uint32_t shownAt(korvo::gui::IWindow* shown, POINT point)
    {
        ClientToScreen(lvx::nativeWindowOf(shown), &point);
        return displaytest::screenPixel(m_input.display(), point.x, point.y);
    }

    displaytest::XTestInput m_input;
};

TEST_F(MainWindowFocus, tabAndShiftTabWalkTheCanvasesInLayoutOrder)
{
    ASSERT_NO_FATAL_FAILURE(openWithTheFolderTreeOnOnePicture());
    const korvo::P<korvo::gui::IWindow> tree = folderTree();
    const korvo::P<korvo::gui::IWindow> places = element("placesList");
    const korvo::P<korvo::gui::IWindow> rotateLeft = element("imageRotateLeftButton");
    ASSERT_TRUE(tree && places && rotateLeft);
    places->setFocus();
    ASSERT_TRUE(displaytest::pumpUntil([&] { return places->hasFocus(); }));

    const struct {
        const char* name;
        korvo::gui::IWindow* target;
        bool backwards;
    } steps[] = {
        {"the thumbnails", thumbnails(), false},
        {"the picture view", pictureView(), false},
        {"the rotate-left button (Previous is off at the first picture)", rotateLeft.get(), false},
        {"back to the picture view", pictureView(), true},
        {"back to the thumbnails", thumbnails(), true},
        {"back to the places", places.get(), true},
        {"back to the folder tree", tree.get(), true},
        {"on to the places", places.get(), false},
    };
    for (const auto& step : steps)
        ASSERT_TRUE(tabTo(step.target, step.backwards)) << step.name;
}

// The picture view's frame runs inside its edge, the thumbnails' inside the
// selected thumbnail (in the list's text colour).
TEST_F(MainWindowFocus, theFocusedPictureViewAndThumbnailsShowAFocusFrame)
{
    writePicture(pictures() / "first.jpg", 200, 400, 300);
    openWindowOn(pictures());
    ASSERT_TRUE(waitForPicture("first.jpg"));
    const korvo::P<lvx::CImageListView::CInnerWindow>& list = window->getFileList()->getInnerWindow();
    ASSERT_EQ(list->getSelectedIndex(), 0);
    const korvo::CRect item = list->itemAt(0).rectangle;
    const struct {
        const char* name;
        korvo::gui::IWindow* shown;
        POINT corner;
    } cases[] = {
        {"the picture view", pictureView(), {3, 3}},
        {"the thumbnails", list.get(), {item.x + 3, item.y + 3}},
    };
    const korvo::P<korvo::gui::IWindow> places = element("placesList");
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        korvo::gui::IWindow* shown = each.shown;
        ASSERT_TRUE(displaytest::pumpUntil([&] { return shownAt(shown, each.corner) != 0; }));
        const uint32_t unfocused = shownAt(shown, each.corner);
        shown->setFocus();
        ASSERT_TRUE(displaytest::pumpUntil([&] { return shown->hasFocus(); }));
        EXPECT_TRUE(displaytest::pumpUntil([&] { return shownAt(shown, each.corner) != unfocused; }))
            << "the focus frame";
        places->setFocus();
        EXPECT_TRUE(displaytest::pumpUntil([&] { return shownAt(shown, each.corner) == unfocused; }))
            << "the frame is gone";
    }
}

}
}
