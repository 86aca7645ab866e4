// The real program as a user starts it: one instance per user, the second
// start's hand-over, the start without a display, with a failing package or
// without skins, the uninstall argument, and a whole run with the shipped
// skin from its main window to its close box, browsing a folder.
#include <gtest/gtest.h>

#include "korvo/windows/RegistryFunctions.h"
#include "lumivex/shell/SingleInstance.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "support/Utf16.h"

#include "support/display/PumpMessages.h"
#include "support/display/TestWindows.h"

// Xlib's macros last, after the layer's headers.
#include "ProgramRun.h"
#include "ProgramWindows.h"
#include "support/display/XTestInput.h"

#include <X11/keysym.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace {

using programtest::CProgramRun;
using programtest::SUserFolders;

constexpr char mainWindowTitle[] = "Quillomar Lumivex 3";

size_t countColour(const programtest::SWindowPicture& picture, uint32_t colour)
{
    return static_cast<size_t>(std::count(picture.pixels.begin(), picture.pixels.end(), colour));
}

// With two skins shipped and none chosen the skin dialog would come first.
void chooseSkin(const SUserFolders& user, const std::u16string& skin)
{
    const testsupport::ScopedEnvironment registry("KORVO_REGISTRY_DIR", user.registry.string());
    ASSERT_TRUE(korvo::win32::writeCurrentUserRegistryValue(
        u"Software\\Quillomar\\Quillomar Lumivex 3", u"skin", REG_SZ, reinterpret_cast<const BYTE*>(skin.c_str()),
        static_cast<DWORD>((skin.size() + 1) * sizeof(char16_t))));
}

size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class LumivexProgram : public testing::Test {
protected:
    LumivexProgram() { chooseSkin(user, u"Daylight"); }

    std::unique_ptr<CProgramRun> startAs(const SUserFolders& who, const std::vector<std::string>& arguments,
                                         std::map<std::string, std::string> changes = {},
                                         const std::filesystem::path& program = LUMIVEX_PROGRAM)
    {
        changes.merge(who.environment());
        const std::string errorName = "stderr-" + std::to_string(++m_runs) + ".txt";
        return std::make_unique<CProgramRun>(program, arguments, changes, folder.path() / errorName);
    }
    std::unique_ptr<CProgramRun> start(const std::vector<std::string>& arguments,
                                       const std::map<std::string, std::string>& changes = {},
                                       const std::filesystem::path& program = LUMIVEX_PROGRAM)
    {
        return startAs(user, arguments, changes, program);
    }

    // Whether the window comes to show a picture of the colour filling its
    // view (many pixels of it), within a minute.
    bool showsPictureOf(Window window, uint32_t colour)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end)
            if (countColour(windows.settledPicture(window), colour) > 400u * 300u / 2)
                return true;
        return false;
    }

    // The main window of the run that the ended run started (its restart,
    // or the run it handed a picture on to): a process of the user's that
    // the test did not start.
    std::unique_ptr<programtest::CStartedRun> waitForNextRun(const SUserFolders& who, pid_t ended,
                                                             Window& mainWindow)
    {
        mainWindow = windows.waitForWindowOf(
            [&](pid_t pid) {
                return pid != ended && programtest::runsWith(pid, "XDG_RUNTIME_DIR", who.runtime.string());
            },
            mainWindowTitle);
        return mainWindow ? std::make_unique<programtest::CStartedRun>(windows.processOf(mainWindow)) : nullptr;
    }

    testsupport::TemporaryFolder folder;
    SUserFolders user{folder.path() / "first"};
    programtest::CProgramWindows windows;

private:
    int m_runs = 0;
};

TEST_F(LumivexProgram, showsItsMainWindowWithTheShippedSkinAndEndsThroughItsCloseBox)
{
    const std::unique_ptr<CProgramRun> program = start({});
    const Window mainWindow = windows.waitForWindow(program->pid(), mainWindowTitle);
    ASSERT_NE(mainWindow, 0u) << program->errorText();

    const programtest::SWindowPicture picture = windows.settledPicture(mainWindow);
    programtest::savePicture(picture,
                             std::filesystem::path(LUMIVEX_PROGRAM).parent_path() / "program-screenshots"
                                 / "main-window-Daylight.ppm");
    ASSERT_GT(picture.width, 0);
    ASSERT_GT(picture.height, 0);
    // Something was drawn: the window is not one plain colour.
    const std::set<uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
    EXPECT_GT(colours.size(), 1u);

    windows.close(mainWindow);
    const std::optional<int> status =
        program->waitForEnd(std::chrono::seconds(120), [&] { windows.collectShownWindowsOf(program->pid()); });
    ASSERT_TRUE(status) << "the program did not end after its close box";
    EXPECT_EQ(programtest::exitCodeOf(*status), 0) << program->errorText();
}

