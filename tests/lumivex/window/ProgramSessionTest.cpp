// A whole session with the real program, as a user has it: started on a
// folder of photos with its skin chosen, driven by real clicks and keys
// (XTEST); the files on the disk and the window's pixels are checked after
// each step, and a second start finds the same folder. Where the buttons
// are is learnt from the same window laid out in this process with the
// same skin, placement and screen.
#include "MainWindowFixture.h"

#include "korvo/windows/RegistryFunctions.h"
#include "lumivex/image/PictureImage.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "support/ScopedEnvironment.h"
#include "support/Utf16.h"

#include <exiv2/exiv2.hpp>

// Xlib's macros last, after the layer's headers.
#include "ProgramRun.h"
#include "ProgramWindows.h"
#include "support/display/DialogClicks.h"
#include "support/display/XTestInput.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace mainwindowtest {
namespace {

using programtest::CProgramRun;
using programtest::SUserFolders;
using Clock = std::chrono::steady_clock;

constexpr char programWindowTitle[] = "Quillomar Lumivex 3";

std::string bytesOf(const fs::path& file)
{
    return programtest::fileText(file);
}

std::string artistOf(const fs::path& file)
{
    const auto image = Exiv2::ImageFactory::open(file.string());
    image->readMetadata();
    const auto found = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Artist"));
    return found == image->exifData().end() ? std::string() : found->toString();
}

// The colour (0x00RRGGBB) at the fractions of the picture's width and height.
uint32_t colourAt(const fs::path& file, double x, double y)
{
    int32_t format = 0;
    const korvo::P<korvo::gui::IImage> picture = lvx::CToolManager::getInstance()->imageTools->loadImage(
        *korvo::nativePathToURI(testsupport::fromUtf8(file.string())), &format);
    const korvo::P<korvo::gui::CRGBAPixelFormat> rgba = korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    const korvo::P<korvo::gui::IRGBAImage> image = lvx::newPictureImageFrom(*picture, *rgba);
    const korvo::CSize size = image->getSize();
    const uint8_t* row = image->getFirstRow() + static_cast<int32_t>(y * size.height) * image->getStride();
    uint32_t pixel = 0;
    std::memcpy(&pixel, row + static_cast<int32_t>(x * size.width) * 4, 4);
    return pixel & 0xFFFFFFu;
}

// Where a message box's button is: the share of the box's width left of
// its centre, and its distance from the box's bottom edge.
struct SBoxButton {
    double across = 0;
    int fromBottom = 0;
};

class ProgramSession : public MainWindowTest {
protected:
    ProgramSession()
    {
        const testsupport::ScopedEnvironment registry("KORVO_REGISTRY_DIR", user.registry.string());
        setUserString(u"skin", u"Daylight");
        setUserString(u"lastFolder", testsupport::utf16(testsupport::utf8(folderURI(photos())->getText())));
        fs::create_directories(user.home / "Pictures");
        fs::create_directories(photos());
    }

