// The example's frame on the display: built from its layout file, it shows
// the picture centred in the image display on the display's grey.
#include "picture_frame/PictureFrame.h"

// GoogleTest before the X11 headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include "korvo/Cast.h"
#include "korvo/System.h"
#include "korvo/gui/native/Win32CoreWindow.h"
#include "support/TemporaryFolder.h"
#include "support/display/PumpMessages.h"
#include "support/display/ScreenPixels.h"

#include <gdk/gdkx.h>

namespace {

constexpr uint32_t displayGrey = 0xC0C0C0u;

// Writes the picture and the layout in its constructor, so both files exist before a test body
// builds the frame from them.
class PictureFrame : public testing::Test {
protected:
    PictureFrame()
    {
        example::writePicture(folder.path().string());
        example::writeLayout(folder.path().string());
    }

    // Declared before the packages and so destroyed after them, which keeps the files in place for
    // as long as the packages exist.
    testsupport::TemporaryFolder folder;
    example::CExamplePackages packages;
};

TEST_F(PictureFrame, showsThePictureCentredInItsDisplay)
{
    // The trailing slash marks the path as a folder.
    const korvo::P<korvo::IURI> folderURI =
        korvo::nativePathToURI(korvo::String::fromLatin1((folder.path().string() + "/").c_str()));
    const korvo::P<korvo::gui::CFrameWindow> frame = example::buildPictureFrame(folderURI.get());
    frame->setVisible(true);

    const korvo::P<korvo::gui::IWindow> display =
        frame->findChildByID(korvo::String::fromLatin1Literal(example::pictureDisplayID), true);
    ASSERT_TRUE(display);
    const korvo::P<korvo::gui::ICoreWindow> core = display->getPlatformCore();
    const HWND window = korvo::mustCast<korvo::gui::win32::IWin32CoreWindow>(core.get())->getHWND();
    RECT client{};
    GetClientRect(window, &client);
    // A picture larger than the client area would make the centring offset below negative.
    ASSERT_GT(client.right, example::pictureWidth);
    ASSERT_GT(client.bottom, example::pictureHeight);
    // Integer division rounds down, so with an odd remainder the spare pixel falls to the right or
    // the bottom: 101 - 50 leaves 25 on the left and 26 on the right.
    POINT origin{(client.right - example::pictureWidth) / 2, (client.bottom - example::pictureHeight) / 2};
    // Converts the point in place; from here on origin is in screen coordinates, as the pixel
    // reads need.
    ClientToScreen(window, &origin);

    Display* xDisplay = gdk_x11_get_default_xdisplay();
    const auto shownAt = [&](int x, int y) {
        return displaytest::screenPixel(xDisplay, origin.x + x, origin.y + y);
    };
    // Painting happens while messages are handled, so the test pumps them until one picture pixel
    // shows its colour, and only then captures the area.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return shownAt(2, 2) == example::pictureColour(2, 2); }));
    // Captures one extra pixel on each side, so picture pixel (x, y) is found at (x + 1, y + 1)
    // and row and column 0 show the background.
    const displaytest::ScreenArea area = displaytest::screenArea(
        xDisplay, origin.x - 1, origin.y - 1, example::pictureWidth + 2, example::pictureHeight + 2);
    ASSERT_EQ(area.width, example::pictureWidth + 2);
    for (int y = 0; y < example::pictureHeight; ++y) {
        for (int x = 0; x < example::pictureWidth; ++x) {
            if (area.at(x + 1, y + 1) != example::pictureColour(x, y)) {
                // Stops at the first wrong pixel, since a shifted picture would otherwise report
                // thousands.
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << area.at(x + 1, y + 1);
                return;
            }
        }
    }
    // The display's background around the picture.
    EXPECT_EQ(area.at(0, 0), displayGrey);
    // Together with the opposite corner and the two edge midpoints, this shows that the picture
    // does not spill over its computed place.
    EXPECT_EQ(area.at(example::pictureWidth + 1, example::pictureHeight + 1), displayGrey);
    EXPECT_EQ(area.at(example::pictureWidth / 2, 0), displayGrey);
    EXPECT_EQ(area.at(0, example::pictureHeight / 2), displayGrey);
}

}