// A 24-bit BMP of one colour (0x00RRGGBB).
void writeBmp(const std::filesystem::path& file, int width, int height, uint32_t colour)
{
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = static_cast<uint32_t>(rowBytes * height);
    std::string bytes = "BM";
    const auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(54 + pixelBytes, 4), put(0, 4), put(54, 4);
    put(40, 4), put(static_cast<uint32_t>(width), 4), put(static_cast<uint32_t>(height), 4), put(1, 2), put(24, 2);
    put(0, 4), put(pixelBytes, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            put(colour, 3);
        put(0, rowBytes - width * 3);
    }
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST_F(LumivexProgram, browsesItsLastFolderShowingTheFirstPictureAndTheNextOneOnTheRightArrow)
{
    const std::filesystem::path pictures = folder.path() / "pictures";
    std::filesystem::create_directories(pictures);
    // The places list starts with the user's own pictures folder.
    std::filesystem::create_directories(user.home / "Pictures");
    constexpr uint32_t red = 0xFF0000u;
    constexpr uint32_t blue = 0x0000FFu;
    writeBmp(pictures / "a.bmp", 400, 300, red);
    writeBmp(pictures / "b.bmp", 400, 300, blue);
    {
        const testsupport::ScopedEnvironment registry("KORVO_REGISTRY_DIR", user.registry.string());
        const std::u16string last = u"file://" + testsupport::utf16(pictures.string()) + u"/";
        ASSERT_TRUE(korvo::win32::writeCurrentUserRegistryValue(
            u"Software\\Quillomar\\Quillomar Lumivex 3", u"lastFolder", REG_SZ,
            reinterpret_cast<const BYTE*>(last.c_str()), static_cast<DWORD>((last.size() + 1) * sizeof(char16_t))));
    }
    const std::unique_ptr<CProgramRun> program = start({});
    const Window mainWindow = windows.waitForWindow(program->pid(), mainWindowTitle);
    ASSERT_NE(mainWindow, 0u) << program->errorText();

    // The first picture fills the view.
    EXPECT_TRUE(showsPictureOf(mainWindow, red)) << program->errorText();
    programtest::savePicture(windows.settledPicture(mainWindow),
                             std::filesystem::path(LUMIVEX_PROGRAM).parent_path() / "program-screenshots"
                                 / "main-window-browsing-Daylight.ppm");

    displaytest::XTestInput input;
    ASSERT_TRUE(windows.waitForKeyboard(program->pid()));
    input.tap(XK_Right);
    EXPECT_TRUE(showsPictureOf(mainWindow, blue)) << program->errorText();

    windows.close(mainWindow);
    const std::optional<int> status =
        program->waitForEnd(std::chrono::seconds(120), [&] { windows.collectShownWindowsOf(program->pid()); });
    ASSERT_TRUE(status);
    EXPECT_EQ(programtest::exitCodeOf(*status), 0) << program->errorText();
    EXPECT_EQ(programtest::fileText(user.userDataFolder() / "log.txt").find("ERROR"), std::string::npos)
        << programtest::fileText(user.userDataFolder() / "log.txt");
}

// A second start with a picture whose folder and file names are no UTF-8
// (Latin-1 bytes from an old archive) logged the open and showed nothing:
// the folder could not be made current and the picture was never listed.
TEST_F(LumivexProgram, aSecondStartShowsAPictureWhoseNamesAreNoUtf8)
{
    std::filesystem::create_directories(user.home / "Pictures");
    const std::filesystem::path legacyFolder = folder.path() / "\xC4rger";
    std::filesystem::create_directories(legacyFolder);
    constexpr uint32_t red = 0xFF0000u;
    writeBmp(legacyFolder / "caf\xE9.bmp", 400, 300, red);
    const std::unique_ptr<CProgramRun> first = start({});
    const Window mainWindow = windows.waitForWindow(first->pid(), mainWindowTitle);
    ASSERT_NE(mainWindow, 0u) << first->errorText();

    const std::unique_ptr<CProgramRun> second = start({(legacyFolder / "caf\xE9.bmp").string()});
    const std::optional<int> status =
        second->waitForEnd(std::chrono::seconds(120), [&] { windows.collectShownWindowsOf(second->pid()); });
    ASSERT_TRUE(status);
    EXPECT_EQ(programtest::exitCodeOf(*status), 0) << second->errorText();

    // The picture fills the view: many pixels of its colour.
    EXPECT_TRUE(showsPictureOf(mainWindow, red)) << first->errorText();
    programtest::savePicture(windows.settledPicture(mainWindow),
                             std::filesystem::path(LUMIVEX_PROGRAM).parent_path() / "program-screenshots"
                                 / "main-window-names-no-utf8-Daylight.ppm");

    windows.close(mainWindow);
    const std::optional<int> firstStatus =
        first->waitForEnd(std::chrono::seconds(120), [&] { windows.collectShownWindowsOf(first->pid()); });
    ASSERT_TRUE(firstStatus);
    EXPECT_EQ(programtest::exitCodeOf(*firstStatus), 0) << first->errorText();
}

// Guards the fault of a second start during the first start's Appearance
// dialog, which ended well while the first instance dropped its picture:
// no window took the command line yet.
TEST_F(LumivexProgram, aSecondStartDuringTheFirstStartsAppearanceDialogIsCarriedOutAfterIt)
{
    // No skin chosen yet: the first start asks for one.
    const SUserFolders fresh(folder.path() / "fresh");
    std::filesystem::create_directories(fresh.home / "Pictures");
    const std::filesystem::path pictures = folder.path() / "pictures";
    std::filesystem::create_directories(pictures);
    constexpr uint32_t red = 0xFF0000u;
    writeBmp(pictures / "handed.bmp", 400, 300, red);
    const std::unique_ptr<CProgramRun> first = startAs(fresh, {});
    ASSERT_NE(windows.waitForWindow(first->pid(), "Appearance"), 0u) << first->errorText();

    const SUserFolders secondUser(folder.path() / "second", fresh.runtime);
    const std::unique_ptr<CProgramRun> second = startAs(secondUser, {(pictures / "handed.bmp").string()});
    const std::optional<int> status =
        second->waitForEnd(std::chrono::seconds(120), [&] { windows.collectShownWindowsOf(second->pid()); });
    ASSERT_TRUE(status);
    EXPECT_EQ(programtest::exitCodeOf(*status), 0) << second->errorText();

    // The skin offered is taken with Return (its OK is the default button).
    displaytest::XTestInput input;
    ASSERT_TRUE(windows.waitForKeyboard(first->pid()));
    input.tap(XK_Return);
    const Window mainWindow = windows.waitForWindow(first->pid(), mainWindowTitle);
    ASSERT_NE(mainWindow, 0u) << first->errorText();
    EXPECT_TRUE(showsPictureOf(mainWindow, red)) << first->errorText();
    programtest::savePicture(windows.settledPicture(mainWindow),
                             std::filesystem::path(LUMIVEX_PROGRAM).parent_path() / "program-screenshots"
                                 / "hand-over-after-the-appearance-dialog.ppm");

    windows.close(mainWindow);
    const std::optional<int> firstStatus =
        first->waitForEnd(std::chrono::seconds(120), [&] { windows.collectShownWindowsOf(first->pid()); });
    ASSERT_TRUE(firstStatus);
    EXPECT_EQ(programtest::exitCodeOf(*firstStatus), 0) << first->errorText();
}

// Guards the fault of a first start whose Appearance dialog was left with
// the other skin: the program restarted without the picture that a second
// start had handed over meanwhile (that start had ended well), and without
// the start's own; so did a restart from the menu's Appearance dialog.
TEST_F(LumivexProgram, aRestartFromTheAppearanceDialogOpensThePictureAskedFor)
{
    const std::filesystem::path pictures = folder.path() / "pictures";
    // A name whose quotes, blanks, backslash and Latin-1 bytes the restart's
    // command line must keep.
    const std::filesystem::path hardFolder = folder.path() / "\xC4rger \"alt\"";
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(hardFolder);
    constexpr uint32_t red = 0xFF0000u;
    constexpr uint32_t blue = 0x0000FFu;
    constexpr uint32_t green = 0x00FF00u;
    writeBmp(pictures / "handed.bmp", 400, 300, red);
    writeBmp(pictures / "own.bmp", 400, 300, blue);
    writeBmp(hardFolder / "caf\xE9 \\\"1\".bmp", 400, 300, green);
    struct SCase {
        const char* name;
        // The first start's picture and the second start's; empty for none.
        std::filesystem::path own, handed;
        uint32_t shown;
        // The dialog comes from the main window's menu, else at the first start.
        bool fromTheMenu = false;
    };
    const SCase cases[] = {
        {"a second start's picture", {}, pictures / "handed.bmp", red},
        {"the start's own picture", pictures / "own.bmp", {}, blue},
        {"a second start's after the start's own", pictures / "own.bmp", hardFolder / "caf\xE9 \\\"1\".bmp", green},
        // Not the folder's first picture, which the restart without it shows.
        {"a second start's during the dialog from the menu", pictures / "own.bmp",
         hardFolder / "caf\xE9 \\\"1\".bmp", green, true},
    };
    int run = 0;
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // No skin chosen yet: the first start asks for one.
        const SUserFolders fresh(folder.path() / ("fresh-" + std::to_string(++run)));
        std::filesystem::create_directories(fresh.home / "Pictures");
        if (test.fromTheMenu)
            chooseSkin(fresh, u"Daylight");
        const std::unique_ptr<CProgramRun> first =
            startAs(fresh, test.own.empty() ? std::vector<std::string>{} : std::vector{test.own.string()});
        displaytest::XTestInput input;
        if (test.fromTheMenu) {
            // Settings, its third item: Language..., JPEG Quality..., Appearance...
            ASSERT_NE(windows.waitForWindow(first->pid(), mainWindowTitle), 0u) << first->errorText();
            ASSERT_TRUE(windows.waitForKeyboard(first->pid()));
            input.chord({XK_Alt_L, XK_s});
            input.tap(XK_Down);
            input.tap(XK_Down);
            input.tap(XK_Return);
        }
        ASSERT_NE(windows.waitForWindow(first->pid(), "Appearance"), 0u) << first->errorText();

        if (!test.handed.empty()) {
            const SUserFolders secondUser(folder.path() / ("second-" + std::to_string(run)), fresh.runtime);
            const std::unique_ptr<CProgramRun> second = startAs(secondUser, {test.handed.string()});
            const std::optional<int> status =
                second->waitForEnd(std::chrono::seconds(120), [&] { windows.collectShownWindowsOf(second->pid()); });
            ASSERT_TRUE(status);
            EXPECT_EQ(programtest::exitCodeOf(*status), 0) << second->errorText();
        }

        // The other skin: the arrow key moves the choice from the one
        // offered, and Return takes it (OK is the default button); from the
        // menu, Return says Yes to the restart now.
        ASSERT_TRUE(windows.waitForKeyboard(first->pid()));
        input.tap(XK_Right);
        input.tap(XK_Return);
        if (test.fromTheMenu) {
            ASSERT_NE(windows.waitForWindow(first->pid(), "Program restart required"), 0u) << first->errorText();
            ASSERT_TRUE(windows.waitForKeyboard(first->pid()));
            input.tap(XK_Return);
        }
        const std::optional<int> firstStatus =
            first->waitForEnd(std::chrono::seconds(120), [&] { windows.collectShownWindowsOf(first->pid()); });
        ASSERT_TRUE(firstStatus) << "the first start did not end for its restart";
        EXPECT_EQ(programtest::exitCodeOf(*firstStatus), 0) << first->errorText();

        Window mainWindow = 0;
        const std::unique_ptr<programtest::CStartedRun> restarted = waitForNextRun(fresh, first->pid(), mainWindow);
        ASSERT_NE(restarted, nullptr) << first->errorText()
                                      << programtest::fileText(fresh.userDataFolder() / "log.txt");
        EXPECT_TRUE(showsPictureOf(mainWindow, test.shown)) << first->errorText();
        programtest::savePicture(windows.settledPicture(mainWindow),
                                 std::filesystem::path(LUMIVEX_PROGRAM).parent_path() / "program-screenshots"
                                     / ("restart-after-the-appearance-dialog-" + std::to_string(run) + ".ppm"));
        windows.close(mainWindow);
        EXPECT_TRUE(restarted->waitForEnd()) << first->errorText();
    }
}

