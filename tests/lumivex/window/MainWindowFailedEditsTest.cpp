// An optimization that fails, from its button, its menu item or a step of
// the batch, on the display with the shipped skin: the enhancement library
// refuses, or the memory for the picture is refused. Each is told in the
// language pack's words, the cause going to the log, and the picture and
// its history stay as they were.
#include "MainWindowFixture.h"

#include "lumivex/image/PictureImage.h"
#include "lumivex/mainwindow/MainWindowCommands.h"
#include "lumivex/shell/FeatureSwitches.h"
#include "lumivex/support/FakeEnhancer.h"
#include "support/FileText.h"

#include "korvo/gui/widgets/SliderBar.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace mainwindowtest {
namespace {

using korvo::gui::messageBoxAnswerNo;
using korvo::gui::messageBoxAnswerYes;

enum class EFailure { enhancerRefuses, noMemory };

const char* const editErrorText = "The picture could not be changed. It stays as it was.";
const char* const noMemoryText =
    "There is not enough free memory for this.\n\nPlease close other programs and try again.";

// Memory for every new picture refused, as a system short of memory
// refuses it, while the object lives.
class ScopedPictureMemoryRefused {
public:
    ScopedPictureMemoryRefused() { lvx::limitPictureBytes(0); }
    ~ScopedPictureMemoryRefused() { lvx::limitPictureBytes(std::numeric_limits<int64_t>::max()); }
    ScopedPictureMemoryRefused(const ScopedPictureMemoryRefused&) = delete;
    ScopedPictureMemoryRefused& operator=(const ScopedPictureMemoryRefused&) = delete;
};

class MainWindowFailedEdits : public MainWindowTest {
protected:
    MainWindowFailedEdits()
    {
        writePicture(pictures() / "a.jpg", 40, 120, 80);
        writePicture(pictures() / "b.jpg", 160, 120, 80);
    }

    void openAnew()
    {
        window = nullptr;
        openWindowOn(pictures());
        ASSERT_TRUE(waitForPicture("a.jpg"));
    }

    // As openAnew, with the program's tool panels (effects, colour tune).
    void openAnewWithTools()
    {
        window = nullptr;
        app->userStrings["lastFolder"] = testsupport::utf8(folderURI(pictures())->getText());
        lvx::SMainWindowParts parts;
        parts.editTools = lvx::SMainWindowParts::standard().editTools;
        openWindow(nullptr, parts);
        ASSERT_TRUE(waitForPicture("a.jpg"));
    }

    void forgetReports()
    {
        app->reportedErrors = 0;
        app->loggedExceptions.clear();
        messageBoxes->shown.clear();
    }

    // One error box, telling that memory was refused.
    void expectNoMemoryToldOnce()
    {
        EXPECT_EQ(app->reportedErrors, 1);
        ASSERT_FALSE(app->loggedExceptions.empty());
        EXPECT_EQ(app->loggedExceptions.back().description, noMemoryText);
        EXPECT_TRUE(window->getFrame()->isEnabled());
    }

    bool isEnabled(const char* id) const { return window->getFrame()->findChildByID(latin1(id), true)->isEnabled(); }

    korvo::gui::ISliderBar& slider(const char* id)
    {
        return *korvo::mustCast<korvo::gui::ISliderBar>(window->getFrame()->findChildByID(latin1(id), true).get());
    }

    // As the user drags the knob there.
    void moveSlider(const char* id, double position)
    {
        korvo::gui::ISliderBar& bar = slider(id);
        bar.setSliderPosition(position);
        korvo::callCallbacks(bar.getCallbacks(), &bar);
    }

    void makeFail(EFailure failure)
    {
        fake.enhancer->throws = failure == EFailure::enhancerRefuses;
        fake.enhancer->refusesMemory = failure == EFailure::noMemory;
    }

    // As a click on the button: its callbacks with the button as sender.
    void press(const char* id)
    {
        const korvo::P<korvo::gui::IWindow> found = window->getFrame()->findChildByID(latin1(id), true);
        ASSERT_TRUE(found) << id;
        korvo::gui::IButton& button = *korvo::mustCast<korvo::gui::IButton>(found.get());
        korvo::callCallbacks(button.getCallbacks(), &button);
    }

    // The bytes of the picture shown, row by row.
    std::vector<uint8_t> shownPixels() const
    {
        const korvo::P<korvo::gui::IRGBAImage> shown = window->getImageProcessor()->getResultImage();
        const korvo::CSize size = shown->getSize();
        std::vector<uint8_t> bytes;
        for (int32_t y = 0; y < size.height; ++y) {
            const uint8_t* row = shown->getFirstRow() + int64_t{y} * shown->getStride();
            bytes.insert(bytes.end(), row, row + size.width * 4);
        }
        return bytes;
    }

