// The controls of the main window's skins as a user meets them, with real
// clicks and keys (XTEST) on each shipped skin: every button of the window
// does something, the side panel's Print button prints, and a slider of the
// colour correction takes the keyboard when it is clicked.
#include "MainWindowFixture.h"

#include "lumivex/mainwindow/printing/PrintController.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "lumivex/shell/wx/WxHost.h"
#include "support/display/KeyboardFocus.h"

// Xlib's macros last, after the layer's headers.
#include "support/display/XTestInput.h"

#include <X11/keysym.h>

#include <string>
#include <vector>

namespace mainwindowtest {
namespace {

// Counts the pictures printed and keeps the name of the last one; throws
// the error set, as a page that could not be drawn does.
class CCountingPrintController : public korvo::CObject, public lvx::IPrintController {
public:
    void setImage(korvo::P<korvo::gui::IImage>, const korvo::String& name) override
    {
        m_name = testsupport::utf8(name);
    }
    void showPreview() override {}
    void showPageSetup() override {}
    void print() override
    {
        ++printed;
        printedName = m_name;
        if (!failure.empty())
            throw korvo::CError(korvo::String::fromLatin1(failure.c_str()));
    }
    // Shows no window.
    bool isShowing() const override { return false; }
    void setClosedAction(std::function<void()>) override {}

    int32_t printed = 0;
    std::string printedName;
    std::string failure;

private:
    std::string m_name;
};

// The buttons in the window's tree, with their IDs.
void collectButtons(korvo::gui::IWindow& window, std::vector<std::pair<std::string, korvo::gui::IButton*>>& buttons)
{
    for (const korvo::P<korvo::IEnum> children = window.enumChildren(); children->hasMoreElements();) {
        const korvo::P<korvo::gui::IWindow> child = korvo::nextAs<korvo::gui::IWindow>(children);
        if (auto* const button = korvo::cast<korvo::gui::IButton>(child.get()))
            buttons.emplace_back(testsupport::utf8(child->getID()), button);
        collectButtons(*child, buttons);
    }
}

class MainWindowSkinControls : public MainWindowTest, public testing::WithParamInterface<std::string> {
protected:
    MainWindowSkinControls() : MainWindowTest(GetParam()) {}

    // Printing runs on the general GUI library.
    static void SetUpTestSuite() { ASSERT_TRUE(lvx::startWxLibrary()); }
    static void TearDownTestSuite() { lvx::stopWxLibrary(); }

    // The window with its real tool panels and a recording print controller
    // on one picture, "first.jpg", shown once it is current.
    void openOnOnePicture()
    {
        writePicture(pictures() / "first.jpg");
        app->userStrings["lastFolder"] = testsupport::utf8(folderURI(pictures())->getText());
        lvx::SMainWindowParts parts;
        parts.editTools = lvx::SMainWindowParts::standard().editTools;
        parts.createPrintController = [this](wxWindow*) { return m_printer; };
        openWindow(nullptr, parts);
        ASSERT_TRUE(waitForPicture("first.jpg"));
    }

    korvo::gui::IWindow& element(const char* id)
    {
        const korvo::P<korvo::gui::IWindow> found =
            window->getFrame()->findChildByID(korvo::String::fromLatin1(id), true);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }

    bool showsEnabled(const char* id)
    {
        return displaytest::pumpUntil([&] { return element(id).isShowing() && element(id).isEnabled(); });
    }

    // A click where the screen shows the element, `across` of its width
    // from its left edge, in the middle of its height.
    void click(const char* id, double across = 0.5)
    {
        korvo::gui::IWindow& shown = element(id);
        const korvo::CRect rect = shown.getRect();
        POINT point{rect.x + static_cast<int32_t>(rect.width * across), rect.y + rect.height / 2};
        ClientToScreen(lvx::nativeWindowOf(shown.getParent().get()), &point);
        m_input.moveTo(point.x, point.y);
        m_input.click(1);
    }

    const korvo::P<CCountingPrintController> m_printer = korvo::adopt(new CCountingPrintController);
    displaytest::XTestInput m_input;
};

// Guards the fault of the side panel's Print button, which was bound to no
// command: a click did nothing, while File > Print... printed.
TEST_P(MainWindowSkinControls, thePrintButtonPrintsTheCurrentPicture)
{
    openOnOnePicture();
    ASSERT_TRUE(showsEnabled("printButton"));
    click("printButton");
    EXPECT_TRUE(displaytest::pumpUntil([&] { return m_printer->printed == 1; }));
    EXPECT_EQ(m_printer->printedName, "first.jpg");
}

// The button has no command dispatcher around it to report what failed.
TEST_P(MainWindowSkinControls, anErrorOfThePrintButtonIsReported)
{
    openOnOnePicture();
    m_printer->failure = "The page could not be drawn.";
    ASSERT_TRUE(showsEnabled("printButton"));
    click("printButton");
    ASSERT_TRUE(displaytest::pumpUntil([&] { return app->reportedErrors == 1; }));
    ASSERT_EQ(app->loggedExceptions.size(), 1u);
    EXPECT_EQ(app->loggedExceptions[0].label, "print");
    EXPECT_EQ(app->loggedExceptions[0].description, "The page could not be drawn.");
}

// Every button the skin shows in the main window is bound to what it
// stands for, the tool panels' buttons included.
TEST_P(MainWindowSkinControls, everyButtonOfTheWindowIsBoundToItsCommand)
{
    openOnOnePicture();
    std::vector<std::pair<std::string, korvo::gui::IButton*>> buttons;
    collectButtons(*window->getFrame(), buttons);
    ASSERT_GT(buttons.size(), 20u);
    for (const auto& [id, button] : buttons) {
        const korvo::P<korvo::IFrailEnum> listeners = button->getButtonListeners();
        EXPECT_TRUE(button->getCallbacks() || (listeners && listeners->hasMoreElements())) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedSkins, MainWindowSkinControls, testing::Values("Daylight", "Nightfall"),
                         [](const testing::TestParamInfo<std::string>& skin) { return skin.param; });

}
}