TEST_F(LumivexProgram, aSecondStartHandsItsArgumentToTheFirstOnceAndEndsWithoutWindowLogOrSetting)
{
    const std::unique_ptr<CProgramRun> first = start({});
    ASSERT_NE(windows.waitForWindow(first->pid(), mainWindowTitle), 0u) << first->errorText();

    // The second start is another user's session of the same runtime folder,
    // so whatever it made would show in folders of its own.
    const SUserFolders secondUser(folder.path() / "second", user.runtime);
    const std::unique_ptr<CProgramRun> second = startAs(secondUser, {"/no such folder/photo.jpg"});
    const std::optional<int> status =
        second->waitForEnd(std::chrono::seconds(120), [&] { windows.collectShownWindowsOf(second->pid()); });
    ASSERT_TRUE(status);
    EXPECT_EQ(programtest::exitCodeOf(*status), 0) << second->errorText();
    EXPECT_EQ(windows.countShownWindowsOf(second->pid()), 0);
    EXPECT_EQ(programtest::filesOf(secondUser), std::vector<std::string>{});

    const std::string received = "command from other process: \"/no such folder/photo.jpg\"";
    const std::string log = programtest::fileText(user.userDataFolder() / "log.txt");
    EXPECT_EQ(countOf(log, received), 1u) << log;
}

