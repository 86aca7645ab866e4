/*
 * Drives CImageProcessor with small pictures that the fixture writes and opens. Opening puts the
 * picture into the shared working image, and edits and turns then act on that image and are
 * recorded in the processor's history. The result picture is drawn on request from the working
 * image and the history's colour tune, so a test that changes the tune has to mark the result
 * dirty before it asks again. The later tests swap in fake tool modules through factories and
 * watch the history and the panel's listeners while a tool begins and ends.
 */
#include "ImageProcessorFixture.h"

#include "lumivex/mainwindow/picture/ToneTable.h"

namespace {

using namespace processortest;
using korvo::P;
using lvx::CImageProcessor;

using ImageProcessor = ImageProcessorTest;

TEST_F(ImageProcessor, loadsThePictureAsTheWorkingImage)
{
    // The sides differ, so a mix-up of width and height shows in the size and in the pixel checks.
    writePicture("holiday.png", 32, 16, FIF_PNG);
    const P<CImageProcessor> processor = open("holiday.png");
    EXPECT_EQ(processor->getFileFormat(), FIF_PNG);
    const P<korvo::gui::IRGBAImage> result = processor->getResultImage();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getSize(), (korvo::CSize{32, 16}));
    // A neutral colour tune shows the working image itself.
    EXPECT_EQ(static_cast<korvo::gui::IImage*>(result.get()), historytest::ScopedWorkingPicture::current().get());
    EXPECT_EQ(historytest::pixelAt(*result, 31, 15), quarterColours(31, 15, 32, 16));
    // Opening records nothing, and asking for the result above leaves it up to date.
    EXPECT_FALSE(processor->getHistory()->isModified());
    EXPECT_FALSE(processor->isResultDirty());
}

TEST_F(ImageProcessor, refusesAFileThatDoesNotLoad)
{
    testsupport::writeText(path("broken.jpg"), "no picture here");
    // Caught by hand rather than with EXPECT_THROW, because the text of the error is checked as
    // well.
    try {
        open("broken.jpg");
        ADD_FAILURE() << "opened";
    } catch (const korvo::CError& error) {
        EXPECT_EQ(testsupport::utf8(error.getDescription()),
                  "Error loading the image. It may be that the file format is not supported.");
    }
}

TEST_F(ImageProcessor, recordsAndAppliesEachEdit)
{
    writePicture("edit.png", 32, 16, FIF_PNG);
    const P<CImageProcessor> processor = open("edit.png");
    // The order matters for optimize: run straight after opening it may work in the loaded
    // picture's own memory, and then the working image would stay the same object. After the other
    // edits a new one is expected.
    const struct {
        const char* name;
        void (CImageProcessor::*edit)();
    } edits[] = {
        {"sepia", &CImageProcessor::sepia},
        {"invert", &CImageProcessor::invert},
        {"greyScale", &CImageProcessor::greyScale},
        {"optimize", &CImageProcessor::optimize},
    };
    int32_t count = 0;
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        // Holding the earlier picture keeps its memory taken, so the new picture cannot come to
        // lie at the same address and fool the comparison at the end of the round.
        const P<korvo::gui::IImage> before = historytest::ScopedWorkingPicture::current();
        // Brings the result up to date first. Otherwise the dirty state left by the edit before
        // would let the next check pass whatever this edit does.
        processor->getResultImage();
        (processor.get()->*e.edit)();
        EXPECT_TRUE(processor->isResultDirty());
        EXPECT_EQ(processor->getHistory()->getOperationCount(), ++count);
        EXPECT_NE(historytest::ScopedWorkingPicture::current().get(), before.get());
    }
    // One call for four edits: optimize is the one that goes through the enhancer.
    EXPECT_EQ(enhancer.enhancer->calls, 1);
    // A turn swaps the sides, 32x16 to 16x32, and the history also adds it to its total angle.
    processor->rotate(90);
    EXPECT_EQ(processor->getResultImage()->getSize(), (korvo::CSize{16, 32}));
    EXPECT_EQ(processor->getHistory()->getRotationAngle(), 90);
    EXPECT_TRUE(processor->getHistory()->isModified());
}

// Regression: an edit that failed was recorded all the same, so the history
// held an operation that the picture did not show.
TEST_F(ImageProcessor, recordsNoEditThatFailed)
{
    writePicture("failing.png", 32, 16, FIF_PNG);
    const P<CImageProcessor> processor = open("failing.png");
    const P<korvo::gui::IImage> before = historytest::ScopedWorkingPicture::current();
    // Set after opening, so the failure strikes in the edit itself.
    enhancer.enhancer->throws = true;
    EXPECT_THROW(processor->optimize(), korvo::CError);
    EXPECT_EQ(processor->getHistory()->getOperationCount(), 0);
    EXPECT_FALSE(processor->getHistory()->isModified());
    EXPECT_EQ(historytest::ScopedWorkingPicture::current().get(), before.get());
}

