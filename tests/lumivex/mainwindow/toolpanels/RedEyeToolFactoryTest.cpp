/*
 * Runs the red-eye tool as the program creates it, through the factory set in SEditToolFactories,
 * instead of constructing the module directly. The image processor opens a picture file, makes the
 * tool through that factory and sets it as the panel's edit listener; the recording panel keeps
 * each listener it was given, so the tests can read the order of installs and removals. The rest
 * is about lifetime: who clears the listener when a run ends normally, when the processor goes
 * away early, and when a finished module is destroyed late.
 */
#include "RedEyeModuleFixture.h"

#include "lumivex/mainwindow/picture/ImageProcessor.h"
#include "lumivex/mainwindow/toolpanels/RedEyeToolFactory.h"

#include <FreeImage.h>

namespace {

using namespace redeyemoduletest;
using lvx::CImageEditRedEyeModule;

class RedEyeToolFactory : public RedEyeModuleTest {};

TEST_F(RedEyeToolFactory, setsOnlyTheRedEyeFactory)
{
    lvx::SEditToolFactories factories;
    lvx::setRedEyeToolFactory(factories);
    // An assertion, since the factory is called further down.
    ASSERT_TRUE(factories.createRedEyeModule);
    EXPECT_FALSE(factories.createEffectsModule);
    EXPECT_FALSE(factories.createColorTuneModule);
    const P<lvx::IEditToolModule> made = factories.createRedEyeModule(*panel, frame.get(), reactor.get());
    EXPECT_NE(korvo::cast<CImageEditRedEyeModule>(made.get()), nullptr);
}

TEST_F(RedEyeToolFactory, theImageProcessorRunsTheToolOnThePictureItHolds)
{
    redeyetest::SFace face{};
    const P<korvo::gui::IRGBAImage> picture = facePicture({300, 260}, {40, 40, 200, 180}, 6, &face);
    const picturetest::Bitmap bitmap = picturetest::makeBitmap(
        300, 260, 24, [&](int32_t x, int32_t y) { return historytest::pixelAt(*picture, x, y); });
    // The processor reads its picture from a file, so the generated face is written out pixel by
    // pixel first; the panel gets the same picture from memory.
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap.get(), folder.file("eyes.png").c_str(), 0));
    panel->picture = picture;

    lvx::SEditToolFactories factories;
    lvx::setRedEyeToolFactory(factories);
    const P<lvx::CImageProcessor> processor =
        korvo::adopt(new lvx::CImageProcessor(*historytest::uriOfPath(folder.file("eyes.png")), *panel,
                                              reactor.get(), nullptr, nullptr, frame.get(), factories));
    processor->beginRedEyeEdit(*panel);
    ASSERT_EQ(panel->listeners.size(), 1u);
    // The panel knows the tool only as a listener, so the cast proves which module the processor
    // installed.
    auto* installed = dynamic_cast<CImageEditRedEyeModule*>(panel->listeners.front());
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->getState(), CImageEditRedEyeModule::stateRectangle);
    // The fixture's own module leaves the buttons to the processor's.
    module = P<CImageEditRedEyeModule>(installed);

    // The frame is drawn round the whole face, so both eyes lie inside it.
    drag({30, 30}, {250, 230});
    EXPECT_EQ(installed->getFoundCount(), 2);
    // The left pupil was painted with the red of redeyetest::pupil; a lower value there shows that
    // the working picture itself was corrected.
    EXPECT_LT(historytest::pixelAt(*current(), face.leftEye.x, face.leftEye.y).red, redeyetest::pupil.red);
    pressButton("redEyeFinishButton");
    EXPECT_EQ(reactor->calls.back(), "onToolFinished 1");
    // Finishing only reports to the recording reactor here, so the test ends the run itself, after
    // the report. Ending it takes the tool off the panel and leaves an undoable change in the
    // history.
    processor->endRedEyeEdit();
    EXPECT_EQ(panel->listeners.back(), nullptr);
    EXPECT_TRUE(processor->getHistory()->canUndo());
    EXPECT_TRUE(processor->getHistory()->isModified());
    EXPECT_EQ(backupFiles().size(), 4u);
}

// The panel holds its edit listener without a reference: a processor
// dropped while the tool ran left it pointing at the freed module.
TEST_F(RedEyeToolFactory, aProcessorDroppedDuringARunLeavesThePanelWithoutTheTool)
{
    const P<korvo::gui::IRGBAImage> picture = redeyetest::pictureOf(60, 40);
    const picturetest::Bitmap bitmap = picturetest::makeBitmap(
        60, 40, 24, [&](int32_t x, int32_t y) { return historytest::pixelAt(*picture, x, y); });
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap.get(), folder.file("plain.png").c_str(), 0));
    lvx::SEditToolFactories factories;
    lvx::setRedEyeToolFactory(factories);
    P<lvx::CImageProcessor> processor =
        korvo::adopt(new lvx::CImageProcessor(*historytest::uriOfPath(folder.file("plain.png")), *panel,
                                              reactor.get(), nullptr, nullptr, frame.get(), factories));
    processor->beginRedEyeEdit(*panel);
    ASSERT_EQ(panel->listeners.size(), 1u);
    ASSERT_NE(panel->listeners.back(), nullptr);

    // Drops the test's reference to the processor with no endRedEyeEdit before it, so the clean-up
    // has to come from destruction.
    processor = nullptr;
    // Exactly one more call has reached the panel, and it set no listener.
    ASSERT_EQ(panel->listeners.size(), 2u);
    EXPECT_EQ(panel->listeners.back(), nullptr);
}

TEST_F(RedEyeToolFactory, aToolThatEndedLeavesThePanelToItsNextUser)
{
    start(redeyetest::pictureOf(60, 40));
    panel->setEditListener(module.get());
    pressButton("redEyeFinishButton");
    // Forgets the calls made so far, so that what the list holds at the end can only come from
    // destroying the module.
    panel->listeners.clear();
    // A finished module must not touch the panel any more: clearing the listener now would remove
    // whichever tool was installed after it.
    module = nullptr;
    EXPECT_TRUE(panel->listeners.empty());
}

}
