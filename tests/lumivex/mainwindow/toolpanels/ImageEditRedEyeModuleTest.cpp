#include "RedEyeModuleFixture.h"

#include "lumivex/history/operations/OperationRedEye.h"

#include "korvo/Cast.h"
#include "korvo/gui/window/MessageBox.h"
#include "redeye/PortraitTestSupport.h"
#include "support/gui/RecordingDraw.h"

#include <cctype>
#include <new>
#include <string>
#include <utility>

namespace {

using namespace redeyemoduletest;

const char* const editErrorText = "The picture could not be changed. It stays as it was.";
const char* const noMemoryText =
    "There is not enough free memory for this.\n\nPlease close other programs and try again.";
using korvo::CPoint;
using lvx::CImageEditRedEyeModule;
using Calls = std::vector<std::string>;

constexpr korvo::CSize faceSize{300, 260};
// The area is given as left, top, width and height, so the face reaches to 240, 220. Scans from
// 30, 30 to 250, 230 enclose it, and the corner from 250, 230 on is free of it.
constexpr korvo::CRect faceArea{40, 40, 200, 180};
constexpr int32_t pupilRadius = 6;

// The texts are compared word for word with what the tool shows in each state, so a change of
// wording in the tool has to be made here as well.
const std::string rectangleText = "Please roughly select the red eyes. \n\nPress F1 for Help.";
const std::string foundText = "Red eyes were found and have been corrected. To remove additional red eyes select "
                              "them by clicking in the center and (while holding down the mouse button) adjusting "
                              "the size of the selection circle.";
const std::string notFoundText = "No red eyes were found. To remove a red eye select it by clicking in the center "
                                 "and (while holding down the mouse button) adjusting the size of the selection "
                                 "circle.";
const std::string circleText = "To remove an additional red eye select it by clicking in the center and (while "
                               "holding down the mouse button) adjusting the size of the selection circle.";

class ImageEditRedEyeModule : public RedEyeModuleTest {
protected:
    // Also fills the face member with the positions of the eyes, which later drags and pixel
    // checks rely on. The returned picture is the one handed to the tool.
    P<korvo::gui::IRGBAImage> startOnFace()
    {
        P<korvo::gui::IRGBAImage> picture = facePicture(faceSize, faceArea, pupilRadius, &face);
        start(picture);
        return picture;
    }
    // A scan of an empty corner of the face picture: circles come next.
    void scanNothing()
    {
        drag({250, 230}, {290, 255});
        ASSERT_EQ(module->getState(), CImageEditRedEyeModule::stateNoEyesFound);
    }
    // The distance between press and release is the radius, so a purely horizontal drag gives
    // exactly the one asked for. Needs a scan to have ended before; otherwise the drag would
    // select a rectangle.
    void circle(CPoint centre, int32_t radius)
    {
        drag(centre, {centre.x + radius, centre.y});
        ASSERT_EQ(module->getState(), CImageEditRedEyeModule::stateCircle);
    }
    bool isShown(const char* id) { return control(id)->isVisible(); }
    bool canUndo() { return control("redEyeUndoButton")->isEnabled(); }
    // Naming the two images lets the recorded calls show which one was drawn. Each call paints
    // afresh into a new recorder, so the result holds one paint only.
    Calls paintCalls()
    {
        testsupport::CRecordingDraw draw;
        draw.name(panel->picture.get(), "picture");
        draw.name(redEyeApp->selectionImage.get(), "selection");
        module->paint(nullptr, &draw);
        return draw.calls;
    }
    std::vector<std::string> loggedLabels() const
    {
        std::vector<std::string> labels;
        for (const auto& logged : redEyeApp->loggedExceptions)
            labels.push_back(logged.label);
        return labels;
    }
    // "redeye", eight hexadecimal digits, ".redo" or ".undo".
    static bool isDataFileName(const std::string& name)
    {
        // 6 letters, 8 digits and a suffix of 5 characters make 19. Checking the length first
        // keeps the indexes and the substr below within the name.
        if (name.size() != 19 || name.compare(0, 6, "redeye") != 0)
            return false;
        for (size_t index = 6; index < 14; ++index) {
            // The cast is needed because isxdigit is undefined for a negative char.
            if (!std::isxdigit(static_cast<unsigned char>(name[index])))
                return false;
        }
        const std::string suffix = name.substr(14);
        return suffix == ".redo" || suffix == ".undo";
    }
    // Every backup file is a red-eye data file, each recorded in the
    // database.
    void expectRecordedDataFiles(size_t count) const
    {
        const std::vector<std::string> files = backupFiles();
        EXPECT_EQ(files.size(), count);
        for (const std::string& file : files) {
            EXPECT_TRUE(isDataFileName(file)) << file;
            const std::string path = (folder.path() / "backup" / file).string();
            EXPECT_NE(std::find(database->createdFiles.begin(), database->createdFiles.end(), path),
                      database->createdFiles.end())
                << path;
        }
    }
    // Gives null when the operation is of another kind, which is how the tests tell a plain
    // correction from a group of them.
    static lvx::COperationRedEye* redEyeOperation(lvx::COperationHistory& history, int32_t index)
    {
        return korvo::cast<lvx::COperationRedEye>(history.getOperation(index).get());
    }