TEST_F(ImageProcessor, rendersTheColourTuneThroughTheToneTable)
{
    writePicture("tune.png", 32, 16, FIF_PNG);
    const P<CImageProcessor> processor = open("tune.png");
    const P<korvo::gui::IImage> workingPicture = historytest::ScopedWorkingPicture::current();
    const struct {
        double brightness;
        double contrast;
        double gamma;
    } tunes[] = {{0.3, 0.0, 1.0}, {0.0, 0.0, 2.0}, {-0.2, 0.5, 0.8}};
    // Kept for comparing addresses, not for access; null in the first round, when there is no
    // earlier output to compare with.
    korvo::gui::IRGBAImage* buffer = nullptr;
    for (const auto& t : tunes) {
        SCOPED_TRACE(testing::Message() << t.brightness << " " << t.contrast << " " << t.gamma);
        // The tune lives in the history while the result belongs to the processor, which is why
        // the result is marked dirty once all three values are in place.
        processor->getHistory()->setBrightness(t.brightness);
        processor->getHistory()->setContrast(t.contrast);
        processor->getHistory()->setGamma(t.gamma);
        processor->setResultDirty();
        const P<korvo::gui::IRGBAImage> result = processor->getResultImage();
        EXPECT_NE(static_cast<korvo::gui::IImage*>(result.get()), workingPicture.get());
        // The output picture is made once and reused while the size stays.
        if (buffer) {
            EXPECT_EQ(result.get(), buffer);
        }
        buffer = result.get();
        // The expected table comes from the same functions the program offers, so this checks how
        // the table is applied to the pixels and not the values in it.
        const lvx::ToneTable table =
            lvx::buildToneTable(lvx::computeContrastFactors(t.brightness, t.contrast), t.gamma);
        // One point in each quarter of the 32x16 picture, so that several input colours pass
        // through the table. Alpha has to come out as it went in.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{5, 15}, std::pair{20, 12}}) {
            const SPixel in = historytest::pixelAt(*workingPicture, x, y);
            EXPECT_EQ(historytest::pixelAt(*result, x, y),
                      (SPixel{table[in.blue], table[in.green], table[in.red], in.alpha}))
                << x << "," << y;
        }
    }
    // Back at the neutral tune, the working image itself is handed out again instead of the
    // separate output picture.
    processor->getHistory()->setBrightness(0.0);
    processor->getHistory()->setContrast(0.0);
    processor->getHistory()->setGamma(1.0);
    processor->setResultDirty();
    EXPECT_EQ(static_cast<korvo::gui::IImage*>(processor->getResultImage().get()), workingPicture.get());
}

TEST(ImageProcessorAngle, mapsTheTotalAngleOfTheUntouchedPicture)
{
    // Whole turns keep their sign's meaning: 360 and 720 give 360, while 0, -360 and -720 give 0.
    // Others land between: 450 - 360 = 90, and -361 leaves -1, which becomes 359. INT32_MIN leaves
    // -128, hence 232; it has no positive counterpart in int32_t, so negating it first would
    // overflow.
    const struct {
        int32_t angle;
        int32_t expected;
    } cases[] = {{0, 0},     {90, 90},  {360, 360},  {361, 1},  {450, 90},        {720, 360},
                 {-90, 270}, {-360, 0}, {-361, 359}, {-720, 0}, {INT32_MIN, 232}, {INT32_MAX, 127}};
    for (const auto& c : cases)
        EXPECT_EQ(CImageProcessor::normalizedAngle(c.angle), c.expected) << c.angle;
}

TEST_F(ImageProcessor, turnsTheUntouchedPictureOncePerAngle)
{
    writePicture("original.png", 32, 16, FIF_PNG);
    const P<CImageProcessor> processor = open("original.png");
    // Makes the working image differ from the untouched picture, so handing out the wrong one
    // would be noticed.
    processor->invert();
    const P<korvo::gui::IImage> untouched = processor->getOriginalImage();
    EXPECT_EQ(untouched.get(), processor->getHistory()->getOriginalImage().get());
    EXPECT_EQ(spy->rotateImageCalls, 0);

    // The turn operations use the same tools; count only what the cache adds.
    processor->rotate(-90);
    const int32_t turnsBefore = spy->rotateImageCalls;
    const P<korvo::gui::IImage> left = processor->getOriginalImage();
    EXPECT_EQ(left->getSize(), (korvo::CSize{16, 32}));
    // Turned left: the top right corner comes to the top left.
    EXPECT_EQ(historytest::pixelAt(*left, 0, 0), quarterColours(31, 0, 32, 16));
    // Asked again at the same angle, the turned picture comes from the cache: same object, and one
    // turn in total since the count was taken.
    EXPECT_EQ(processor->getOriginalImage().get(), left.get());
    EXPECT_EQ(spy->rotateImageCalls, turnsBefore + 1);

    // -90 + 90 brings the total back to 0, where the history's own picture serves without a turn.
    processor->rotate(90);
    const int32_t turnsBack = spy->rotateImageCalls;
    EXPECT_EQ(processor->getOriginalImage().get(), untouched.get());
    EXPECT_EQ(spy->rotateImageCalls, turnsBack);
}

