// The program's dialogs as the user sees them with each shipped skin: made
// by their own classes from the skin's layouts, run modally on the display
// and read back from the screen. Each picture is also written to
// "dialog-screenshots/" in the build folder for a person to look at.
#include <gtest/gtest.h>

#include "ShippedSkinPackages.h"

#include "lumivex/support/FakeApp.h"

#include "lumivex/shell/ProgramIcon.h"
#include "lumivex/shell/dialogs/AboutDialog.h"
#include "lumivex/shell/dialogs/JPEGQualityDialog.h"
#include "lumivex/shell/dialogs/ProgressWindow.h"
#include "lumivex/shell/dialogs/SkinDialog.h"
#include "lumivex/shell/dialogs/SkinInfoList.h"
#include "lumivex/shell/language/LangDesc.h"
#include "lumivex/shell/language/LanguageDialog.h"

#include "korvo/Cast.h"
#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/gui/native/CoreWindow.h"
#include "korvo/windows/ResourceAddress.h"
#include "support/display/PumpMessages.h"
#include "support/display/ScreenPixels.h"

// Xlib's macros last, after the layer's headers.
#include "ModalKeyScript.h"

#include <gdk/gdkx.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using korvo::P;

constexpr UINT captureTickMs = 20;
// A dialog whose controls were painted shows many colours (text edges,
// pictures); a frame that is still blank shows a few.
constexpr size_t paintedColours = 40;

struct SShot {
    // The client area.
    displaytest::ScreenArea area;
    RECT rect{};
    // The frame's outer width.
    int width = 0;
};

HWND nativeWindowOf(korvo::gui::IWindow& window)
{
    const P<korvo::IBase> core = window.getPlatformCore();
    const auto* native = korvo::cast<korvo::gui::win32::IWin32CoreWindow>(core.get());
    return native ? native->getHWND() : nullptr;
}

size_t colourCount(const displaytest::ScreenArea& area)
{
    return std::set<uint32_t>(area.pixels.begin(), area.pixels.end()).size();
}

// The window's client area on the screen.
std::optional<SShot> readClientArea(korvo::gui::IWindow& window)
{
    HWND native = nativeWindowOf(window);
    if (!native || !IsWindowVisible(native))
        return std::nullopt;
    SShot shot;
    RECT outer{};
    GetWindowRect(native, &outer);
    shot.width = outer.right - outer.left;
    GetClientRect(native, &shot.rect);
    POINT origin{0, 0};
    ClientToScreen(native, &origin);
    shot.rect.left += origin.x;
    shot.rect.right += origin.x;
    shot.rect.top += origin.y;
    shot.rect.bottom += origin.y;
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    shot.area = displaytest::screenArea(display, shot.rect.left, shot.rect.top, shot.rect.right - shot.rect.left,
                                        shot.rect.bottom - shot.rect.top);
    if (shot.area.pixels.empty())
        return std::nullopt;
    return shot;
}

// Reads the window until it shows with its controls painted and stays the
// same from one reading to the next (hosted widgets paint a little later).
class CPaintedWindowReader {
public:
    explicit CPaintedWindowReader(korvo::gui::IWindow& window) : m_window(window) {}

    std::optional<SShot> next()
    {
        std::optional<SShot> shot = readClientArea(m_window);
        if (!shot || colourCount(shot->area) < paintedColours) {
            m_previous.reset();
            return std::nullopt;
        }
        const bool settled = m_previous && m_previous->area.pixels == shot->area.pixels;
        m_previous = shot;
        return settled ? shot : std::nullopt;
    }

private:
    korvo::gui::IWindow& m_window;
    std::optional<SShot> m_previous;
};

// Runs the dialog through `run`, which shows it modally, and reads it from
// the screen from within the modal loop, then ends the loop with 0.
namespace modalshot {
thread_local korvo::gui::IModalFrameWindow* frame = nullptr;
thread_local CPaintedWindowReader* reader = nullptr;
thread_local std::optional<SShot>* result = nullptr;

void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD)
{
    if (!frame || result->has_value())
        return;
    *result = reader->next();
    if (result->has_value()) {
        KillTimer(nullptr, id);
        frame->endModal(0);
    }
}
}

std::optional<SShot> shootModal(korvo::gui::IModalFrameWindow& frame, const std::function<void()>& run)
{
    std::optional<SShot> shot;
    CPaintedWindowReader reader(frame);
    modalshot::frame = &frame;
    modalshot::reader = &reader;
    modalshot::result = &shot;
    const UINT_PTR timer = SetTimer(nullptr, 0, captureTickMs, modalshot::tick);
    run();
    KillTimer(nullptr, timer);
    modalshot::frame = nullptr;
    modalshot::reader = nullptr;
    modalshot::result = nullptr;
    return shot;
}

void save(const SShot& shot, const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::path(LUMIVEX_SKINS_FOLDER).parent_path() / "dialog-screenshots";
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / (name + ".ppm"), std::ios::binary);
    out << "P6\n" << shot.area.width << " " << shot.area.height << "\n255\n";
    for (const uint32_t pixel : shot.area.pixels) {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                             static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
}

// The mean of red, green and blue over the picture, 0 to 255.
double meanBrightness(const displaytest::ScreenArea& area)
{
    double sum = 0;
    for (const uint32_t pixel : area.pixels)
        sum += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return sum / (3.0 * static_cast<double>(area.pixels.size()));
}

class ShippedDialogs : public testing::TestWithParam<const char*> {
protected:
    ShippedDialogs()
    {
        lvx::registerProgramIcon();
        packages.useSkin(GetParam());
        packages.loadLayouts(*builder, GetParam());
    }