    redeyetest::SFace face{};
};

TEST_F(ImageEditRedEyeModule, startsWithTheRectangleTextAndItsSketch)
{
    start(historytest::samplePicture(40, 30));
    EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateRectangle);
    EXPECT_EQ(stateText(), rectangleText);
    EXPECT_TRUE(isShown("red_eye_sketch_01"));
    EXPECT_FALSE(isShown("red_eye_sketch_02"));
    EXPECT_FALSE(canUndo());
    EXPECT_TRUE(reactor->calls.empty());
    // The image that frames found eyes is looked up at the start, and it is the only one asked
    // for.
    EXPECT_EQ(redEyeApp->foundImages, std::vector<std::string>{"images/selection"});
    EXPECT_EQ(&module->getImagePanel(), static_cast<lvx::IImagePanel*>(panel.get()));
}

TEST_F(ImageEditRedEyeModule, aToolWindowWithoutOneOfTheControlsIsRefused)
{
    loadLayout("broken.xml", R"(<root>
  <frame id="brokenTool" layout="growvert">
    <layoutgroup id="redEyeInfoGroup" layout="growvert">
      <textarea id="redEyeStateText"/>
      <textarea id="red_eye_sketch_01"/>
      <textarea id="red_eye_sketch_02"/>
    </layoutgroup>
    <button id="redEyeUndoButton"/>
    <button id="redEyeFinishButton"/>
    <button id="redEyeCancelButton"/>
  </frame>
</root>)");
    // The module takes its window from the reactor, so the window is replaced before the module is
    // constructed. The error comes out of the constructor and no module is left behind.
    reactor->toolWindow = builder->buildComponent(String("brokenTool"), nullptr, {});
    EXPECT_THROW(korvo::adopt(new CImageEditRedEyeModule(*panel, frame.get(), reactor.get())),
                 korvo::CNoSuchObjectError);
}

TEST_F(ImageEditRedEyeModule, selectionsOfEightPixelsOrLessAreDroppedWithoutAWord)
{
    // The limit holds for either side and for both drag directions: the first three are 8 x 100,
    // 100 x 8 and 100 x 8 drawn backwards. The last two are far larger as dragged and only become
    // too small once they are cut to the 300 x 260 picture.
    const struct {
        CPoint from;
        CPoint to;
    } cases[] = {
        {{10, 10}, {18, 110}},
        {{10, 10}, {110, 18}},
        {{110, 18}, {10, 10}},
        // Cut to 8 pixels wide by the picture's left edge.
        {{-40, -40}, {8, 200}},
        // Cut to 8 x 8 at the bottom right corner.
        {{292, 252}, {400, 400}},
    };
    for (const auto& each : cases) {
        // A new start for each case, so that a state or a call left by the case before cannot hide
        // a failure.
        start(redeyetest::pictureOf(faceSize.width, faceSize.height));
        drag(each.from, each.to);
        EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateRectangle);
        EXPECT_EQ(stateText(), rectangleText);
        EXPECT_TRUE(panel->zooms.empty());
        EXPECT_TRUE(messageBoxes->shown.empty());
        EXPECT_EQ(run->getOperationCount(), 0);
        EXPECT_TRUE(reactor->calls.empty());
        // Nothing is left to draw over the picture.
        EXPECT_EQ(paintCalls(), (Calls{"drawImageScaled 0,0,300,260 picture", "setOpacity 1"}));
    }
    EXPECT_TRUE(backupFiles().empty());
    EXPECT_TRUE(loggedLabels().empty());
}

TEST_F(ImageEditRedEyeModule, finishZoomsBackOutOnlyAfterASelection)
{
    start(redeyetest::pictureOf(faceSize.width, faceSize.height));
    // Nothing has been selected yet, so finishing reports no zoom.
    pressButton("redEyeFinishButton");
    EXPECT_EQ(reactor->calls, (Calls{"onToolFinished 1"}));
    EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateFinished);
    EXPECT_EQ(stateText(), "");

    // Even a dropped selection counts: the view may have been zoomed.
    start(redeyetest::pictureOf(faceSize.width, faceSize.height));
    drag({10, 10}, {18, 110});
    pressButton("redEyeFinishButton");
    EXPECT_EQ(reactor->calls, (Calls{"zoomAll", "onToolFinished 1"}));
}

TEST_F(ImageEditRedEyeModule, aSmallSelectionIsScannedWithoutQuestionOrProgress)
{
    start(redeyetest::pictureOf(faceSize.width, faceSize.height));
    // 21 x 21 pixels, above the limit of 8 on both sides. The picture has no face, so the scan
    // ends without eyes.
    drag({10, 10}, {31, 31});
    // The zoom is given the end corner 31, 31 and not the size 21, 21.
    EXPECT_EQ(panel->zooms, (std::vector<redeyemoduletest::CFakePanel::SZoom>{{10, 10, 31, 31, 0.95}}));
    EXPECT_TRUE(messageBoxes->shown.empty());
    EXPECT_EQ(system->workPasses, 0);
    EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateNoEyesFound);
    EXPECT_EQ(stateText(), notFoundText);
    EXPECT_FALSE(isShown("red_eye_sketch_01"));
    EXPECT_TRUE(isShown("red_eye_sketch_02"));
    EXPECT_EQ(reactor->calls, (Calls{"onImageChanged"}));
    // The empty record of the scan is dropped again.
    EXPECT_EQ(run->getOperationCount(), 0);
    EXPECT_FALSE(canUndo());
    EXPECT_TRUE(loggedLabels().empty());
}