// Hands the processor fake tool modules that the fixture also holds, so a test can still look into
// them after the processor has used them. The factories capture the fixture, so they must not be
// called once it is gone.
class ImageProcessorTools : public ImageProcessorTest {
protected:
    lvx::SEditToolFactories factories()
    {
        lvx::SEditToolFactories made;
        made.createRedEyeModule = [this](lvx::IImagePanel&, korvo::gui::IWindow*, lvx::IRedEyeReactor*) {
            ++redEyeMade;
            return P<lvx::IEditToolModule>(redEye);
        };
        made.createEffectsModule = [this](lvx::IImagePanel&, lvx::IEffectsReactor*) {
            return P<lvx::IEditToolModule>(effects);
        };
        made.createColorTuneModule = [this](lvx::IImagePanel&, lvx::IAdvancedReactor*) {
            return P<lvx::IEditToolModule>(colorTune);
        };
        return made;
    }

    P<CFakeToolModule> redEye = korvo::adopt(new CFakeToolModule);
    P<CFakeToolModule> effects = korvo::adopt(new CFakeToolModule);
    P<CFakeToolModule> colorTune = korvo::adopt(new CFakeToolModule);
    // Counts factory calls, which tells a module made once and used again from one made at each
    // use.
    int32_t redEyeMade = 0;
};

TEST_F(ImageProcessorTools, runsEachToolInANestedHistory)
{
    writePicture("tools.png", 32, 16, FIF_PNG);
    const P<CImageProcessor> processor = open("tools.png", factories());
    const struct {
        const char* name;
        CFakeToolModule* module;
        void (CImageProcessor::*begin)(lvx::IImagePanel&);
        void (CImageProcessor::*end)();
    } tools[] = {
        {"red eye", redEye.get(), &CImageProcessor::beginRedEyeEdit, &CImageProcessor::endRedEyeEdit},
        {"effects", effects.get(), &CImageProcessor::beginEffectsEdit, &CImageProcessor::endEffectsEdit},
        {"colour tune", colorTune.get(), &CImageProcessor::beginColorTuneEdit, &CImageProcessor::endColorTuneEdit},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.name);
        // The panel is shared by the three rounds, so listeners noted for the tool before have to
        // go first.
        panel->listeners.clear();
        const P<lvx::CImageHistory>& history = processor->getHistory();
        const int32_t operations = history->getOperationCount();
        (processor.get()->*t.begin)(*panel);
        ASSERT_EQ(t.module->runs.size(), 1u);
        EXPECT_EQ(t.module->histories.at(0).get(), history.get());
        // Fatal on failure, since the next line reads the operation at the index that this run
        // should have added.
        ASSERT_EQ(history->getOperationCount(), operations + 1);
        EXPECT_EQ(history->getOperation(operations).get(),
                  static_cast<lvx::IOperation*>(t.module->runs.at(0).get()));
        EXPECT_EQ(panel->listeners, (std::vector<lvx::IEditListener*>{t.module}));
        // A run that kept nothing leaves no trace in the history.
        (processor.get()->*t.end)();
        EXPECT_EQ(history->getOperationCount(), operations);
        // Ending the tool hands the panel a null listener, which takes the module off again.
        EXPECT_EQ(panel->listeners, (std::vector<lvx::IEditListener*>{t.module, nullptr}));
    }
    EXPECT_EQ(redEyeMade, 1);
}

TEST_F(ImageProcessorTools, makesNoToolOfADisabledFeature)
{
    // Set before opening, so that the processor meets the feature disabled from the start.
    app->disabled = {0};
    writePicture("nored.png", 32, 16, FIF_PNG);
    const P<CImageProcessor> processor = open("nored.png", factories());
    EXPECT_EQ(redEyeMade, 0);
    // With no module behind it, the pair must leave panel and history alone instead of failing.
    processor->beginRedEyeEdit(*panel);
    processor->endRedEyeEdit();
    EXPECT_TRUE(panel->listeners.empty());
    EXPECT_EQ(processor->getHistory()->getOperationCount(), 0);
    EXPECT_TRUE(redEye->runs.empty());
    // The other tools keep working while one is disabled.
    processor->beginEffectsEdit(*panel);
    EXPECT_EQ(effects->runs.size(), 1u);
}

}