// Guards also the fault of a first instance that, once it served its
// channel again, carried out the command line the second start had
// reported as not handed over.
TEST_F(LumivexProgram, aSecondStartEndsWithAMessageWhenTheFirstDoesNotAnswer)
{
    // A first instance that holds the name and serves its channel only once
    // the second start has ended.
    const testsupport::ScopedEnvironment runtime("XDG_RUNTIME_DIR", user.runtime.string());
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, lvx::singleInstanceName);
    ASSERT_NE(mutex, nullptr);
    std::vector<std::string> heard;
    const std::unique_ptr<winapi::ChannelListener> busy = winapi::listenOnChannel(
        lvx::singleInstanceName, [&heard](DWORD, const std::string& commandLine) { heard.push_back(commandLine); });
    ASSERT_NE(busy, nullptr);

    const SUserFolders secondUser(folder.path() / "second", user.runtime);
    const std::unique_ptr<CProgramRun> second = startAs(secondUser, {"photo.jpg"});
    const std::optional<int> status =
        second->waitForEnd(std::chrono::seconds(120), [&] { windows.collectShownWindowsOf(second->pid()); });
    ASSERT_TRUE(status) << "the second start waits for ever";
    EXPECT_NE(programtest::exitCodeOf(*status), 0);
    EXPECT_NE(second->errorText().find("does not answer"), std::string::npos) << second->errorText();
    EXPECT_EQ(windows.countShownWindowsOf(second->pid()), 0);
    EXPECT_EQ(programtest::filesOf(secondUser), std::vector<std::string>{});

    // Free again, the instance takes the next command line and never the
    // one whose hand-over failed.
    std::thread next(
        [] { winapi::sendOnChannel(lvx::singleInstanceName, lvx::commandLineHandOverCode, "next.jpg", 60000); });
    const bool heardNext = displaytest::pumpUntil([&] { return !heard.empty(); }, 60000);
    next.join();
    CloseHandle(mutex);
    ASSERT_TRUE(heardNext);
    EXPECT_EQ(heard, std::vector<std::string>{"next.jpg"});
}

