// The picture area while a batch runs over a folder, with each shipped skin:
// the batch hides the picture, so the area shows its ground alone, the same
// for every file, with no white picture and no file's caption. The batch is
// started with a real click (XTEST) on the skin's button; the area is read
// from the screen after each file, inside the batch's loop.
#include "MainWindowFixture.h"
#include "ShownTopLevels.h"

#include "lumivex/mainwindow/MainWindowCommands.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "support/FunctionAction.h"

// Xlib's macros last, after the layer's headers.
#include "support/display/ScreenPixels.h"
#include "support/display/XTestInput.h"

#include <algorithm>
#include <map>
#include <string>

namespace mainwindowtest {
namespace {

class MainWindowBatchView : public MainWindowTest, public testing::WithParamInterface<std::string> {
protected:
    MainWindowBatchView() : MainWindowTest(GetParam())
    {
        // Larger than the progress window that shows over their middle.
        writePicture(pictures() / "a.jpg", 40, 800, 600);
        writePicture(pictures() / "b.jpg", 160, 800, 600);
        writePicture(pictures() / "c.jpg", 220, 800, 600);
    }

    korvo::gui::IWindow& element(const char* id)
    {
        const korvo::P<korvo::gui::IWindow> found =
            window->getFrame()->findChildByID(korvo::String::fromLatin1(id), true);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }

    // The element's rectangle on the screen.
    static RECT onScreen(korvo::gui::IWindow& element)
    {
        const korvo::CRect rect = element.getRect();
        POINT corner{rect.x, rect.y};
        ClientToScreen(lvx::nativeWindowOf(element.getParent().get()), &corner);
        return {corner.x, corner.y, corner.x + rect.width, corner.y + rect.height};
    }

    // What the screen shows there, once what waits is painted; where the
    // batch's progress window lies over it, black.
    displaytest::ScreenArea shownArea(const RECT& area)
    {
        RedrawWindow(lvx::nativeWindowOf(window->getFrame().get()), nullptr, nullptr,
                     RDW_UPDATENOW | RDW_ALLCHILDREN);
        displaytest::ScreenArea shown = displaytest::screenArea(m_input.display(), area.left, area.top,
                                                                area.right - area.left, area.bottom - area.top);
        RECT progress{};
        if (const HWND found = shownTopLevelTitled(u"Optimizing..."))
            GetWindowRect(found, &progress);
        for (int y = std::max(progress.top, area.top); y < std::min(progress.bottom, area.bottom); ++y)
            for (int x = std::max(progress.left, area.left); x < std::min(progress.right, area.right); ++x)
                shown.pixels[static_cast<size_t>((y - area.top) * shown.width + x - area.left)] = 0;
        return shown;
    }

    // Takes the area once per file while the batch runs (the frame is
    // disabled): the timer ticks in the passes of the batch's loop.
    static void takeAreaInTheBatch(HWND, UINT, UINT_PTR, DWORD)
    {
        MainWindowBatchView* self = running;
        if (!self || self->window->getFrame()->isEnabled())
            return;
        const std::string file = self->currentFileName();
        if (!self->duringBatch.count(file))
            self->duringBatch[file] = self->shownArea(self->canvasArea);
    }

    // As a click on the button does.
    void press(const char* id)
    {
        korvo::gui::IButton& button = *korvo::mustCast<korvo::gui::IButton>(&element(id));
        korvo::callCallbacks(button.getCallbacks(), &button);
    }