TEST_F(ImageEditRedEyeModule, aLargeSelectionIsAskedAboutAndNoGoesBackToTheRectangle)
{
    // The picture is larger than the selection, so the 1000 x 641 pixels are not cut down before
    // their size is judged.
    start(redeyetest::pictureOf(1100, 700));
    messageBoxes->answers = {korvo::gui::messageBoxAnswerNo};
    drag({0, 0}, {1000, 641});
    ASSERT_EQ(messageBoxes->shown.size(), 1u);
    const auto& box = messageBoxes->shown.front();
    EXPECT_EQ(box.owner, static_cast<korvo::gui::IWindow*>(frame.get()));
    EXPECT_EQ(box.title, "Correcting red eyes");
    EXPECT_EQ(box.text,
              "You've selected a large region. Autodetection of red eyes could take some time. Do you "
              "wish to continue?");
    EXPECT_EQ(box.iconKind, korvo::gui::messageBoxWarning);
    EXPECT_EQ(box.buttonSet, korvo::gui::messageBoxYesNo);
    // The question comes before the zoom and the scan, so answering no leaves the view and the
    // picture as they were.
    EXPECT_TRUE(panel->zooms.empty());
    EXPECT_EQ(system->workPasses, 0);
    EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateRectangle);
    EXPECT_EQ(stateText(), rectangleText);
    EXPECT_TRUE(reactor->calls.empty());
}

TEST_F(ImageEditRedEyeModule, cancellingTheProgressWindowEndsTheScanWithNothingCorrected)
{
    // The face lies inside the selection made below. Eyes could be found there, so an unchanged
    // picture shows that the cancelled scan corrected nothing.
    start(facePicture({1100, 700}, {300, 200, 300, 260}, 8));
    const std::vector<historytest::SPixel> before = currentPixels();
    messageBoxes->answers = {korvo::gui::messageBoxAnswerYes};
    bool progressShown = false;
    bool parentEnabled = true;
    double barPosition = 0.0;
    // Runs in the middle of the scan, the only time the progress window exists. What it sees is
    // stored in locals and checked after the drag has returned.
    system->onWork = [&] {
        lvx::CProgressWindow* progress = module->getProgressWindow();
        ASSERT_NE(progress, nullptr);
        progressShown = progress->getFrame()->isVisible();
        barPosition = progress->getProgressBar()->getProgressPosition();
        parentEnabled = frame->isEnabled();
        progress->buttonPressed(progress->getCancelButton());
    };
    drag({0, 0}, {1000, 641});

    EXPECT_EQ(messageBoxes->shown.size(), 1u);
    EXPECT_EQ(panel->zooms, (std::vector<redeyemoduletest::CFakePanel::SZoom>{{0, 0, 1000, 641, 0.95}}));
    // The cancel pressed in the first pass must end the scan there; a scan that went on would make
    // further passes.
    EXPECT_EQ(system->workPasses, 1);
    EXPECT_TRUE(progressShown);
    // The scan has 641000 / 500 steps; the first moves the bar to 2 of them.
    EXPECT_DOUBLE_EQ(barPosition, 2.0 / 1282.0);
    EXPECT_FALSE(parentEnabled);
    // The main window is disabled while the progress window is open, and must be usable again once
    // the scan is over.
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(module->getProgressWindow(), nullptr);
    // Cancelling leaves the scan as an exception that is logged with the selection's edges; no box
    // is shown for it.
    EXPECT_EQ(loggedLabels(),
              std::vector<std::string>{"CImageEditRedEyeModule::findRedEyesInRectangle - sx:0 ex:1000 sy:0 ey:641"});
    EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateNoEyesFound);
    EXPECT_EQ(module->getFoundCount(), 0);
    EXPECT_EQ(currentPixels(), before);
    EXPECT_EQ(run->getOperationCount(), 0);
    EXPECT_TRUE(backupFiles().empty());
    EXPECT_EQ(reactor->calls, (Calls{"onImageChanged"}));
}