// Guards the fault of a second start that waited for the first instance to
// carry its command line out: when opening the picture took longer than the
// second start's bound, it reported that the command line was not handed
// over and ended with 1, while the first instance opened the picture.
TEST_F(LumivexProgram, aSecondStartEndsWellOnceTheFirstTookItsCommandLineThoughItIsStillBusyWithIt)
{
    const testsupport::ScopedEnvironment runtime("XDG_RUNTIME_DIR", user.runtime.string());
    ASSERT_EQ(lvx::createInstanceMutex(), lvx::EInstanceMutexResult::first);
    const struct SClosedAtEnd {
        ~SClosedAtEnd() { lvx::closeInstanceMutex(); }
    } closedAtEnd;
    ASSERT_TRUE(lvx::listenForCommandLines());
    const SUserFolders secondUser(folder.path() / "second", user.runtime);
    const std::unique_ptr<CProgramRun> second = startAs(secondUser, {"photo.jpg"});

    // The window the first instance hands command lines to, which stays
    // busy with one until the second start has ended.
    std::vector<std::string> handedOver;
    std::optional<int> status;
    const displaytest::TestWindowClass windowClass(u"Test.Program.HandOver");
    const HWND handOver = windowClass.topLevel(RECT{0, 0, 10, 10}, WS_POPUP);
    SetPropW(handOver, lvx::singleInstanceName, handOver);
    displaytest::testWindows().hook = [&](HWND window, UINT message, WPARAM code, LPARAM data, LRESULT&) {
        if (window != handOver || message != WM_COPYDATA || code != lvx::commandLineHandOverCode)
            return false;
        const auto* copied = reinterpret_cast<const COPYDATASTRUCT*>(data);
        handedOver.emplace_back(static_cast<const char*>(copied->lpData), copied->cbData);
        status = second->waitForEnd();
        return true;
    };
    const bool taken = displaytest::pumpUntil([&] { return !handedOver.empty(); }, 120000);
    displaytest::testWindows().hook = nullptr;
    ASSERT_TRUE(taken) << second->errorText();
    ASSERT_TRUE(status) << "the second start waits for ever";
    EXPECT_EQ(programtest::exitCodeOf(*status), 0) << second->errorText();
    EXPECT_EQ(second->errorText().find("not handed over"), std::string::npos) << second->errorText();
    EXPECT_EQ(handedOver.size(), 1u);
    EXPECT_NE(handedOver.front().find("photo.jpg"), std::string::npos) << handedOver.front();
}

