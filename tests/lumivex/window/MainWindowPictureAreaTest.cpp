// The picture area of the main window with each shipped skin, as a user
// sees it in the real program: how large a picture is drawn in the room
// between the panels and above the button bar, and the fit after zooming in
// with real clicks (XTEST) on the skin's buttons. The picture is found on the
// screen by its colour; where the area and the buttons are is learnt from
// the same window laid out in this process with the same skin, placement
// and screen.
#include "MainWindowFixture.h"

#include "korvo/windows/RegistryFunctions.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "support/ScopedEnvironment.h"
#include "support/Utf16.h"

// Xlib's macros last, after the layer's headers.
#include "ProgramRun.h"
#include "ProgramWindows.h"
#include "support/display/XTestInput.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

namespace mainwindowtest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t pictureColour = 0xC03090;
// The skins keep this much room around the picture for its frame.
constexpr int32_t frameRoom = 28;

struct SBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const SBox&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SBox& box)
{
    return out << box.width << "x" << box.height << " at (" << box.x << ", " << box.y << ")";
}

bool nearPictureColour(uint32_t pixel)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((pictureColour >> shift) & 0xFF))
            > 16)
            return false;
    }
    return true;
}

class MainWindowPictureArea : public MainWindowTest, public testing::WithParamInterface<std::string> {
protected:
    MainWindowPictureArea() : MainWindowTest(GetParam())
    {
        const testsupport::ScopedEnvironment registry("KORVO_REGISTRY_DIR", user.registry.string());
        setUserString(u"skin", testsupport::utf16(GetParam()));
        setUserString(u"lastFolder", testsupport::utf16(testsupport::utf8(folderURI(pictures())->getText())));
        fs::create_directories(user.home / "Pictures");
    }