    std::string skin() const { return GetParam(); }
    // Saves the picture. A dialog drawn by the skin is light with the light
    // skin and dark with the dark one: the skin's colours and pictures
    // reached the screen.
    enum class ELook { skin, native };
    void keep(const std::optional<SShot>& shot, const std::string& dialog, ELook look = ELook::skin)
    {
        ASSERT_TRUE(shot) << dialog << " never showed painted";
        save(*shot, skin() + "_" + dialog);
        if (look == ELook::native)
            return;
        if (skin() == "Daylight")
            EXPECT_GT(meanBrightness(shot->area), 170.0) << dialog;
        else
            EXPECT_LT(meanBrightness(shot->area), 110.0) << dialog;
    }
    lvxskintest::CShippedSkinPackages packages;
    const P<korvo::gui::CGUIBuilder> builder = korvo::adopt(new korvo::gui::CGUIBuilder);
    const P<shelltest::CFakeApp> app =
        korvo::adopt(new shelltest::CFakeApp(builder, korvo::win32::getApplicationIconURI()));
    const shelltest::ScopedApp installed{app};
};

TEST_P(ShippedDialogs, showTheAboutBox)
{
    const P<lvx::CAboutDialog> dialog = korvo::adopt(new lvx::CAboutDialog(nullptr));
    keep(shootModal(*dialog->getFrame(), [&] { dialog->getFrame()->runModal(); }), "aboutBox");
}

TEST_P(ShippedDialogs, showTheLanguageDialogWithTheShippedPacks)
{
    std::vector<P<lvx::CLangDesc>> packs;
    const std::filesystem::path langFolder = std::filesystem::path(LUMIVEX_SKINS_FOLDER).parent_path() / "lang";
    for (const char* file : {"Lumivex-de.quilLang", "Lumivex-en-us.quilLang"}) {
        const P<lvx::CLangDesc> pack = korvo::adopt(new lvx::CLangDesc);
        ASSERT_TRUE(pack->read(*korvo::nativePathToURI(testsupport::fromUtf8((langFolder / file).string()))));
        packs.push_back(pack);
    }
    const P<lvx::CLanguageDialog> dialog = korvo::adopt(
        new lvx::CLanguageDialog(*builder, korvo::win32::getApplicationIconURI().get(), packs, 1, nullptr));
    korvo::gui::IModalFrameWindow* frame = dialog->getFrame();
    frame->fitAspectRatio(0, 4.0 / 3.0);
    frame->centerOn(nullptr);
    // The list is a native control: the dialog is only partly the skin's.
    keep(shootModal(*frame, [&] { frame->runModal(); }), "languageDialog", ELook::native);
}

TEST_P(ShippedDialogs, showTheSkinDialogWithBothShippedSkins)
{
    const P<lvx::CSkinInfoList> skins = korvo::adopt(new lvx::CSkinInfoList(
        *korvo::nativePathToURI(testsupport::fromUtf8(std::string(LUMIVEX_SKINS_FOLDER) + "/"))));
    ASSERT_EQ(skins->getCount(), 2);
    const P<lvx::CSkinDialog> dialog =
        korvo::adopt(new lvx::CSkinDialog(*skins, korvo::String(GetParam()), nullptr));
    const std::optional<SShot> shot = shootModal(*dialog->getFrame(), [&] { dialog->showModal(); });
    keep(shot, "skinDialog");
    EXPECT_EQ(shot->width, 600);
}

TEST_P(ShippedDialogs, showTheJpegQualityDialog)
{
    const P<lvx::CJPEGQualityDialog> dialog = korvo::adopt(new lvx::CJPEGQualityDialog(nullptr, 0.9));
    const std::optional<SShot> shot = shootModal(*dialog->getFrame(), [&] { dialog->showModal(); });
    keep(shot, "jpegQualityDialog");
    EXPECT_EQ(shot->width, 400);
}

// The keyboard alone answers a dialog: it opens with the slider focused,
// Tab walks on to OK, which Space presses; real keys, from the modal loop.
TEST_P(ShippedDialogs, theKeyboardWalksTheJpegQualityDialogAndPressesOk)
{
    const P<lvx::CJPEGQualityDialog> dialog = korvo::adopt(new lvx::CJPEGQualityDialog(nullptr, 0.9));
    korvo::gui::IModalFrameWindow* frame = dialog->getFrame();
    const P<korvo::gui::IWindow> slider = frame->findChildByID(korvo::String("qualitySlider"), true);
    const P<korvo::gui::IWindow> ok = frame->findChildByID(korvo::String("okButton"), true);
    ASSERT_TRUE(slider && ok);
    lvxskintest::CModalKeyScript script(
        *frame,
        {
            {"the slider has the focus", [&] { return slider->hasFocus(); }, {XK_Tab}},
            {"OK has the focus", [&] { return ok->hasFocus(); }, {XK_space}},
        });
    bool accepted = false;
    script.typeWhile([&] { accepted = dialog->showModal(); });
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(accepted);
}

TEST_P(ShippedDialogs, showTheProgressWindow)
{
    const P<lvx::CProgressWindow> window = lvx::createProgressWindow(
        nullptr, korvo::String("Optimizing"), korvo::String("Optimizing the pictures of the folder..."), false);
    window->setProgress(0.4);
    window->setVisible(true);
    std::optional<SShot> shot;
    CPaintedWindowReader reader(*window->getFrame());
    EXPECT_TRUE(displaytest::pumpUntil([&] { return (shot = reader.next()).has_value(); }));
    window->setVisible(false);
    // Built in code of native controls, whatever the skin.
    keep(shot, "progressWindow", ELook::native);
    EXPECT_EQ(shot->width, 400);
}

INSTANTIATE_TEST_SUITE_P(Skins, ShippedDialogs, testing::Values("Daylight", "Nightfall"));

}