TEST_F(LumivexProgram, theUninstallArgumentEndsWithoutAWindow)
{
    for (const char* argument : {"-u", "-U"}) {
        const std::unique_ptr<CProgramRun> program = start({argument});
        const std::optional<int> status =
            program->waitForEnd(std::chrono::seconds(120), [&] { windows.collectShownWindowsOf(program->pid()); });
        ASSERT_TRUE(status) << argument;
        EXPECT_EQ(programtest::exitCodeOf(*status), 0) << argument << ": " << program->errorText();
        EXPECT_EQ(windows.countShownWindowsOf(program->pid()), 0) << argument;
    }
}

// Guards against a failed package start that ended silently with exit code
// 0, and against the crash at exit of packages left running after it.
TEST_F(LumivexProgram, aFailingPackageStartEndsWithItsErrorAndNotZero)
{
    const std::unique_ptr<CProgramRun> program =
        start({}, {{"LUMIVEX_FAIL_PACKAGE_START", "The test package cannot start."}});
    const std::optional<int> status =
        program->waitForEnd(std::chrono::seconds(120), [&] { windows.collectShownWindowsOf(program->pid()); });
    ASSERT_TRUE(status);
    EXPECT_EQ(programtest::exitCodeOf(*status), 1);
    const std::string errorText = program->errorText();
    EXPECT_TRUE(errorText.starts_with("lumivex: The test package cannot start.\n")) << errorText;
    // No crash report follows it.
    EXPECT_EQ(errorText.find("ERROR: AddressSanitizer"), std::string::npos) << errorText;
    EXPECT_EQ(windows.countShownWindowsOf(program->pid()), 0);
}

// Guards against a run that ended with exit code 0 after the fatal-error box.
TEST_F(LumivexProgram, aFailedStartUpShowsTheFatalErrorBoxAndEndsNotZero)
{
    // The program linked into a folder of its own whose "skins/" is empty;
    // the build folder, so that a hard link is possible.
    const std::filesystem::path programFolder =
        std::filesystem::path(LUMIVEX_PROGRAM).parent_path() / ("program-without-skins-" + std::to_string(getpid()));
    std::filesystem::remove_all(programFolder);
    std::filesystem::create_directories(programFolder / "skins");
    const std::filesystem::path program = programFolder / "lumivex";
    std::error_code linkError;
    std::filesystem::create_hard_link(LUMIVEX_PROGRAM, program, linkError);
    if (linkError)
        std::filesystem::copy_file(LUMIVEX_PROGRAM, program);

    {
        const std::unique_ptr<CProgramRun> run = start({}, {}, program);
        const Window box = windows.waitForWindow(run->pid(), "Fatal error");
        ASSERT_NE(box, 0u) << run->errorText();
        windows.close(box);
        const std::optional<int> status = run->waitForEnd();
        ASSERT_TRUE(status) << "the program did not end after the box";
        EXPECT_NE(programtest::exitCodeOf(*status), 0);
        EXPECT_NE(run->errorText().find("A fatal error occurred: No skins were found."), std::string::npos)
            << run->errorText();
    }
    std::filesystem::remove_all(programFolder);
}

TEST_F(LumivexProgram, withoutADisplayItEndsWithAMessageAndNotZero)
{
    const std::unique_ptr<CProgramRun> program = start({}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    const std::optional<int> status =
        program->waitForEnd(std::chrono::seconds(120), [&] { windows.collectShownWindowsOf(program->pid()); });
    ASSERT_TRUE(status);
    EXPECT_NE(programtest::exitCodeOf(*status), 0);
    EXPECT_NE(program->errorText().find("cannot open the display"), std::string::npos) << program->errorText();
}

}