TEST_F(ImageEditRedEyeModule, eyesFoundInTheSelectionAreCorrectedEachInItsOwnFiles)
{
    const P<korvo::gui::IRGBAImage> picture = startOnFace();
    const std::vector<historytest::SPixel> before = currentPixels();
    // 220 x 200 pixels around the whole face, scanned without a question.
    drag({30, 30}, {250, 230});

    EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateEyesFound);
    EXPECT_EQ(module->getFoundCount(), 2);
    EXPECT_EQ(stateText(), foundText);
    EXPECT_TRUE(isShown("red_eye_sketch_02"));
    EXPECT_EQ(reactor->calls, (Calls{"onImageChanged"}));
    EXPECT_TRUE(canUndo());
    // One undo step for the scan, one operation per eye.
    ASSERT_EQ(run->getOperationCount(), 1);
    // The scan's step is a group, so one press of undo takes back both eyes together.
    auto* found = korvo::cast<lvx::COperationHistory>(run->getOperation(0).get());
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->getOperationCount(), 2);
    EXPECT_NE(redEyeOperation(*found, 0), nullptr);
    EXPECT_NE(redEyeOperation(*found, 1), nullptr);
    for (CPoint eye : {face.leftEye, face.rightEye})
        EXPECT_LT(historytest::pixelAt(*current(), eye.x, eye.y).red, redeyetest::pupil.red);
    // A point outside the face, which a correction must not touch.
    EXPECT_EQ(historytest::pixelAt(*current(), 5, 5), historytest::pixelAt(*picture, 5, 5));
    expectRecordedDataFiles(4);
    // Each eye asks for its own pair of names, the redo file before the undo file.
    EXPECT_EQ(system->uniqueFileRequests,
              (std::vector<std::string>{"redeye*.redo", "redeye*.undo", "redeye*.redo", "redeye*.undo"}));
    EXPECT_TRUE(loggedLabels().empty());

    pressButton("redEyeUndoButton");
    // Compares every pixel, so the undo data has to restore the exact colours and not just
    // something close to them.
    EXPECT_EQ(currentPixels(), before);
    // After an undo the tool waits for circles; it does not go back to the rectangle it began
    // with.
    EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateCircle);
    EXPECT_EQ(stateText(), circleText);
    EXPECT_FALSE(canUndo());
}

// Regression: a selection over a whole smiling face also turned the
// dark-red corners of the mouth blue-black.
TEST_F(ImageEditRedEyeModule, aSelectionOverAWholeSmilingFaceCorrectsTheEyesAndNothingElse)
{
    const redeyetest::SPortraitLayout layout{"smiling face", {40, 40, 300, 360}, 6, 130, 70, 16, 14};
    const P<korvo::gui::IRGBAImage> picture = redeyetest::pictureOf(380, 440);
    const redeyetest::SPortrait portrait = redeyetest::paintPortrait(imgu::planeOf(*picture), layout);
    start(picture);
    drag({30, 30}, {350, 410});

    EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateEyesFound);
    EXPECT_EQ(module->getFoundCount(), 2);
    ASSERT_EQ(run->getOperationCount(), 1);
    // Read from the picture after the correction, which works only because the tool changes a
    // picture of its own. If it changed this one, both lists would be equal and the search below
    // would find nothing.
    const std::vector<historytest::SPixel> before = historytest::pixelsOf(*picture);
    const std::vector<historytest::SPixel> after = currentPixels();
    ASSERT_EQ(after.size(), before.size());
    std::string changedElsewhere;
    // The pixels are stored row by row, so index 381 in this picture of width 380 is x 1, y 1.
    // Both divisors have to match the width given above.
    for (size_t index = 0; index < before.size(); ++index) {
        const auto x = static_cast<int32_t>(index % 380);
        const auto y = static_cast<int32_t>(index / 380);
        // Changes within two pupil radii of an eye are expected; a changed pixel farther away is
        // collected, so that one failure message lists every one of them.
        if (after[index] != before[index] && !redeyetest::isNearAnEye(portrait, x, y, 2.0 * portrait.pupilRadius))
            changedElsewhere += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    EXPECT_EQ(changedElsewhere, "");
    for (CPoint eye : {portrait.leftEye, portrait.rightEye})
        EXPECT_LT(historytest::pixelAt(*current(), eye.x, eye.y).red, redeyetest::pupil.red);
}

TEST_F(ImageEditRedEyeModule, theFoundEyesAreMarkedAroundTheirCentres)
{
    startOnFace();
    drag({30, 30}, {250, 230});
    ASSERT_EQ(module->getFoundCount(), 2);
    // The remover still holds the eyes of the last scan, so the expected markers are worked out
    // from the same figures the tool corrected with.
    imgu::IRedEyeRemover& remover = *lvx::CToolManager::getInstance()->redEyeRemover;

    // Small in the window: light grey ellipses of three radii.
    Calls expected{"drawImageScaled 0,0,300,260 picture"};
    for (int32_t eye = 0; eye < 2; ++eye) {
        double x = 0;
        double y = 0;
        double radius = 0;
        remover.getRedEyeInfo(eye, x, y, radius);
        const CPoint centre = panel->imageToWindow(x, y);
        // The radius is measured in window pixels, so it follows the zoom. A radius of 6 gives a
        // reach of 18 and an ellipse 36 wide.
        const int32_t reach = 3 * (panel->imageToWindow(x + radius, y).x - centre.x);
        // Guards the test's own assumption: the ellipses are expected only while the markers are
        // small in the window.
        ASSERT_LT(reach, 31);
        expected.push_back("setColor #C0C0C0");
        expected.push_back("drawEllipse " + std::to_string(centre.x - reach) + "," + std::to_string(centre.y - reach)
                           + "," + std::to_string(2 * reach) + "," + std::to_string(2 * reach) + " pen 1");
    }
    expected.push_back("setOpacity 1");
    EXPECT_EQ(paintCalls(), expected);

    // Zoomed in, the selection image frames them.
    panel->scale = 3.0;
    const Calls zoomed = paintCalls();
    // Two eyes with nine draws of the selection image each.
    EXPECT_EQ(std::count_if(zoomed.begin(), zoomed.end(),
                            [](const std::string& call) { return call.find(" selection") != std::string::npos; }),
              2 * 9);
    EXPECT_EQ(zoomed.back(), "setOpacity 1");
}

