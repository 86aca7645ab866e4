// The main window's panes with each shipped skin, as a user meets them with
// real clicks (XTEST) on the window's buttons: "give the picture all the
// room" takes the panes at the left away wholly, and the button that shows
// then brings them back as they were. Pictures of the window are written to
// "program-screenshots/" for a person to look at.
#include "MainWindowFixture.h"

#include "korvo/gui/widgets/SliderBar.h"
#include "korvo/gui/widgets/SplitPanel.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "support/display/KeyboardFocus.h"
#include "support/display/ScreenPixels.h"
#include "winapi/linux.h"

// Xlib's macros last, after the layer's headers.
#include "ProgramWindows.h"
#include "support/display/XTestInput.h"

#include <string>
#include <vector>

namespace mainwindowtest {
namespace {

class MainWindowPanes : public MainWindowTest, public testing::WithParamInterface<std::string> {
protected:
    MainWindowPanes() : MainWindowTest(GetParam()) {}

    korvo::gui::IWindow& element(const char* id)
    {
        const korvo::P<korvo::gui::IWindow> found =
            window->getFrame()->findChildByID(korvo::String::fromLatin1(id), true);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }

    // A click in the middle of the button, where the screen shows it.
    void click(const char* id)
    {
        korvo::gui::IWindow& button = element(id);
        const korvo::CRect rect = button.getRect();
        POINT middle{rect.x + rect.width / 2, rect.y + rect.height / 2};
        ClientToScreen(lvx::nativeWindowOf(button.getParent().get()), &middle);
        m_input.moveTo(middle.x, middle.y);
        m_input.click(1);
    }

    // The element's top left corner on the screen.
    static POINT screenCorner(korvo::gui::IWindow& element)
    {
        POINT corner{0, 0};
        ClientToScreen(lvx::nativeWindowOf(&element), &corner);
        return corner;
    }

    uint32_t screenColour(POINT point) { return displaytest::screenPixel(m_input.display(), point.x, point.y); }

    // What the screen shows of the element.
    std::vector<uint32_t> shownPixels(korvo::gui::IWindow& shown)
    {
        const POINT corner = screenCorner(shown);
        const korvo::CSize size = shown.getSize();
        return displaytest::screenArea(m_input.display(), corner.x, corner.y, size.width, size.height).pixels;
    }

    void saveScreenshot(const std::string& name)
    {
        const unsigned long frame = winapi::nativeWindowId(lvx::nativeWindowOf(window->getFrame().get()));
        programtest::savePicture(m_windows.picture(frame),
                                 fs::path(LUMIVEX_PROGRAM).parent_path() / "program-screenshots"
                                     / (name + "-" + GetParam() + ".ppm"));
    }

    programtest::CProgramWindows m_windows;
    displaytest::XTestInput m_input;
};

TEST_P(MainWindowPanes, thePanesGoWhollyAndComeBackAsTheyWere)
{
    writePicture(pictures() / "first.jpg");
    openWindowOn(pictures());
    ASSERT_TRUE(waitForPicture("first.jpg"));
    korvo::gui::IWindow& browser = element("browserPanel");
    korvo::gui::IWindow& work = element("workPanel");
    auto* const split = korvo::cast<korvo::gui::ISplitPanel>(&element("splitPanelLeftRight"));
    ASSERT_NE(split, nullptr);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return browser.isShowing() && browser.getRect().width > 0; }));
    const korvo::CRect browserBefore = browser.getRect();
    const korvo::CRect workBefore = work.getRect();

    korvo::gui::IWindow& canvas = element("imageCanvas");
    const POINT canvasBefore = screenCorner(canvas);

    click("maximizeImageButton");
    // The bar stays at the edge, to be dragged out again.
    const int32_t bar = split->getBarSize();
    EXPECT_TRUE(displaytest::pumpUntil([&] {
        return !browser.isShowing() && work.getRect().x == bar
            && work.getRect().width == split->getRect().width - bar;
    })) << "the panes keep "
        << work.getRect().x << " pixels";
    // On the screen the picture's ground now lies where the panes were: a
    // row above the picture shows it alike there and further right.
    const POINT canvasAfter = screenCorner(canvas);
    ASSERT_LT(canvasAfter.x + 20, canvasBefore.x);
    const POINT wherePanesWere{canvasAfter.x + 20, canvasAfter.y + 40};
    const POINT furtherRight{canvasBefore.x + 20, canvasAfter.y + 40};
    EXPECT_TRUE(displaytest::pumpUntil([&] { return screenColour(wherePanesWere) == screenColour(furtherRight); }));
    saveScreenshot("all-the-room");

    click("unMaximizeImageButton");
    EXPECT_TRUE(displaytest::pumpUntil(
        [&] { return browser.isShowing() && browser.getRect() == browserBefore && work.getRect() == workBefore; }));
}