    bool logged(const std::string& description) const
    {
        return std::any_of(app->loggedExceptions.begin(), app->loggedExceptions.end(),
                           [&](const auto& entry) { return entry.description == description; });
    }

    static korvo::String latin1(const char* text) { return korvo::String::fromLatin1(text); }

    historytest::ScopedFakeEnhancer fake;
};

// Guards the fault of an optimization whose error left the button's handler
// and the main loop, ending the program; from the menu it was told in the
// developer's English.
TEST_F(MainWindowFailedEdits, aFailedOptimizeIsToldAndThePictureAndItsHistoryStay)
{
    const struct {
        const char* road;
        EFailure failure;
        const char* text;
    } cases[] = {
        {"button", EFailure::enhancerRefuses, editErrorText},
        {"button", EFailure::noMemory, noMemoryText},
        {"menu", EFailure::enhancerRefuses, editErrorText},
        {"menu", EFailure::noMemory, noMemoryText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.road) + (c.failure == EFailure::noMemory ? " no memory" : " refused"));
        openAnew();
        const std::vector<uint8_t> before = shownPixels();
        const korvo::P<lvx::CImageHistory> history = window->getImageProcessor()->getHistory();
        app->reportedErrors = 0;
        app->loggedExceptions.clear();
        fake.enhancer->calls = 0;
        makeFail(c.failure);
        if (std::string(c.road) == "button")
            press("enhanceButton");
        else
            window->dispatchCommand(lvx::commandOptimize);

        EXPECT_EQ(fake.enhancer->calls, 1);
        EXPECT_EQ(app->reportedErrors, 1);
        ASSERT_FALSE(app->loggedExceptions.empty());
        EXPECT_EQ(app->loggedExceptions.back().description, c.text);
        EXPECT_EQ(c.failure == EFailure::enhancerRefuses, logged("enhancer failed"));
        EXPECT_EQ(window->getImageProcessor()->getHistory().get(), history.get());
        EXPECT_FALSE(history->canUndo());
        EXPECT_FALSE(history->isModified());
        EXPECT_EQ(shownPixels(), before);

        // The picture is whole: an optimization that works is recorded and
        // its undo gives the untouched picture back.
        fake.enhancer->throws = false;
        fake.enhancer->refusesMemory = false;
        window->dispatchCommand(lvx::commandOptimize);
        EXPECT_TRUE(history->canUndo());
        EXPECT_NE(shownPixels(), before);
        window->dispatchCommand(lvx::commandUndo);
        EXPECT_EQ(shownPixels(), before);
        EXPECT_EQ(app->reportedErrors, 1);
    }
}

// Guards the fault of memory refused in a step of the batch, which left the
// batch and the main loop; the enhancer's own error was told in English.
TEST_F(MainWindowFailedEdits, aFailedOptimizeInTheBatchIsToldByNameAndLeavesTheFiles)
{
    const struct {
        EFailure failure;
        const char* text;
    } cases[] = {
        {EFailure::enhancerRefuses, editErrorText},
        {EFailure::noMemory, noMemoryText},
    };
    const std::string a = testsupport::readText((pictures() / "a.jpg").string());
    const std::string b = testsupport::readText((pictures() / "b.jpg").string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure == EFailure::noMemory ? "no memory" : "refused");
        openAnew();
        makeFail(c.failure);
        messageBoxes->shown.clear();
        messageBoxes->answers = {messageBoxAnswerYes, messageBoxAnswerYes, messageBoxAnswerNo};
        window->dispatchCommand(lvx::commandOptimizeAll);

        ASSERT_EQ(messageBoxes->shown.size(), 4u);
        EXPECT_EQ(messageBoxes->shown[1].title, "Error during batch process");
        EXPECT_EQ(messageBoxes->shown[1].text,
                  std::string("There was an error processing the file 'a.jpg':\n\n") + c.text
                      + "\n\nWould you like to continue with the remaining files?");
        EXPECT_EQ(messageBoxes->shown[2].text.rfind("There was an error processing the file 'b.jpg':", 0), 0u);
        EXPECT_EQ(messageBoxes->shown[3].title, "Stopped");
        EXPECT_EQ(testsupport::readText((pictures() / "a.jpg").string()), a);
        EXPECT_EQ(testsupport::readText((pictures() / "b.jpg").string()), b);
        EXPECT_TRUE(window->getFrame()->isEnabled());
        EXPECT_EQ(currentFileName(), "a.jpg");
        EXPECT_FALSE(window->getImageProcessor()->getHistory()->canUndo());
        EXPECT_EQ(app->reportedErrors, 0);
    }
}