// The tool manager's remover for the object's lifetime: the real one,
// except that init can fail and that the first eye of a scan, or every eye,
// can give no streams, as an eye without a corrected area does.
class CRemoverDouble : public imgu::IRedEyeRemover {
public:
    // Puts itself in the tool manager's place and keeps the remover that was there. The tool looks
    // the remover up when it needs it, so a double made after the start still receives the scan
    // that follows.
    CRemoverDouble() : m_real(std::exchange(lvx::CToolManager::getInstance()->redEyeRemover, this)) {}
    // Puts the kept remover back, also when an ASSERT leaves the test early. The fixture outlives
    // a test's locals, so it is torn down with the real one in place.
    ~CRemoverDouble() override { lvx::CToolManager::getInstance()->redEyeRemover = m_real; }
    // A copy would also put the remover back when it dies, possibly while the first double is
    // still meant to be in use.
    CRemoverDouble(const CRemoverDouble&) = delete;
    CRemoverDouble& operator=(const CRemoverDouble&) = delete;

    // Of the two failures the tool's own error is checked first; with neither switch set the call
    // goes through to the real remover.
    void init(korvo::gui::IImage* picture) override
    {
        if (failInit)
            throw korvo::CError(String("out of memory"));
        refuseMemoryIfSet();
        m_real->init(picture);
    }
    int32_t doRedEyeScan(int32_t x, int32_t y, int32_t width, int32_t height,
                         imgu::IProgressReactor* reactor) override
    {
        refuseMemoryIfSet();
        return m_real->doRedEyeScan(x, y, width, height, reactor);
    }
    int32_t getRedEyeCount() override { return m_real->getRedEyeCount(); }
    void getRedEyeInfo(int32_t index, double& x, double& y, double& radius) override
    {
        m_real->getRedEyeInfo(index, x, y, radius);
    }
    void removeRedEyeInCircle(korvo::gui::IImage* picture, double x, double y, double radius) override
    {
        m_real->removeRedEyeInCircle(picture, x, y, radius);
    }
    void removeRedEye(korvo::gui::IImage* picture, int32_t index) override { m_real->removeRedEye(picture, index); }
    void writeCircleUndoRedo(double x, double y, double radius, korvo::IURI* redo, korvo::IURI* undo) override
    {
        m_real->writeCircleUndoRedo(x, y, radius, redo, undo);
    }
    // A result of -1 tells the tool that the eye has no data and that neither file was written.
    // With only firstEyeWithoutStreams set, index 1 still reaches the real remover.
    int32_t writeRedEyeUndoRedo(int32_t index, korvo::IURI* redo, korvo::IURI* undo) override
    {
        return noEyeWithStreams || (index == 0 && firstEyeWithoutStreams)
            ? -1
            : m_real->writeRedEyeUndoRedo(index, redo, undo);
    }
    P<korvo::gui::IRGBAImage> handleUndoRedo(korvo::gui::IImage* picture, korvo::IURI* source) override
    {
        return m_real->handleUndoRedo(picture, source);
    }
    // Left empty because the doubles are locals of the tests and end with their scope.
    void destroy() override {}
    P<korvo::gui::IRGBAImage> getDebugImage(int32_t kind) override { return m_real->getDebugImage(kind); }

    bool failInit = false;
    // Finds no memory for its work, as the real one does when the system
    // refuses it.
    bool refusesMemory = false;
    bool firstEyeWithoutStreams = false;
    bool noEyeWithStreams = false;

private:
    void refuseMemoryIfSet() const
    {
        if (refusesMemory)
            throw std::bad_alloc();
    }

    // Not owned, only kept to be put back.
    imgu::IRedEyeRemover* m_real;
};