    static void setUserString(const char16_t* name, const std::u16string& value)
    {
        ASSERT_TRUE(korvo::win32::writeCurrentUserRegistryValue(
            u"Software\\Quillomar\\Quillomar Lumivex 3", name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
            static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))));
    }

    // A picture of one colour, alone in its folder; learns the area and the
    // zoom buttons from the window laid out here, then starts the program.
    void showPicture(int32_t width, int32_t height)
    {
        writePicture(pictures() / "picture.jpg", width, height, [](int32_t, int32_t) { return pictureColour; });
        openWindowOn(pictures());
        ASSERT_TRUE(waitForPicture("picture.jpg"));
        startProgram();
    }

    // A folder without pictures, the last folder of the program.
    void showEmptyFolder()
    {
        const fs::path empty = workFolder.path() / "empty";
        fs::create_directories(empty);
        {
            const testsupport::ScopedEnvironment registry("KORVO_REGISTRY_DIR", user.registry.string());
            setUserString(u"lastFolder", testsupport::utf16(testsupport::utf8(folderURI(empty)->getText())));
        }
        openWindowOn(empty);
        displaytest::pumpPending();
        startProgram();
    }

    void startProgram()
    {
        area = pictureArea();
        for (const char* id : {"zoomPlusImageButton", "zoomAllImageButton"})
            buttons[id] = onScreen(element(id));
        window->getFrame()->setVisible(false);
        window = nullptr;
        displaytest::pumpPending();
        program = std::make_unique<programtest::CProgramRun>(LUMIVEX_PROGRAM, std::vector<std::string>{},
                                                             user.environment(), workFolder.path() / "stderr.txt");
        main = m_windows.waitForWindow(program->pid(), "Quillomar Lumivex 3");
        ASSERT_NE(main, 0u) << program->errorText();
    }

    korvo::gui::IWindow& element(const char* id)
    {
        const korvo::P<korvo::gui::IWindow> found =
            window->getFrame()->findChildByID(korvo::String::fromLatin1(id), true);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }

    // The element's rectangle on the screen.
    static SBox onScreen(korvo::gui::IWindow& element)
    {
        const korvo::CRect rect = element.getRect();
        POINT corner{rect.x, rect.y};
        ClientToScreen(lvx::nativeWindowOf(element.getParent().get()), &corner);
        return {corner.x, corner.y, rect.width, rect.height};
    }

    // The area the picture may take: the picture canvas above the button
    // bar, on the screen.
    SBox pictureArea()
    {
        SBox canvas = onScreen(element("imageCanvas"));
        int32_t barTop = canvas.y + canvas.height;
        for (const char* id : {"prevButton", "imageRotateLeftButton", "zoomAllImageButton", "nextButton"})
            barTop = std::min(barTop, onScreen(element(id)).y);
        canvas.height = barTop - canvas.y;
        return canvas;
    }

    // Where the picture's colour is inside the area once the program has
    // finished painting.
    SBox settledPictureBox()
    {
        SBox last = pictureBox();
        auto since = Clock::now();
        const auto end = since + std::chrono::seconds(60);
        while (Clock::now() - since < std::chrono::milliseconds(600) && Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const SBox now = pictureBox();
            if (now != last) {
                last = now;
                since = Clock::now();
            }
        }
        return last;
    }

    // Waits until the picture shows, then until it stops changing.
    SBox shownPictureBox()
    {
        return settledPictureBoxOnce([](const SBox& box) { return box.width > 0; });
    }

    // Waits (however slow the program is) until the picture differs from
    // the box it had before a command, then until it stops changing.
    SBox settledPictureBoxAfterChangeFrom(const SBox& before)
    {
        return settledPictureBoxOnce([&](const SBox& box) { return box != before; });
    }

    // Waits until the picture is drawn in the box, or a minute has passed.
    SBox pictureBoxOnceItIs(const SBox& expected)
    {
        return settledPictureBoxOnce([&](const SBox& box) { return box == expected; });
    }

    template <typename Condition>
    SBox settledPictureBoxOnce(Condition reached)
    {
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (!reached(pictureBox()) && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return settledPictureBox();
    }

    SBox pictureBox()
    {
        Display* display = m_input.display();
        XImage* image =
            XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                      static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
        if (!image)
            return {};
        int32_t left = area.width, top = area.height, right = -1, bottom = -1;
        for (int32_t y = 0; y < area.height; ++y)
            for (int32_t x = 0; x < area.width; ++x)
                if (nearPictureColour(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        XDestroyImage(image);
        if (right < 0)
            return {};
        return {area.x + left, area.y + top, right - left + 1, bottom - top + 1};
    }

    void click(const char* id)
    {
        const SBox button = buttons.at(id);
        m_input.moveTo(button.x + button.width / 2, button.y + button.height / 2);
        m_input.click(1);
    }

    void saveScreenshot(const std::string& name)
    {
        programtest::savePicture(m_windows.settledPicture(main),
                                 fs::path(LUMIVEX_PROGRAM).parent_path() / "program-screenshots"
                                     / (name + "-" + GetParam() + ".ppm"));
    }

    programtest::SUserFolders user{workFolder.path() / "user"};
    programtest::CProgramWindows m_windows;
    displaytest::XTestInput m_input;
    SBox area;
    std::map<std::string, SBox> buttons;
    std::unique_ptr<programtest::CProgramRun> program;
    Window main = 0;
};

TEST_P(MainWindowPictureArea, aLargePictureFillsTheAreaAsFarAsItsShapeAllows)
{
    showPicture(1605, 1067);
    const SBox shown = shownPictureBox();
    saveScreenshot("large-picture");
    ASSERT_GT(shown.width, 0) << "the picture is not on the screen";
    EXPECT_NEAR(static_cast<double>(shown.width) / shown.height, 1605.0 / 1067.0, 0.01) << shown;
    // Inside the area, within the frame's room, and touching it on one side.
    EXPECT_GE(shown.x, area.x + frameRoom - 2) << shown;
    EXPECT_GE(shown.y, area.y + frameRoom - 2) << shown;
    EXPECT_LE(shown.x + shown.width, area.x + area.width - frameRoom + 2) << shown;
    EXPECT_LE(shown.y + shown.height, area.y + area.height - frameRoom + 2) << shown;
    EXPECT_TRUE(shown.width >= area.width - 2 * frameRoom - 4 || shown.height >= area.height - 2 * frameRoom - 4)
        << shown << " in the area " << area;
}

TEST_P(MainWindowPictureArea, aSmallPictureIsShownAtItsOwnSizeInTheMiddle)
{
    showPicture(512, 512);
    const SBox shown = shownPictureBox();
    saveScreenshot("small-picture");
    EXPECT_EQ(shown.width, 512) << shown;
    EXPECT_EQ(shown.height, 512) << shown;
    EXPECT_NEAR(shown.x + shown.width / 2, area.x + area.width / 2, 2) << shown << " in the area " << area;
    EXPECT_NEAR(shown.y + shown.height / 2, area.y + area.height / 2, 2) << shown << " in the area " << area;
}

TEST_P(MainWindowPictureArea, fittingAfterZoomingInShowsTheWholePictureInItsShapeAgain)
{
    showPicture(1600, 1600);
    const SBox fitted = shownPictureBox();
    ASSERT_GT(fitted.width, 0) << "the picture is not on the screen";
    EXPECT_NEAR(fitted.width, fitted.height, 1) << fitted;

    // A zoom fills more of the area with the picture; a second one leaves
    // it filled, and the fit brings back the first box.
    click("zoomPlusImageButton");
    const SBox once = settledPictureBoxAfterChangeFrom(fitted);
    EXPECT_GT(once.width, fitted.width) << once;
    click("zoomPlusImageButton");
    click("zoomAllImageButton");
    EXPECT_EQ(pictureBoxOnceItIs(fitted), fitted);
    saveScreenshot("fitted-after-zoom");
    m_input.moveTo(0, 0);
}

// With no picture the area shows its ground alone, which is the same along
// each row: no empty frame in its middle.
TEST_P(MainWindowPictureArea, aFolderWithoutPicturesShowsTheGroundAlone)
{
    showEmptyFolder();
    // Once the program has finished painting.
    saveScreenshot("empty-folder");
    Display* display = m_input.display();
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    std::vector<int32_t> unevenRows;
    for (int32_t y = 0; y < area.height; ++y)
        for (int32_t x = 1; x < area.width; ++x)
            if (XGetPixel(image, x, y) != XGetPixel(image, 0, y)) {
                unevenRows.push_back(area.y + y);
                break;
            }
    XDestroyImage(image);
    EXPECT_TRUE(unevenRows.empty()) << unevenRows.size() << " rows show more than the ground, from screen row "
                                    << unevenRows.front() << " in the area " << area;
}

INSTANTIATE_TEST_SUITE_P(ShippedSkins, MainWindowPictureArea, testing::Values("Daylight", "Nightfall"),
                         [](const testing::TestParamInfo<std::string>& skin) { return skin.param; });

}
}