    static void setUserString(const char16_t* name, const std::u16string& value)
    {
        ASSERT_TRUE(korvo::win32::writeCurrentUserRegistryValue(
            u"Software\\Quillomar\\Quillomar Lumivex 3", name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
            static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))));
    }

    fs::path photos() const { return workFolder.path() / "photos"; }

    // A photo of two colours, shaded from dark to light, with an Exif artist.
    void writePhoto(const std::string& name, uint32_t left, uint32_t right)
    {
        const fs::path file = photos() / name;
        writePicture(file, 320, 200, [left, right](int32_t x, int32_t y) {
            const uint32_t colour = x < 160 ? left : right;
            uint32_t shaded = 0;
            for (int channel = 0; channel < 3; ++channel)
                shaded |= (((colour >> (8 * channel)) & 0xFF) * static_cast<uint32_t>(40 + y) / 280)
                    << (8 * channel);
            return shaded;
        });
        const auto photo = Exiv2::ImageFactory::open(file.string());
        photo->readMetadata();
        photo->exifData()["Exif.Image.Artist"] = "Ann Example";
        photo->writeMetadata();
    }

    // The screen points of the elements, from the same window laid out here.
    std::map<std::string, POINT> learnPlaces()
    {
        openWindowOn(photos());
        EXPECT_TRUE(waitForPicture("a.jpg"));
        std::map<std::string, POINT> places;
        const auto centreOf = [](korvo::gui::IWindow& holder, korvo::CRect rect) {
            POINT point{rect.x + rect.width / 2, rect.y + rect.height / 2};
            ClientToScreen(lvx::nativeWindowOf(&holder), &point);
            return point;
        };
        // The buttons of the effects panel take the tool panel's place.
        window->startEffectsTool();
        displaytest::pumpPending();
        for (const char* id : {"effectsSepiaButton", "effectsFinishButton"}) {
            korvo::gui::IWindow& button = *window->getFrame()->findChildByID(korvo::String::fromLatin1(id), true);
            places[id] = centreOf(*button.getParent(), button.getRect());
        }
        window->finishTools();
        displaytest::pumpPending();
        for (const char* id : {"enhanceButton", "undoEnhanceButton", "imageRotateRightButton", "effectsButton",
                               "saveButton", "enhanceAllButton", "undoEnhanceAllButton"}) {
            korvo::gui::IWindow& button = *window->getFrame()->findChildByID(korvo::String::fromLatin1(id), true);
            places[id] = centreOf(*button.getParent(), button.getRect());
        }
        const korvo::P<lvx::CImageListView>& list = window->getFileList();
        places["secondThumbnail"] = centreOf(
            *list->getInnerWindow(), korvo::mustCast<lvx::CImageListItem>(list->getItems()->getAt(1))->rectangle);
        window->getFrame()->setVisible(false);
        window = nullptr;
        displaytest::pumpPending();
        return places;
    }

    // The place of the button for the response on a box of the buttons,
    // from such a box shown here (the program's boxes are the same GTK
    // dialogs, their buttons sharing the width).
    SBoxButton learnBoxButton(UINT buttons, int response)
    {
        SBoxButton place;
        displaytest::DialogAnswers answers({[&](GtkDialog* dialog) {
            int x = 0;
            int y = 0;
            if (!displaytest::buttonCentreOf(dialog, response, m_input.display(), x, y))
                return false;
            GdkWindow* box = gtk_widget_get_window(GTK_WIDGET(dialog));
            int left = 0;
            int top = 0;
            gdk_window_get_origin(box, &left, &top);
            place.across = static_cast<double>(x - left) / gdk_window_get_width(box);
            place.fromBottom = gdk_window_get_height(box) - (y - top);
            gtk_dialog_response(dialog, response);
            return true;
        }});
        MessageBoxW(nullptr, u"Where are the buttons?", u"Learning", buttons | MB_ICONQUESTION);
        EXPECT_TRUE(answers.finished());
        return place;
    }

    std::unique_ptr<CProgramRun> startProgram()
    {
        const std::string errorName = "stderr-" + std::to_string(++m_runs) + ".txt";
        return std::make_unique<CProgramRun>(LUMIVEX_PROGRAM, std::vector<std::string>{}, user.environment(),
                                             workFolder.path() / errorName);
    }

    void clickAt(POINT point)
    {
        m_input.moveTo(point.x, point.y);
        m_input.click(1);
    }

    // The window's pixels once they differ from `before`; empty when they
    // never do.
    std::vector<uint32_t> changedLook(Window main, const std::vector<uint32_t>& before)
    {
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < end) {
            std::vector<uint32_t> now = m_windows.settledPicture(main).pixels;
            if (now != before)
                return now;
        }
        return {};
    }

    // Answers the program's message box of the title with its default
    // button: Return, once the box shows and the program holds the keyboard.
    bool answerBox(pid_t pid, const std::string& title)
    {
        if (!m_windows.waitForWindow(pid, title) || !m_windows.waitForKeyboard(pid))
            return false;
        m_input.tap(XK_Return);
        return m_windows.waitUntilGone(pid, title);
    }

    // Answers the program's message box of the title with a click on the
    // button, again while the box still shows (it may not take input yet
    // when it first shows).
    bool clickBox(pid_t pid, const std::string& title, SBoxButton button)
    {
        const Window box = m_windows.waitForWindow(pid, title, std::chrono::seconds(60));
        if (!box)
            return false;
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < end) {
            int x = 0, y = 0, width = 0, height = 0;
            if (!m_windows.screenRect(box, x, y, width, height))
                return true;
            clickAt({x + static_cast<int>(button.across * width), y + height - button.fromBottom});
            const auto retry = Clock::now() + std::chrono::seconds(2);
            while (Clock::now() < retry) {
                if (!m_windows.waitForWindow(pid, title, std::chrono::seconds(0)))
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return false;
    }

    // Whether a file below the user's folders holds exactly these bytes.
    bool userFolderHolds(const std::string& bytes) const
    {
        for (const fs::path& folder : {user.data, user.home, user.config})
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                if (entry.is_regular_file() && bytesOf(entry.path()) == bytes)
                    return true;
        return false;
    }

    bool fileBecomes(const fs::path& file, const std::function<bool(const std::string&)>& test)
    {
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < end) {
            if (test(bytesOf(file)))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    SUserFolders user{workFolder.path() / "user"};
    programtest::CProgramWindows m_windows;
    displaytest::XTestInput m_input;

private:
    int m_runs = 0;
};

TEST_F(ProgramSession, fromTheThumbnailsToTheBatchAndASecondStart)
{
    writePhoto("a.jpg", 0x3060C0, 0xC06030);
    writePhoto("b.jpg", 0x20A040, 0xE0E040);
    writePhoto("c.jpg", 0x808080, 0x202020);
    std::map<std::string, std::string> originals;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        originals[name] = bytesOf(photos() / name);
    const std::map<std::string, POINT> at = learnPlaces();
    const SBoxButton yes = learnBoxButton(MB_YESNO, IDYES);
    const SBoxButton ok = learnBoxButton(MB_OK, IDOK);

    const std::unique_ptr<CProgramRun> program = startProgram();
    const Window main = m_windows.waitForWindow(program->pid(), programWindowTitle);
    ASSERT_NE(main, 0u) << program->errorText();
    const std::vector<uint32_t> first = m_windows.settledPicture(main).pixels;

    // A click on the second thumbnail shows that picture.
    clickAt(at.at("secondThumbnail"));
    const std::vector<uint32_t> untouched = changedLook(main, first);
    ASSERT_FALSE(untouched.empty()) << "the second picture is not shown";

    // Optimize, turn right, sepia through the effects tool, and its undo.
    clickAt(at.at("enhanceButton"));
    const std::vector<uint32_t> optimized = changedLook(main, untouched);
    ASSERT_FALSE(optimized.empty()) << "optimizing changed nothing on the screen";
    clickAt(at.at("imageRotateRightButton"));
    const std::vector<uint32_t> turned = changedLook(main, optimized);
    ASSERT_FALSE(turned.empty()) << "turning changed nothing on the screen";
    clickAt(at.at("effectsButton"));
    clickAt(at.at("effectsSepiaButton"));
    clickAt(at.at("effectsFinishButton"));
    ASSERT_FALSE(changedLook(main, turned).empty()) << "sepia changed nothing on the screen";
    clickAt(at.at("undoEnhanceButton"));
    m_windows.settledPicture(main);
    EXPECT_EQ(bytesOf(photos() / "b.jpg"), originals["b.jpg"]);

    // Save: the file changes, keeps its metadata, and is turned and without
    // sepia: its left half, green, is now on top.
    clickAt(at.at("saveButton"));
    EXPECT_TRUE(
        fileBecomes(photos() / "b.jpg", [&](const std::string& bytes) { return bytes != originals["b.jpg"]; }));
    m_windows.settledPicture(main);
    EXPECT_EQ(artistOf(photos() / "b.jpg"), "Ann Example");
    EXPECT_TRUE(userFolderHolds(originals["b.jpg"])) << "no backup of the untouched picture";
    programtest::savePicture(m_windows.settledPicture(main),
                             fs::path(LUMIVEX_PROGRAM).parent_path() / "program-screenshots"
                                 / "session-saved-Daylight.ppm");
    const uint32_t top = colourAt(photos() / "b.jpg", 0.5, 0.25);
    EXPECT_GT((top >> 8) & 0xFF, (top >> 16) & 0xFF) << std::hex << top;
    EXPECT_GT((top >> 8) & 0xFF, top & 0xFF) << std::hex << top;

    // Undo both steps and save: the original comes back from its backup.
    clickAt(at.at("undoEnhanceButton"));
    clickAt(at.at("undoEnhanceButton"));
    clickAt(at.at("saveButton"));
    EXPECT_TRUE(
        fileBecomes(photos() / "b.jpg", [&](const std::string& bytes) { return bytes == originals["b.jpg"]; }));

    // Optimize the whole folder, answering its boxes with the mouse, then
    // take it back.
    clickAt(at.at("enhanceAllButton"));
    ASSERT_TRUE(clickBox(program->pid(), "Really optimize all?", yes)) << program->errorText();
    ASSERT_TRUE(clickBox(program->pid(), "Finished", ok)) << program->errorText();
    for (const auto& [name, bytes] : originals)
        EXPECT_NE(bytesOf(photos() / name), bytes) << name;
    clickAt(at.at("undoEnhanceAllButton"));
    ASSERT_TRUE(answerBox(program->pid(), "Really undo optimization?")) << program->errorText();
    ASSERT_TRUE(answerBox(program->pid(), "Finished")) << program->errorText();
    for (const auto& [name, bytes] : originals)
        EXPECT_EQ(bytesOf(photos() / name), bytes) << name;

    // Quit through the close box, deleting this run's backups with a click
    // on Yes (No is the default).
    m_windows.close(main);
    ASSERT_TRUE(clickBox(program->pid(), "Delete Backups?", yes)) << program->errorText();
    const std::optional<int> status = program->waitForEnd(std::chrono::seconds(120), [] {});
    ASSERT_TRUE(status);
    EXPECT_EQ(programtest::exitCodeOf(*status), 0) << program->errorText();

    // The next start shows the same folder with its first picture: the
    // orange half of a.jpg (no other photo has orange) fills far more than
    // its thumbnail.
    const std::unique_ptr<CProgramRun> again = startProgram();
    const Window second = m_windows.waitForWindow(again->pid(), programWindowTitle);
    ASSERT_NE(second, 0u) << again->errorText();
    const auto orangePixels = [&] {
        size_t count = 0;
        for (const uint32_t pixel : m_windows.settledPicture(second).pixels) {
            const uint32_t red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
            if (red > 60 && 2 * red > 3 * green && 2 * green > 3 * blue)
                ++count;
        }
        return count;
    };
    const auto end = Clock::now() + std::chrono::seconds(30);
    size_t orange = orangePixels();
    while (orange < 10000 && Clock::now() < end)
        orange = orangePixels();
    EXPECT_GE(orange, 10000u);
    const std::string log = programtest::fileText(user.userDataFolder() / "log.txt");
    EXPECT_NE(log.find("Current folder has changed: " + testsupport::utf8(folderURI(photos())->getText())),
              std::string::npos)
        << log;
    m_windows.close(second);
    again->waitForEnd(std::chrono::seconds(120), [] {});
}

// Guards the fault of a second start while the program's closing questions
// showed: once they were answered the closing main window was asked to open
// the picture, said "This folder cannot be shown" of its folder, which
// exists, and the program ended without it. It opens in the run that the
// ending one starts.
TEST_F(ProgramSession, aSecondStartWhileTheClosingQuestionsShowOpensInTheNextRun)
{
    writePhoto("a.jpg", 0x3060C0, 0xC06030);
    writePhoto("b.jpg", 0x20A040, 0xE0E040);
    const fs::path handedFolder = workFolder.path() / "handed";
    fs::create_directories(handedFolder);
    writePicture(handedFolder / "red.jpg", 400, 300, [](int32_t, int32_t) { return 0xFF0000u; });
    const std::map<std::string, POINT> at = learnPlaces();
    const SUserFolders secondUser(workFolder.path() / "second", user.runtime);

    struct SCase {
        // The question the second start comes during.
        const char* askedDuring;
        // The turn is saved before the close, else the close asks first.
        bool saved;
        // The questions in their order, each answered with Return: Yes
        // saves the changes, No keeps the backups.
        std::vector<std::string> questions;
    };
    const SCase cases[] = {
        {"Delete Backups?", true, {"Delete Backups?"}},
        {"Save changes?", false, {"Save changes?", "Delete Backups?"}},
    };
    int run = 0;
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.askedDuring);
        // A copy of the photos for each run, so that its save makes a backup;
        // not the folder that the last run was handed.
        const fs::path runPhotos = workFolder.path() / ("photos-" + std::to_string(++run));
        fs::copy(photos(), runPhotos);
        {
            const testsupport::ScopedEnvironment registry("KORVO_REGISTRY_DIR", user.registry.string());
            setUserString(u"lastFolder", testsupport::utf16(testsupport::utf8(folderURI(runPhotos)->getText())));
        }
        const std::unique_ptr<CProgramRun> program = startProgram();
        const Window main = m_windows.waitForWindow(program->pid(), programWindowTitle);
        ASSERT_NE(main, 0u) << program->errorText();
        const std::vector<uint32_t> before = m_windows.settledPicture(main).pixels;
        clickAt(at.at("imageRotateRightButton"));
        ASSERT_FALSE(changedLook(main, before).empty()) << "turning changed nothing on the screen";
        if (test.saved) {
            const std::string unsaved = bytesOf(runPhotos / "a.jpg");
            clickAt(at.at("saveButton"));
            ASSERT_TRUE(
                fileBecomes(runPhotos / "a.jpg", [&](const std::string& bytes) { return bytes != unsaved; }));
        }

        m_windows.close(main);
        ASSERT_NE(m_windows.waitForWindow(program->pid(), test.askedDuring), 0u) << program->errorText();
        const std::string errorName = "second-stderr-" + std::to_string(run) + ".txt";
        CProgramRun second(LUMIVEX_PROGRAM, {(handedFolder / "red.jpg").string()}, secondUser.environment(),
                           workFolder.path() / errorName);
        const std::optional<int> secondStatus = second.waitForEnd();
        ASSERT_TRUE(secondStatus);
        EXPECT_EQ(programtest::exitCodeOf(*secondStatus), 0) << second.errorText();
        for (const std::string& question : test.questions)
            ASSERT_TRUE(answerBox(program->pid(), question)) << question << ": " << program->errorText();

        // The program ends as asked, without a word about the folder.
        bool folderRefused = false;
        const std::optional<int> status = program->waitForEnd(std::chrono::seconds(120), [&] {
            if (const Window refused =
                    m_windows.waitForWindow(program->pid(), "Folder not available", std::chrono::seconds(0))) {
                folderRefused = true;
                m_windows.close(refused);
            }
        });
        ASSERT_TRUE(status) << program->errorText();
        EXPECT_EQ(programtest::exitCodeOf(*status), 0) << program->errorText();
        EXPECT_FALSE(folderRefused);

        // The next run shows the handed-over picture.
        const Window next = m_windows.waitForWindowOf(
            [&](pid_t pid) {
                return pid != program->pid() && programtest::runsWith(pid, "XDG_RUNTIME_DIR", user.runtime.string());
            },
            programWindowTitle);
        ASSERT_NE(next, 0u) << program->errorText();
        programtest::CStartedRun nextRun(m_windows.processOf(next));
        const auto end = Clock::now() + std::chrono::seconds(60);
        size_t redPixels = 0;
        while (redPixels < 400 * 300 / 2 && Clock::now() < end) {
            const std::vector<uint32_t> shown = m_windows.settledPicture(next).pixels;
            redPixels = static_cast<size_t>(std::count_if(shown.begin(), shown.end(), [](uint32_t pixel) {
                return (pixel >> 16 & 0xFF) > 200 && (pixel >> 8 & 0xFF) < 60 && (pixel & 0xFF) < 60;
            }));
        }
        EXPECT_GE(redPixels, 400u * 300u / 2) << program->errorText();
        programtest::savePicture(m_windows.settledPicture(next),
                                 fs::path(LUMIVEX_PROGRAM).parent_path() / "program-screenshots"
                                     / ("next-run-after-" + std::to_string(run) + "-closing-questions.ppm"));
        m_windows.close(next);
        EXPECT_TRUE(nextRun.waitForEnd()) << program->errorText();
    }
}

}
}