// Guards the fault of a remover that could not start, or found no memory,
// being logged alone or leaving the handler: it is told in a box.
TEST_F(ImageEditRedEyeModule, aRemoverThatCannotStartIsToldAndTheToolGoesOn)
{
    // The error of the remover is logged under the name of the step and then told, which gives two
    // entries. Refused memory gives just the entry of the box.
    const struct {
        const char* failure;
        bool memory;
        std::vector<std::string> labels;
        const char* text;
    } cases[] = {
        {"its error", false, {"CImageEditRedEyeModule::Init", "<null>"}, editErrorText},
        {"no memory", true, {"<null>"}, noMemoryText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        redEyeApp->loggedExceptions.clear();
        redEyeApp->reportedErrors = 0;
        {
            // The double exists only while the tool starts, so exactly one of the two failures
            // hits init and the checks run with the real remover back in place.
            CRemoverDouble remover;
            remover.failInit = !c.memory;
            remover.refusesMemory = c.memory;
            startOnFace();
        }
        EXPECT_EQ(loggedLabels(), c.labels);
        EXPECT_EQ(redEyeApp->reportedErrors, 1);
        // The last entry logged is the one told to the user, so its description is the text of the
        // box.
        EXPECT_EQ(redEyeApp->loggedExceptions.back().description, c.text);
        EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateRectangle);
        EXPECT_EQ(stateText(), rectangleText);
    }
}

// Guards the fault of memory refused in a scan or a circle, which left the
// mouse's handler and the main loop.
TEST_F(ImageEditRedEyeModule, aScanOrACircleWithoutMemoryIsToldAndThePictureStays)
{
    const struct {
        const char* step;
        int32_t state;
    } cases[] = {
        {"scan", CImageEditRedEyeModule::stateNoEyesFound},
        {"circle", CImageEditRedEyeModule::stateCircle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        startOnFace();
        const bool circle = std::string(c.step) == "circle";
        // A circle is only possible after a scan, and that scan must succeed. It is therefore done
        // before the double refuses memory.
        if (circle)
            scanNothing();
        const std::vector<historytest::SPixel> before = currentPixels();
        // Counted after the preparing scan, so the check below sees only what the failing step
        // added.
        const int32_t operations = run->getOperationCount();
        redEyeApp->loggedExceptions.clear();
        redEyeApp->reportedErrors = 0;
        {
            CRemoverDouble remover;
            remover.refusesMemory = true;
            if (circle)
                drag(face.leftEye, {face.leftEye.x + 9, face.leftEye.y});
            else
                drag({30, 30}, {250, 230});
        }
        EXPECT_EQ(redEyeApp->reportedErrors, 1);
        ASSERT_FALSE(redEyeApp->loggedExceptions.empty());
        EXPECT_EQ(redEyeApp->loggedExceptions.back().description, noMemoryText);
        // A failed step still moves the tool on: the scan ends as one without eyes, and the circle
        // leaves the tool ready for another.
        EXPECT_EQ(module->getState(), c.state);
        EXPECT_EQ(module->getFoundCount(), 0);
        EXPECT_EQ(run->getOperationCount(), operations);
        EXPECT_EQ(currentPixels(), before);
    }
}

// An eye without streams became an operation over two empty files, which
// failed with a logged error at every replay of the history.
TEST_F(ImageEditRedEyeModule, anEyeWithoutStreamsLeavesNoOperationAndNoFiles)
{
    startOnFace();
    CRemoverDouble remover;
    remover.firstEyeWithoutStreams = true;
    drag({30, 30}, {250, 230});
    ASSERT_EQ(module->getFoundCount(), 2);
    EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateEyesFound);
    ASSERT_EQ(run->getOperationCount(), 1);
    auto* found = korvo::cast<lvx::COperationHistory>(run->getOperation(0).get());
    ASSERT_NE(found, nullptr);
    // One operation for two eyes found, and so one pair of files instead of two.
    EXPECT_EQ(found->getOperationCount(), 1);
    EXPECT_EQ(backupFiles().size(), 2u);
    // Counts both eyes because the test does not rely on which of them the scan lists first.
    const int32_t correctedEyes =
        (historytest::pixelAt(*current(), face.leftEye.x, face.leftEye.y).red < redeyetest::pupil.red ? 1 : 0)
        + (historytest::pixelAt(*current(), face.rightEye.x, face.rightEye.y).red < redeyetest::pupil.red ? 1 : 0);
    EXPECT_EQ(correctedEyes, 1);
    EXPECT_TRUE(loggedLabels().empty());
    EXPECT_EQ(services.entriesWith("COperationRedEye"), 0);
}

// Regression: when no eye found could be corrected, the tool still said
// that red eyes were found and corrected, and marked them.
TEST_F(ImageEditRedEyeModule, theResultTellsAndMarksOnlyTheEyesThatWereCorrected)
{
    struct SCase {
        const char* name;
        bool noEyeWithStreams;
        int32_t state;
        // A reference is enough, since the texts live at namespace scope and outlast the table.
        const std::string& text;
        int32_t markers;
        bool undoable;
    };
    const SCase cases[] = {
        {"the first eye without streams", false, CImageEditRedEyeModule::stateEyesFound, foundText, 1, true},
        {"no eye with streams", true, CImageEditRedEyeModule::stateNoEyesFound, notFoundText, 0, false},
    };
    for (const SCase& c : cases) {
        startOnFace();
        CRemoverDouble remover;
        // Set in both cases; in the second one noEyeWithStreams covers the first eye as well.
        remover.firstEyeWithoutStreams = true;
        remover.noEyeWithStreams = c.noEyeWithStreams;
        drag({30, 30}, {250, 230});
        // The found count stays at 2 in both cases, because it counts what the scan saw and not
        // what was corrected. State, text and markers must not be taken from it alone.
        ASSERT_EQ(module->getFoundCount(), 2) << c.name;
        EXPECT_EQ(module->getState(), c.state) << c.name;
        EXPECT_EQ(stateText(), c.text) << c.name;
        const Calls calls = paintCalls();
        // The light grey is set once for each ellipse, so counting it counts the markers.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("setColor #C0C0C0")), c.markers) << c.name;
        EXPECT_EQ(canUndo(), c.undoable) << c.name;
        // With nothing corrected the empty record of the scan is dropped, which is also why undo
        // stays disabled.
        EXPECT_EQ(run->getOperationCount(), c.undoable ? 1 : 0) << c.name;
    }
}