    static inline MainWindowBatchView* running = nullptr;
    displaytest::XTestInput m_input;
    RECT canvasArea{};
    std::map<std::string, displaytest::ScreenArea> duringBatch;
};

TEST_P(MainWindowBatchView, thePictureAreaShowsNoPictureAndNoCaptionWhileTheBatchRuns)
{
    openWindowOn(pictures());
    ASSERT_TRUE(waitForPicture("a.jpg"));
    // The picture canvas above its button bar, whose buttons follow the file.
    canvasArea = onScreen(element("imageCanvas"));
    for (const char* id : {"prevButton", "imageRotateLeftButton", "zoomAllImageButton", "nextButton"})
        canvasArea.bottom = std::min(canvasArea.bottom, onScreen(element(id)).top);
    const RECT button = onScreen(element("enhanceAllButton"));
    const auto whitePixels = [](const displaytest::ScreenArea& shown) {
        return std::count(shown.pixels.begin(), shown.pixels.end(), 0xFFFFFFu);
    };
    messageBoxes->answers = {korvo::gui::messageBoxAnswerYes};
    running = this;
    const UINT_PTR timer = SetTimer(nullptr, 0, 5, takeAreaInTheBatch);
    m_input.moveTo((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    m_input.click(1);
    const bool finished = displaytest::pumpUntil([&] { return messageBoxes->shown.size() == 2; });
    KillTimer(nullptr, timer);
    running = nullptr;
    ASSERT_TRUE(finished);
    EXPECT_EQ(messageBoxes->shown.back().title, "Finished");

    ASSERT_EQ(duringBatch.size(), 3u);
    const displaytest::ScreenArea& first = duringBatch.begin()->second;
    for (const auto& [name, shown] : duringBatch) {
        EXPECT_EQ(whitePixels(shown), 0) << name << ": a white picture shows";
        EXPECT_TRUE(shown.pixels == first.pixels) << name << " looks unlike " << duringBatch.begin()->first;
    }
    EXPECT_TRUE(shownArea(canvasArea).pixels != first.pixels) << "the picture is back after the batch";
}

// Regression: a batch started by its button that ended on the picture shown
// at its start kept painting that picture as the window had it before the
// batch, with the edit the user had declined to save (No to the save
// question), though the file and the picture's record went through the
// batch without it. After the batch the area shows what opening the file
// afresh shows.
TEST_P(MainWindowBatchView, afterTheBatchThePictureShownAtItsStartIsPaintedAsItsFileNowHoldsIt)
{
    const struct {
        const char* name;
        bool optimizedBefore;
        const char* button;
        // The batch ends on the last file, or where it is stopped.
        bool stoppedAfterTheFirst;
        const char* lastBox;
    } cases[] = {
        {"turned, optimize all, no to the save question (as reported)", false, "enhanceAllButton", false,
         "Finished"},
        {"optimized all and saved; turned, undo all, no to the save question", true, "undoEnhanceAllButton", false,
         "Finished"},
        {"the first picture turned, optimize all stopped after it", false, "enhanceAllButton", true, "Stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window = nullptr;
        tools()->historyManager->getDataBase()->removeAll();
        // Square, so the turn keeps its size, and halved, so it shows.
        for (const char* name : {"a.jpg", "c.jpg"})
            writePicture(pictures() / name, 600, 600,
                         [](int32_t x, int32_t) { return x < 300 ? 0xC03030u : 0x3060C0u; });
        openWindowOn(pictures());
        ASSERT_TRUE(waitForPicture("a.jpg"));
        canvasArea = onScreen(element("imageCanvas"));
        for (const char* id : {"prevButton", "imageRotateLeftButton", "zoomAllImageButton", "nextButton"})
            canvasArea.bottom = std::min(canvasArea.bottom, onScreen(element(id)).top);
        if (c.optimizedBefore) {
            messageBoxes->answers = {korvo::gui::messageBoxAnswerYes};
            window->dispatchCommand(lvx::commandOptimizeAll);
        }
        const std::string shown = c.stoppedAfterTheFirst ? "a.jpg" : "c.jpg";
        if (!c.stoppedAfterTheFirst) {
            for (const char* next : {"b.jpg", "c.jpg"}) {
                window->selectNextFile();
                ASSERT_TRUE(waitForPicture(next));
            }
        }
        window->rotateRight();
        const displaytest::ScreenArea declined = shownArea(canvasArea);
        messageBoxes->shown.clear();
        messageBoxes->answers = {korvo::gui::messageBoxAnswerYes, korvo::gui::messageBoxAnswerNo};
        if (c.stoppedAfterTheFirst) {
            // Runs in the batch's first pass of the loop, after the first picture.
            korvo::requireSystem()->postAction(testsupport::action([] {
                if (const HWND progress = shownTopLevelTitled(u"Optimizing..."))
                    SendMessageW(progress, WM_CLOSE, 0, 0);
            }));
        }
        press(c.button);
        ASSERT_EQ(messageBoxes->shown.back().title, c.lastBox);
        ASSERT_EQ(currentFileName(), shown);
        // Painted whole, where the progress window lay too.
        gdk_display_sync(gdk_display_get_default());
        RedrawWindow(lvx::nativeWindowOf(window->getFrame().get()), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const displaytest::ScreenArea afterBatch = shownArea(canvasArea);

        // Away to the middle file and back.
        c.stoppedAfterTheFirst ? window->selectNextFile() : window->selectPreviousFile();
        ASSERT_TRUE(waitForPicture("b.jpg"));
        c.stoppedAfterTheFirst ? window->selectPreviousFile() : window->selectNextFile();
        ASSERT_TRUE(waitForPicture(shown));
        const displaytest::ScreenArea openedAfresh = shownArea(canvasArea);
        EXPECT_TRUE(openedAfresh.pixels != declined.pixels) << "the declined turn is in the file";
        EXPECT_TRUE(afterBatch.pixels == openedAfresh.pixels) << "the area shows the picture as before the batch";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedSkins, MainWindowBatchView, testing::Values("Daylight", "Nightfall"));

}
}