// The colour correction tool's pane shows its sliders and buttons, but not
// the check box of the variant without the tool, which would do nothing.
TEST_P(MainWindowPanes, theColourCorrectionPaneShowsNoCheckBoxThatDoesNothing)
{
    writePicture(pictures() / "first.jpg");
    app->userStrings["lastFolder"] = testsupport::utf8(folderURI(pictures())->getText());
    lvx::SMainWindowParts parts;
    parts.editTools = lvx::SMainWindowParts::standard().editTools;
    openWindow(nullptr, parts);
    ASSERT_TRUE(waitForPicture("first.jpg"));
    korvo::gui::IWindow& slider = element("brightnessSlider");
    korvo::gui::IWindow& checkBox = element("advancedCheckbox");
    ASSERT_TRUE(displaytest::pumpUntil([&] { return element("advancedButton").isShowing(); }));

    korvo::gui::IWindow& toolPanel = *slider.getParent();
    const std::vector<uint32_t> standardPanel = shownPixels(toolPanel);

    click("advancedButton");
    EXPECT_TRUE(displaytest::pumpUntil([&] { return slider.isShowing(); }));
    EXPECT_FALSE(checkBox.isShowing());
    for (const char* shown : {"contrastSlider", "gammaSlider", "colorTuneResetButton", "advancedFinishButton"})
        EXPECT_TRUE(element(shown).isShowing()) << shown;
    // Once the screen shows the tool's pane, and has for a few looks.
    std::vector<uint32_t> last;
    int sameLooks = 0;
    EXPECT_TRUE(displaytest::pumpUntil([&] {
        std::vector<uint32_t> now = shownPixels(toolPanel);
        sameLooks = now != standardPanel && now == last ? sameLooks + 1 : 0;
        last = std::move(now);
        return sameLooks >= 5;
    }));
    saveScreenshot("color-correction");

    // Leaving the tool and starting it again brings no check box back.
    click("advancedFinishButton");
    ASSERT_TRUE(displaytest::pumpUntil([&] { return !slider.isShowing(); }));
    click("advancedButton");
    EXPECT_TRUE(displaytest::pumpUntil([&] { return slider.isShowing(); }));
    EXPECT_FALSE(checkBox.isShowing());
}

// Guards the fault of a clicked colour slider leaving the keyboard where it
// was: the arrow keys then went to the next picture, or to the slider
// clicked before.
TEST_P(MainWindowPanes, theColourSliderClickedTakesTheArrowKeys)
{
    writePicture(pictures() / "first.jpg");
    writePicture(pictures() / "second.jpg");
    app->userStrings["lastFolder"] = testsupport::utf8(folderURI(pictures())->getText());
    lvx::SMainWindowParts parts;
    parts.editTools = lvx::SMainWindowParts::standard().editTools;
    openWindow(nullptr, parts);
    ASSERT_TRUE(waitForPicture("first.jpg"));
    ASSERT_TRUE(displaytest::pumpUntil([&] { return element("advancedButton").isShowing(); }));
    click("advancedButton");
    auto& brightness = dynamic_cast<korvo::gui::ISliderBar&>(element("brightnessSlider"));
    ASSERT_TRUE(displaytest::pumpUntil([&] { return brightness.isShowing(); }));

    click("brightnessSlider");
    ASSERT_TRUE(displaytest::pumpUntil([&] { return brightness.hasFocus(); }));
    const double clicked = brightness.getSliderPosition();
    ASSERT_TRUE(displaytest::waitForKeyboard(m_input.display(), lvx::nativeWindowOf(window->getFrame().get())));
    m_input.tap(XK_Right);
    EXPECT_TRUE(displaytest::pumpUntil([&] { return brightness.getSliderPosition() > clicked; }));
    displaytest::pumpPending();
    EXPECT_EQ(currentFileName(), "first.jpg");
    EXPECT_TRUE(brightness.isShowing());

    element("contrastSlider").setFocus();
    click("gammaSlider");
    EXPECT_TRUE(displaytest::pumpUntil([&] { return element("gammaSlider").hasFocus(); }));
    EXPECT_FALSE(element("contrastSlider").hasFocus());
}

INSTANTIATE_TEST_SUITE_P(ShippedSkins, MainWindowPanes, testing::Values("Daylight", "Nightfall"),
                         [](const testing::TestParamInfo<std::string>& skin) { return skin.param; });

}
}
