/*
 * Drives the colour tool's brightness, contrast and gamma sliders through built panel layouts and
 * checks what reaches the picture. Beginning a run on the processor loads the values of the
 * picture's history into the sliders; from then on a slider change writes all three positions
 * back, marks the result for rendering and is reported to a recording reactor. Some tests build a
 * module alone to see how it behaves without a run, while others open a picture and work through
 * the processor. The order matters there: open, begin the run, move or press, then compare,
 * because a slider moved without a run leaves every picture value alone.
 */
#include "lumivex/mainwindow/toolpanels/ImageEditAdvancedModule.h"

#include "ToolPanelFixture.h"

#include "lumivex/mainwindow/picture/ToneTable.h"

namespace {

using korvo::P;
using lvx::CImageEditAdvancedModule;
using lvx::CImageProcessor;
using processortest::quarterColours;
using tooltest::SPixel;
using tooltest::ToolPanelTest;

class ImageEditAdvancedModule : public ToolPanelTest {
protected:
    // The caller owns the module through the returned pointer. A test that drives the controls has
    // to hold on to it, since dropping the pointer destroys the module.
    P<CImageEditAdvancedModule> makeModule()
    {
        return korvo::adopt(new CImageEditAdvancedModule(reactor.get(), *toolPanel));
    }

    // The member pointer names the processor method that ends a run of this tool. After the finish
    // button is pressed the tests find the run ended without calling that method themselves.
    P<CImageProcessor> openWithTool(const std::string& name)
    {
        return openWithTools(name, &CImageProcessor::endColorTuneEdit);
    }

    std::vector<double> sliders()
    {
        return {sliderPosition("brightnessSlider"), sliderPosition("contrastSlider"), sliderPosition("gammaSlider")};
    }