TEST_F(ImageEditRedEyeModule, aCircleCorrectsTheEyeAndUndoAndRedoRestoreThePixels)
{
    startOnFace();
    scanNothing();
    const std::vector<historytest::SPixel> before = currentPixels();
    // The first press after the scan begins the circle.
    circle(face.leftEye, 9);
    EXPECT_EQ(stateText(), circleText);
    EXPECT_TRUE(canUndo());
    ASSERT_EQ(run->getOperationCount(), 1);
    // A circle is stored in the run directly, not in a group as the eyes of a scan are.
    EXPECT_NE(redEyeOperation(*run, 0), nullptr);
    EXPECT_LT(historytest::pixelAt(*current(), face.leftEye.x, face.leftEye.y).red, redeyetest::pupil.red);
    // The other eye lies outside the circle and must keep its full red.
    EXPECT_EQ(historytest::pixelAt(*current(), face.rightEye.x, face.rightEye.y).red, redeyetest::pupil.red);
    const std::vector<historytest::SPixel> corrected = currentPixels();
    expectRecordedDataFiles(2);

    pressButton("redEyeUndoButton");
    EXPECT_EQ(currentPixels(), before);
    // Redo is called on the run itself and has to bring back the same pixels from the redo file.
    run->redo();
    EXPECT_EQ(currentPixels(), corrected);
    EXPECT_TRUE(loggedLabels().empty());
}

TEST_F(ImageEditRedEyeModule, aCircleOfRadiusZeroStillWritesBothFilesBesideTheBackup)
{
    startOnFace();
    scanNothing();
    const std::vector<historytest::SPixel> before = currentPixels();
    // Press and release at the same point with no move between them, which makes the radius 0.
    mouse(korvo::gui::mouseButtonDown, face.leftEye);
    mouse(korvo::gui::mouseButtonUp, face.leftEye);

    EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateCircle);
    ASSERT_EQ(run->getOperationCount(), 1);
    lvx::COperationRedEye* correction = redEyeOperation(*run, 0);
    ASSERT_NE(correction, nullptr);
    expectRecordedDataFiles(2);
    for (const P<korvo::IURI>& file : {correction->getRedoFile(), correction->getUndoFile()}) {
        const std::filesystem::path path(historytest::pathOf(file.get()));
        EXPECT_EQ(path.parent_path(), folder.path() / "backup");
        // Even a correction that changes no pixel needs files with content, since undo and redo
        // will read them later.
        EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
    }
    EXPECT_EQ(currentPixels(), before);
    EXPECT_TRUE(loggedLabels().empty());
}

// The second circle's undo data was taken from the picture as it was at the
// start, so undoing it also took back the first circle where they overlap.
TEST_F(ImageEditRedEyeModule, undoingACircleKeepsTheCorrectionsBeforeIt)
{
    startOnFace();
    scanNothing();
    circle(face.leftEye, 10);
    const std::vector<historytest::SPixel> afterFirst = currentPixels();
    // The centres are 5 apart with a radius of 10, so the circles share the strip from 5 left to
    // 10 right of the first centre.
    circle({face.leftEye.x + 5, face.leftEye.y}, 10);
    const std::vector<historytest::SPixel> afterSecond = currentPixels();
    ASSERT_NE(afterSecond, afterFirst);

    // Undoes only the second circle. In the shared strip the pixels must show the first correction
    // again, not the untouched eye.
    pressButton("redEyeUndoButton");
    EXPECT_EQ(currentPixels(), afterFirst);
    run->redo();
    EXPECT_EQ(currentPixels(), afterSecond);
}

TEST_F(ImageEditRedEyeModule, aCircleWhoseFilesCannotBeMadeIsToldAndTheToolGoesOn)
{
    startOnFace();
    scanNothing();
    const std::vector<historytest::SPixel> before = currentPixels();
    system->failUniqueFiles = true;
    // 3 across and 4 down make a distance of 5, the radius named in the logged label.
    drag({60, 50}, {63, 54});
    EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateCircle);
    EXPECT_EQ(
        loggedLabels(),
        (std::vector<std::string>{"CImageEditRedEyeModule::removeRedEyesInCircle - x:60 y:50 radius:5", "<null>"}));
    EXPECT_EQ(redEyeApp->reportedErrors, 1);
    EXPECT_EQ(redEyeApp->loggedExceptions.back().description, editErrorText);
    // The failure comes before an operation is recorded, so there is nothing to undo and the
    // picture is as it was.
    EXPECT_EQ(run->getOperationCount(), 0);
    EXPECT_EQ(currentPixels(), before);

    // The same module is used again to show that the failed circle left it in working order.
    system->failUniqueFiles = false;
    circle(face.leftEye, 9);
    EXPECT_EQ(run->getOperationCount(), 1);
    EXPECT_NE(currentPixels(), before);
}