// Guards the fault of the effects tool's buttons, whose memory refused for
// the picture's copy left the handler and the main loop.
TEST_F(MainWindowFailedEdits, aFailedEffectsToolButtonIsToldAndThePictureAndTheRunStay)
{
    const struct {
        const char* button;
        // A sepia effect applied before, for Undo and Cancel to take back.
        bool withEffect;
    } cases[] = {
        {"effectsSepiaButton", false}, {"effectsInverseButton", false}, {"effectsGreyScaleButton", false},
        {"effectsUndoButton", true},   {"effectsCancelButton", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        openAnewWithTools();
        const std::vector<uint8_t> untouched = shownPixels();
        press("effectsButton");
        if (c.withEffect)
            press("effectsSepiaButton");
        const std::vector<uint8_t> before = shownPixels();
        forgetReports();
        {
            const ScopedPictureMemoryRefused refused;
            press(c.button);
        }

        expectNoMemoryToldOnce();
        EXPECT_EQ(shownPixels(), before);
        EXPECT_EQ(isEnabled("effectsUndoButton"), c.withEffect);
        EXPECT_TRUE(isEnabled("effectsFinishButton"));

        // The tool goes on: the button works once there is memory.
        press(c.button);
        EXPECT_EQ(shownPixels() == untouched, c.withEffect);
        EXPECT_EQ(app->reportedErrors, 1);
    }
}

// Guards the fault of a colour slider whose tuned picture found no memory:
// the handler and the main loop were left, the new values kept unseen.
TEST_F(MainWindowFailedEdits, aSliderMoveWithoutMemoryIsToldAndTheValuesGoBack)
{
    const struct {
        const char* road;
        bool tool;
    } cases[] = {
        {"the colour correction tool", true},
        {"the main window's sliders", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        if (c.tool)
            app->disabled.erase(lvx::feature::colorTuneTool);
        else
            app->disabled.insert(lvx::feature::colorTuneTool);
        openAnewWithTools();
        if (c.tool)
            press("advancedButton");
        const std::vector<uint8_t> before = shownPixels();
        const double position = slider("brightnessSlider").getSliderPosition();
        ASSERT_NE(position, 0.0);
        const korvo::P<lvx::CImageHistory> history = window->getImageProcessor()->getHistory();
        forgetReports();
        {
            const ScopedPictureMemoryRefused refused;
            moveSlider("brightnessSlider", 0.0);
        }

        expectNoMemoryToldOnce();
        EXPECT_EQ(history->brightness, 0.0);
        EXPECT_FALSE(window->getImageProcessor()->hasColorTune());
        EXPECT_EQ(slider("brightnessSlider").getSliderPosition(), position);
        EXPECT_EQ(shownPixels(), before);

        moveSlider("brightnessSlider", 0.0);
        EXPECT_NE(history->brightness, 0.0);
        EXPECT_NE(shownPixels(), before);
        EXPECT_EQ(app->reportedErrors, 1);
    }
}

// Guards the fault of a picture chosen whose memory was refused on loading:
// it left the selection's handler and the main loop.
TEST_F(MainWindowFailedEdits, aPictureThatFindsNoMemoryIsToldAndTheProgramGoesOn)
{
    const char* const roads[] = {"next button", "list selection"};
    for (const char* road : roads) {
        SCOPED_TRACE(road);
        openAnew();
        forgetReports();
        {
            const ScopedPictureMemoryRefused refused;
            if (std::string(road) == "next button")
                press("nextButton");
            else
                window->getFileList()->setSelectedIndex(1);
            ASSERT_TRUE(displaytest::pumpUntil([&] { return app->reportedErrors > 0; }));
        }

        expectNoMemoryToldOnce();
        EXPECT_EQ(currentFileName(), "");
        press("prevButton");
        EXPECT_TRUE(waitForPicture("a.jpg"));
        EXPECT_EQ(app->reportedErrors, 1);
    }
}

// Guards the fault of the batch's end, whose picture to show again found no
// memory: the error left the batch before its progress box closed and its
// closing box was shown.
TEST_F(MainWindowFailedEdits, aBatchWhoseEndFindsNoMemoryClosesAndIsTold)
{
    openAnew();
    makeFail(EFailure::noMemory);
    forgetReports();
    messageBoxes->answers = {messageBoxAnswerYes, messageBoxAnswerYes, messageBoxAnswerYes};
    {
        const ScopedPictureMemoryRefused refused;
        window->dispatchCommand(lvx::commandOptimizeAll);
    }

    // The picture to show again, and the list's selection after it, each
    // tell that it found no memory.
    ASSERT_GE(app->reportedErrors, 1);
    for (const auto& logged : app->loggedExceptions)
        EXPECT_EQ(logged.description, noMemoryText);
    ASSERT_EQ(messageBoxes->shown.size(), 4u);
    EXPECT_EQ(messageBoxes->shown[3].title, "Finished");
    EXPECT_TRUE(window->getFrame()->isEnabled());
}

}
}