    // Uses the same order as sliders(), so both lists can be compared with expected values index
    // by index.
    static std::vector<double> valuesOf(const lvx::CImageModificationInfo& info)
    {
        return {info.brightness, info.contrast, info.gamma};
    }
};

TEST_F(ImageEditAdvancedModule, findsItsControlsInEveryShippedSkin)
{
    writePicture("skins.png", 16, 8, FIF_PNG);
    const P<CImageProcessor> processor = open("skins.png");
    const P<lvx::CImageHistory>& history = processor->getHistory();
    for (const char* skin : {"Daylight", "Nightfall"}) {
        SCOPED_TRACE(skin);
        // Each round starts from an empty builder, so a control found for the second skin cannot
        // be one left over from the first.
        builder->clear();
        buildTools(skin);
        const P<CImageEditAdvancedModule> module = makeModule();
        // Brightness -1 to 1 is spread over the slider's 0 to 1, so 0.5 must be shown at (0.5 + 1)
        // / 2 = 0.75.
        history->brightness = 0.5;
        module->setModificationInfo(history, nullptr);
        EXPECT_DOUBLE_EQ(sliderPosition("brightnessSlider"), 0.75);
        press("colorTuneResetButton");
        EXPECT_EQ(history->brightness, 0.0);
        press("advancedFinishButton");
        // Loading the values reported nothing: the first entry comes from the reset and the second
        // from the finish button.
        EXPECT_EQ(reactor->calls, (std::vector<std::string>{"changed", "finished 1"}));
        // The reactor is shared by both rounds, so calls of the first skin would otherwise be
        // counted again for the second.
        reactor->calls.clear();
    }
}

TEST_F(ImageEditAdvancedModule, refusesAPanelWithoutOneOfItsControls)
{
    // Each layout spoils one control, either by leaving it out or by giving its id to a control of
    // another kind. Both must end in the same cast error while the module is being constructed.
    const struct {
        const char* name;
        const char* layout;
    } cases[] = {
        {"missing gamma slider", R"(<layouts><frame id="toolPanels" layout="growvert">
            <button id="advancedFinishButton"/><button id="colorTuneResetButton"/>
            <sliderbar id="brightnessSlider" maxpos="1"/><sliderbar id="contrastSlider" maxpos="1"/>
          </frame></layouts>)"},
        {"gamma slider of another kind", R"(<layouts><frame id="toolPanels" layout="growvert">
            <button id="advancedFinishButton"/><button id="colorTuneResetButton"/>
            <sliderbar id="brightnessSlider" maxpos="1"/><sliderbar id="contrastSlider" maxpos="1"/>
            <button id="gammaSlider"/>
          </frame></layouts>)"},
        {"reset button of another kind", R"(<layouts><frame id="toolPanels" layout="growvert">
            <button id="advancedFinishButton"/><sliderbar id="colorTuneResetButton" maxpos="1"/>
            <sliderbar id="brightnessSlider" maxpos="1"/><sliderbar id="contrastSlider" maxpos="1"/>
            <sliderbar id="gammaSlider" maxpos="1"/>
          </frame></layouts>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        builder->clear();
        buildTools("Daylight", c.layout);
        EXPECT_THROW(makeModule(), korvo::CCastError);
    }
    // The module gets its window from the reactor, so having no window at all must fail in the
    // same way as a missing control.
    reactor->toolWindow = nullptr;
    EXPECT_THROW(makeModule(), korvo::CCastError);
}

TEST_F(ImageEditAdvancedModule, showsThePicturesValuesWhenARunBegins)
{
    buildTools();
    writePicture("values.png", 16, 8, FIF_PNG);
    const P<CImageProcessor> processor = openWithTool("values.png");
    // Brightness and contrast are shown at (value + 1) / 2, so -0.5 gives 0.25. The gamma figures
    // fit gamma ^ 0.631 / 2: 1.0 gives 0.5, and 2.0 gives 1.5486 / 2 = 0.7743. In the last case
    // brightness -2.5 would land at -0.75 and contrast 4.0 at 2.5, so they are shown at the ends 0
    // and 1.
    const struct {
        const char* name;
        double brightness;
        double contrast;
        double gamma;
        std::vector<double> positions;
    } cases[] = {
        {"neutral", 0.0, 0.0, 1.0, {0.5, 0.5, 0.5}},
        {"between", 0.5, -0.5, 2.0, {0.75, 0.25, 0.7743190278532205}},
        {"left ends", -1.0, -1.0, 0.0, {0.0, 0.0, 0.0}},
        {"beyond the ends", -2.5, 4.0, 0.0, {0.0, 1.0, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const P<lvx::CImageHistory>& history = processor->getHistory();
        history->brightness = c.brightness;
        history->contrast = c.contrast;
        history->gamma = c.gamma;
        // Beginning the run is the step that loads the sliders, so the values have to be in the
        // history before it.
        processor->beginColorTuneEdit(*panel);
        const std::vector<double> shown = sliders();
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i], c.positions[i], 1e-12) << i;
        // Values beyond a slider's range are shown clamped but stay.
        EXPECT_EQ(valuesOf(*history), (std::vector<double>{c.brightness, c.contrast, c.gamma}));
        processor->endColorTuneEdit();
    }
    // Loading must not pass for a slider moved by the user. If it did, the clamped positions would
    // be written back and a contrast of 4.0 would become 1.0.
    EXPECT_TRUE(reactor->calls.empty());
}

TEST_F(ImageEditAdvancedModule, movingOneSliderSetsAllThreeValuesAndRendersThePicture)
{
    buildTools();
    writePicture("tune.png", 16, 8, FIF_PNG);
    const P<CImageProcessor> processor = openWithTool("tune.png");
    const P<lvx::CImageHistory>& history = processor->getHistory();
    history->brightness = 0.3;
    history->gamma = 2.0;
    processor->beginColorTuneEdit(*panel);
    const std::vector<SPixel> before = historytest::pixelsOf(*processor->getResultImage());
    // The brightness and gamma sliders are moved without their callbacks:
    // the contrast slider's change reads them too.
    control<korvo::gui::ISliderBar>("brightnessSlider").setSliderPosition(0.25);
    control<korvo::gui::ISliderBar>("gammaSlider").setSliderPosition(0.5);
    // Position 0.25 gives brightness 2 * 0.25 - 1 = -0.5, 0.75 gives contrast 0.5, and the middle
    // gives gamma 1.0. The earlier 0.3 and 2.0 are overwritten although only the contrast slider
    // reported a change.
    moveSlider("contrastSlider", 0.75);
    EXPECT_EQ(valuesOf(*history), (std::vector<double>{-0.5, 0.5, 1.0}));
    EXPECT_EQ(reactor->calls, (std::vector<std::string>{"changed"}));
    // Asked before the result image is fetched, because fetching it renders the picture and brings
    // it up to date.
    EXPECT_TRUE(processor->isResultDirty());
    const P<korvo::gui::IRGBAImage> result = processor->getResultImage();
    EXPECT_NE(historytest::pixelsOf(*result), before);
    // Darker and harder than the untouched picture: the tone table of the
    // new values.
    const lvx::ToneTable table = lvx::buildToneTable(lvx::computeContrastFactors(-0.5, 0.5), 1.0);
    // The tone table is looked up for each colour channel by itself, so one known source pixel is
    // enough to work out the expected blue, green and red.
    const SPixel untouched = quarterColours(0, 0, 16, 8);
    EXPECT_EQ(historytest::pixelAt(*result, 0, 0),
              (SPixel{table[untouched.blue], table[untouched.green], table[untouched.red], 255}));
}

TEST_F(ImageEditAdvancedModule, slidersChangeNoValuesOutsideARunButTellTheReactor)
{
    buildTools();
    const P<CImageEditAdvancedModule> module = makeModule();
    // No run has begun, so there is no info to write to, yet the move is still reported.
    moveSlider("gammaSlider", 1.0);
    EXPECT_EQ(reactor->calls, (std::vector<std::string>{"changed"}));
    // Reset, unlike a slider move, does nothing at all without an info: no second report arrives
    // and the gamma slider stays at its right end.
    press("colorTuneResetButton");
    EXPECT_EQ(reactor->calls, (std::vector<std::string>{"changed"}));
    EXPECT_DOUBLE_EQ(sliderPosition("gammaSlider"), 1.0);
    EXPECT_FALSE(module->getModificationInfo());
}

TEST_F(ImageEditAdvancedModule, resetMakesTheValuesNeutralAndRedrawsEvenWhenTheyAre)
{
    buildTools();
    writePicture("reset.png", 16, 8, FIF_PNG);
    const P<CImageProcessor> processor = openWithTool("reset.png");
    const P<lvx::CImageHistory>& history = processor->getHistory();
    const struct {
        const char* name;
        std::vector<double> values;
    } cases[] = {
        {"tuned", {0.4, -0.3, 2.5}},
        {"already neutral", {0.0, 0.0, 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reactor->calls.clear();
        history->brightness = c.values[0];
        history->contrast = c.values[1];
        history->gamma = c.values[2];
        processor->beginColorTuneEdit(*panel);
        // Renders the picture so that it is no longer dirty; the dirty state checked below can
        // then only come from the reset.
        processor->getResultImage();
        press("colorTuneResetButton");
        EXPECT_EQ(valuesOf(*history), (std::vector<double>{0.0, 0.0, 1.0}));
        EXPECT_EQ(sliders(), (std::vector<double>{0.5, 0.5, 0.5}));
        // One report stands for the whole reset, even in the first case where three sliders move
        // back to the middle.
        EXPECT_EQ(reactor->calls, (std::vector<std::string>{"changed"}));
        EXPECT_TRUE(processor->isResultDirty());
        processor->endColorTuneEdit();
    }
    // Neutral values count as no colour tuning, even after two runs.
    EXPECT_FALSE(processor->hasColorTune());
}

TEST_F(ImageEditAdvancedModule, finishKeepsTheValuesAndTheyAreSavedWithThePicture)
{
    buildTools();
    writePicture("keep.png", 16, 8, FIF_PNG);
    std::vector<SPixel> shown;
    {
        const P<CImageProcessor> processor = openWithTool("keep.png");
        processor->beginColorTuneEdit(*panel);
        // 0.6 stands for brightness 2 * 0.6 - 1 = 0.2, and 0.75 below for a gamma of about 1.9014,
        // the figures looked for after reopening.
        moveSlider("brightnessSlider", 0.6);
        moveSlider("gammaSlider", 0.75);
        press("advancedFinishButton");
        EXPECT_EQ(reactor->calls, (std::vector<std::string>{"changed", "changed", "finished 1"}));
        EXPECT_EQ(panel->listeners.back(), nullptr) << "the run ended";
        EXPECT_EQ(processor->getHistory()->getOperationCount(), 0) << "a colour run records no operation";
        // With no operation recorded, the changed values alone have to mark the history as
        // modified.
        EXPECT_TRUE(processor->getHistory()->isModified());
        shown = historytest::pixelsOf(*processor->getResultImage());
        processor->saveChanges();
        letGo();
    }
    const P<CImageProcessor> reopened = open("keep.png");
    // The history file keeps the values to six digits.
    EXPECT_NEAR(reopened->getHistory()->brightness, 0.2, 1e-5);
    EXPECT_NEAR(reopened->getHistory()->gamma, 1.9013714634764025, 1e-5);
    EXPECT_FALSE(reopened->getHistory()->isModified());
    // The reloaded values are rounded, but the rendered pixels must still come out exactly equal.
    EXPECT_EQ(historytest::pixelsOf(*reopened->getResultImage()), shown);
}

TEST_F(ImageEditAdvancedModule, leavesThePaintingAndTheMouseToThePictureView)
{
    buildTools();
    const P<CImageEditAdvancedModule> module = makeModule();
    module->paint(nullptr, nullptr);
    module->mouseButton(nullptr);
    module->mouseMoved(nullptr);
    EXPECT_EQ(toolPanel->calls,
              (std::vector<std::string>{"paintImage", "captureMouse", "repaint", "mouseMoveHook"}));
}

TEST_F(ImageEditAdvancedModule, goesWithoutLeavingCallbacksOrAListenerBehind)
{
    buildTools();
    // The returned pointer is a temporary, so the module is built and destroyed within this
    // statement. The single null listener recorded afterwards comes from that short life.
    makeModule();
    EXPECT_EQ(toolPanel->listeners, (std::vector<lvx::IEditListener*>{nullptr}));
    // The controls outlive the module. A callback still attached to one of them would now run on a
    // destroyed object.
    moveSlider("contrastSlider", 0.2);
    press("colorTuneResetButton");
    press("advancedFinishButton");
    EXPECT_TRUE(reactor->calls.empty());
}

}