TEST_F(ImageEditRedEyeModule, cancelTakesBackEveryCorrectionOfTheRun)
{
    startOnFace();
    const std::vector<historytest::SPixel> before = currentPixels();
    drag({30, 30}, {250, 230});
    ASSERT_EQ(module->getState(), CImageEditRedEyeModule::stateEyesFound);
    // Adds a second step to the run, so cancel has to take back both the scan's group and this
    // circle.
    circle({face.leftEye.x + 20, face.leftEye.y + 10}, 8);
    ASSERT_NE(currentPixels(), before);
    reactor->calls.clear();

    pressButton("redEyeCancelButton");
    EXPECT_EQ(currentPixels(), before);
    // The view is zoomed out and the restored picture announced before the tool reports its end; 0
    // stands for cancelled.
    EXPECT_EQ(reactor->calls, (Calls{"zoomAll", "onImageChanged", "onToolFinished 0"}));
    EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateCancelled);
    EXPECT_EQ(stateText(), "");
}

TEST_F(ImageEditRedEyeModule, theShapeBeingDraggedIsPaintedOverThePicture)
{
    start(redeyetest::pictureOf(faceSize.width, faceSize.height));
    // Mouse points and drawn shapes are both in window pixels, so only the picture grows to 600 x
    // 520. The dragged shape keeps the size of the mouse's path.
    panel->scale = 2.0;
    mouse(korvo::gui::mouseButtonDown, {20, 30});
    moveTo({100, 90});
    // The inside is filled at 0.3 and the outline drawn at full opacity. The closing setOpacity
    // ends every paint, even one without a shape.
    EXPECT_EQ(paintCalls(),
              (Calls{"drawImageScaled 0,0,600,520 picture", "setColor #FFFFFF", "setOpacity 0.3",
                     "fillRect 20,30,80,60", "setOpacity 1", "drawRect 20,30,80,60", "setOpacity 1"}));
    mouse(korvo::gui::mouseButtonUp, {100, 90});
    // The rectangle of 80 x 60 window pixels is 40 x 30 in the picture, large enough to be
    // scanned, so the next press starts a circle.
    ASSERT_EQ(module->getState(), CImageEditRedEyeModule::stateNoEyesFound);
    EXPECT_EQ(paintCalls(), (Calls{"drawImageScaled 0,0,600,520 picture", "setOpacity 1"}));

    // A circle of no size yet draws nothing; then the circle and its radius.
    mouse(korvo::gui::mouseButtonDown, {100, 100});
    EXPECT_EQ(paintCalls(), (Calls{"drawImageScaled 0,0,600,520 picture", "setOpacity 1"}));
    // 6 across and 8 down make a radius of 10, so the ellipse starts at 100 - 10 = 90 and is 20
    // wide. The line runs from the centre to the mouse.
    moveTo({106, 108});
    EXPECT_EQ(paintCalls(),
              (Calls{"drawImageScaled 0,0,600,520 picture", "setColor #FFFFFF", "setOpacity 1",
                     "drawEllipse 90,90,20,20 pen 1", "drawLine 100,100 106,108", "setOpacity 1"}));
    mouse(korvo::gui::mouseButtonUp, {106, 108});
    EXPECT_EQ(paintCalls(), (Calls{"drawImageScaled 0,0,600,520 picture", "setOpacity 1"}));
}

TEST_F(ImageEditRedEyeModule, onlyTheLeftButtonDragsButEveryButtonEventIsCapturedAndRepainted)
{
    start(redeyetest::pictureOf(faceSize.width, faceSize.height));
    mouse(korvo::gui::mouseButtonDown, {20, 30}, korvo::gui::mouseButtonRight);
    moveTo({100, 90});
    mouse(korvo::gui::mouseButtonUp, {100, 90}, korvo::gui::mouseButtonRight);
    // The press and the release of the right button are both captured and the move is passed on,
    // but no selection comes of it.
    EXPECT_EQ(panel->captures, 2);
    EXPECT_EQ(panel->moveHooks, 1);
    EXPECT_TRUE(panel->zooms.empty());
    EXPECT_EQ(module->getState(), CImageEditRedEyeModule::stateRectangle);

    // The right button has already caused repaints, so only the difference is compared. The other
    // counters run on from their values above.
    const int32_t repaints = panel->repaints;
    drag({20, 30}, {100, 90});
    EXPECT_EQ(panel->captures, 4);
    EXPECT_EQ(panel->moveHooks, 2);
    // The press, the move and the release.
    EXPECT_EQ(panel->repaints, repaints + 3);
    EXPECT_EQ(panel->zooms.size(), 1u);
}

}
