/*
 * Drives the sepia, inverse and grey scale buttons of the effects tool and checks the working
 * picture, the recorded history and the reports to the reactor. Each press inside a run applies an
 * operation to the working picture and stores it as an entry of that run, which itself is one
 * operation of the picture's history. Undo therefore works at two levels: the tool's button takes
 * back single effects, while the history's own undo takes back a finished run as a whole. Tests
 * begin the run on the processor before pressing anything, because without a run the effect
 * buttons do nothing.
 */
#include "lumivex/mainwindow/toolpanels/ImageEditEffectsModule.h"

#include "ToolPanelFixture.h"

#include "lumivex/history/operations/OperationFactories.h"

namespace {

using korvo::P;
using lvx::CImageEditEffectsModule;
using lvx::CImageProcessor;
using processortest::quarterColours;
using tooltest::SPixel;
using tooltest::ToolPanelTest;

// Shared by the layouts built with one wrong control and by the test that presses everything after
// the module has gone. A button added to the tool belongs here too, or neither test covers it.
const char* const allButtons[] = {"effectsSepiaButton", "effectsInverseButton", "effectsGreyScaleButton",
                                  "effectsUndoButton",  "effectsFinishButton",  "effectsCancelButton"};

class ImageEditEffectsModule : public ToolPanelTest {
protected:
    P<CImageEditEffectsModule> makeModule()
    {
        return korvo::adopt(new CImageEditEffectsModule(reactor.get(), *toolPanel));
    }

    P<CImageProcessor> openWithTool(const std::string& name)
    {
        return openWithTools(name, &CImageProcessor::endEffectsEdit);
    }

    bool undoEnabled() { return control<korvo::gui::IButton>("effectsUndoButton").isEnabled(); }

    // The pixels of the working picture with the operation applied.
    std::vector<SPixel> withEffect(P<lvx::IOperation> effect)
    {
        // Works from the picture as it is now, so the expected pixels must be taken before the
        // button is pressed; afterwards the effect would be applied twice.
        return historytest::pixelsOf(*effect->apply(*historytest::ScopedWorkingPicture::current()));
    }
};

TEST_F(ImageEditEffectsModule, findsItsButtonsInEveryShippedSkin)
{
    for (const char* skin : {"Daylight", "Nightfall"}) {
        SCOPED_TRACE(skin);
        builder->clear();
        buildTools(skin);
        const P<CImageEditEffectsModule> module = makeModule();
        EXPECT_FALSE(undoEnabled());
        press("effectsFinishButton");
        press("effectsCancelButton");
        // Without a run, cancel has nothing to restore and reports only that it finished. Within a
        // run it reports a change first.
        EXPECT_EQ(reactor->calls, (std::vector<std::string>{"finished 1", "finished 0"}));
        reactor->calls.clear();
    }
}

TEST_F(ImageEditEffectsModule, refusesAPanelWithoutOneOfItsButtons)
{
    for (const char* missing : allButtons) {
        SCOPED_TRACE(missing);
        std::string layout = R"(<layouts><frame id="toolPanels" layout="growvert">)";
        // The comparison below is between pointers, not text. It works because both loops walk the
        // same array; a copy of the name would never match.
        for (const char* id : allButtons) {
            // The missing one is there as a slider.
            layout += id == missing ? std::string("<sliderbar id=\"") + id + "\" maxpos=\"1\"/>"
                                    : std::string("<button id=\"") + id + "\"/>";
        }
        layout += "</frame></layouts>";
        builder->clear();
        buildTools("Daylight", layout);
        EXPECT_THROW(makeModule(), korvo::CCastError);
    }
    // The buttons are looked up in the reactor's window, so a missing window has to be refused as
    // well.
    reactor->toolWindow = nullptr;
    EXPECT_THROW(makeModule(), korvo::CCastError);
}

TEST_F(ImageEditEffectsModule, eachButtonAppliesItsEffectAsOneEntryOfTheRun)
{
    buildTools();
    writePicture("effects.png", 16, 8, FIF_PNG);
    const P<CImageProcessor> processor = openWithTool("effects.png");
    const struct {
        const char* button;
        P<lvx::IOperation> (*create)();
        const char* type;
    } effects[] = {
        {"effectsSepiaButton", lvx::createSepiaOperation, "sepia"},
        {"effectsInverseButton", lvx::createInverseOperation, "Inverse"},
        {"effectsGreyScaleButton", lvx::createGreyScaleOperation, "GreyScale"},
    };
    for (const auto& effect : effects) {
        SCOPED_TRACE(effect.button);
        reactor->calls.clear();
        processor->beginEffectsEdit(*panel);
        EXPECT_FALSE(undoEnabled()) << "nothing to undo when the tool starts";
        // Fetching the result brings it up to date, so the dirty state seen after the press is
        // caused by the press.
        processor->getResultImage();
        // The effects pile up over the rounds: the second one starts from a sepia picture. The
        // expected pixels are therefore taken from the working picture and not from the file.
        const std::vector<SPixel> expected = withEffect(effect.create());
        press(effect.button);
        EXPECT_EQ(workingPixels(), expected);
        EXPECT_NE(workingPixels(), historytest::pixelsOf(*processor->getOriginalImage()));
        EXPECT_EQ(reactor->calls, (std::vector<std::string>{"changed"}));
        EXPECT_TRUE(processor->isResultDirty());
        EXPECT_EQ(historytest::pixelsOf(*processor->getResultImage()), expected);
        EXPECT_TRUE(undoEnabled());

        const P<lvx::CImageHistory>& history = processor->getHistory();
        // The open run is already the last operation of the history before finish is pressed.
        // Below it lie two more levels: an entry for the press, and in that entry the single
        // effect operation.
        const auto* run =
            korvo::cast<lvx::COperationHistory>(history->getOperation(history->getOperationCount() - 1).get());
        ASSERT_TRUE(run);
        ASSERT_EQ(run->getOperationCount(), 1);
        const auto* entry = korvo::cast<lvx::COperationHistory>(run->getOperation(0).get());
        ASSERT_TRUE(entry);
        ASSERT_EQ(entry->getOperationCount(), 1);
        const P<lvx::IOperation> recorded = entry->getOperation(0);
        const P<lvx::IOperation> sameKind = effect.create();
        // Compares the dynamic types, since both pointers have the same static type and would
        // otherwise look alike.
        EXPECT_EQ(typeid(*recorded.get()), typeid(*sameKind.get()));
        press("effectsFinishButton");
        EXPECT_EQ(panel->listeners.back(), nullptr) << "the run ended";
    }
    // One operation for each of the three finished runs.
    EXPECT_EQ(processor->getHistory()->getOperationCount(), 3);
}

TEST_F(ImageEditEffectsModule, undoTakesTheEffectsBackOneByOne)
{
    buildTools();
    writePicture("undo.png", 16, 8, FIF_PNG);
    const P<CImageProcessor> processor = openWithTool("undo.png");
    processor->beginEffectsEdit(*panel);
    const std::vector<SPixel> untouched = workingPixels();
    press("effectsSepiaButton");
    const std::vector<SPixel> sepia = workingPixels();
    press("effectsGreyScaleButton");
    ASSERT_NE(workingPixels(), sepia);
    // Drops the two reports of the effects, so that the list checked at the end holds just those
    // of the two undo presses.
    reactor->calls.clear();

    processor->getResultImage();
    press("effectsUndoButton");
    EXPECT_EQ(workingPixels(), sepia);
    // The sepia entry is still applied, so undo stays available until the second press.
    EXPECT_TRUE(undoEnabled());
    EXPECT_TRUE(processor->isResultDirty());
    press("effectsUndoButton");
    EXPECT_EQ(workingPixels(), untouched);
    EXPECT_FALSE(undoEnabled());
    EXPECT_EQ(reactor->calls, (std::vector<std::string>{"changed", "changed"}));
}

TEST_F(ImageEditEffectsModule, anEffectAfterAnUndoDropsTheUndoneOne)
{
    buildTools();
    writePicture("redo.png", 16, 8, FIF_PNG);
    const P<CImageProcessor> processor = openWithTool("redo.png");
    processor->beginEffectsEdit(*panel);
    press("effectsSepiaButton");
    press("effectsInverseButton");
    // The run now holds sepia as applied and inverse as undone, which could still be redone.
    press("effectsUndoButton");
    const std::vector<SPixel> expected = withEffect(lvx::createGreyScaleOperation());
    press("effectsGreyScaleButton");
    EXPECT_EQ(workingPixels(), expected);
    const P<lvx::CImageHistory>& history = processor->getHistory();
    auto* run = korvo::cast<lvx::COperationHistory>(history->getOperation(0).get());
    ASSERT_TRUE(run);
    // Sepia and grey scale. Had the undone inverse been kept, there would be three entries.
    EXPECT_EQ(run->getOperationCount(), 2);
    EXPECT_FALSE(run->canRedo());
}

TEST_F(ImageEditEffectsModule, cancelRestoresThePictureAndTheHistoryOfTheStart)
{
    buildTools();
    writePicture("cancel.png", 16, 8, FIF_PNG);
    const P<CImageProcessor> processor = openWithTool("cancel.png");
    // An edit made before the tool starts. Cancel must go back to this inverted picture and not to
    // the one in the file.
    processor->invert();
    const int32_t operations = processor->getHistory()->getOperationCount();
    const std::vector<SPixel> atStart = workingPixels();
    processor->beginEffectsEdit(*panel);
    press("effectsSepiaButton");
    press("effectsGreyScaleButton");
    press("effectsInverseButton");
    reactor->calls.clear();
    processor->getResultImage();

    press("effectsCancelButton");
    EXPECT_EQ(reactor->calls, (std::vector<std::string>{"changed", "finished 0"}));
    EXPECT_EQ(workingPixels(), atStart);
    EXPECT_EQ(historytest::pixelsOf(*processor->getResultImage()), atStart);
    EXPECT_EQ(panel->listeners.back(), nullptr) << "the run ended";
    const P<lvx::CImageHistory>& history = processor->getHistory();
    EXPECT_EQ(history->getOperationCount(), operations);
    // An index equal to the count means that every remaining operation is applied and the
    // cancelled run left nothing to redo.
    EXPECT_EQ(history->getCurrentIndex(), operations);
    // The history's own undo still takes back the edit before the tool.
    history->undo();
    EXPECT_EQ(workingPixels(), historytest::pixelsOf(*processor->getOriginalImage()));
}

TEST_F(ImageEditEffectsModule, finishedEffectsAreSavedAndComeBackWithThePicture)
{
    buildTools();
    writePicture("keep.png", 16, 8, FIF_PNG);
    std::vector<SPixel> shown;
    {
        const P<CImageProcessor> processor = openWithTool("keep.png");
        processor->beginEffectsEdit(*panel);
        press("effectsSepiaButton");
        press("effectsInverseButton");
        press("effectsFinishButton");
        EXPECT_TRUE(processor->getHistory()->isModified());
        // Two effects were pressed, but the history counts the run as one operation.
        EXPECT_EQ(processor->getHistory()->getOperationCount(), 1);
        shown = historytest::pixelsOf(*processor->getResultImage());
        processor->saveChanges();
        letGo();
    }
    int32_t format = -1;
    // Reads the saved file directly, without its history, to show that the effects are in the
    // stored pixels themselves.
    EXPECT_EQ(historytest::pixelsOf(*lvx::CFreeImageTools::create()->loadImage(*uri("keep.png"), &format)), shown);

    const P<CImageProcessor> reopened = open("keep.png");
    const P<lvx::CImageHistory>& history = reopened->getHistory();
    EXPECT_FALSE(history->isModified());
    ASSERT_EQ(history->getOperationCount(), 1);
    const auto* run = korvo::cast<lvx::COperationHistory>(history->getOperation(0).get());
    ASSERT_TRUE(run);
    // The two entries survive inside the run, although the history above it can only undo them
    // together.
    EXPECT_EQ(run->getOperationCount(), 2);
    EXPECT_EQ(workingPixels(), shown);
    // Undo in the reopened picture takes both effects back at once.
    history->undo();
    EXPECT_EQ(workingPixels(), historytest::pixelsOf(*reopened->getOriginalImage()));
}

TEST_F(ImageEditEffectsModule, buttonsOutsideARunChangeNothing)
{
    buildTools();
    // The module is alive and its buttons are connected, but no run was begun, so there is no
    // history to record an effect in.
    const P<CImageEditEffectsModule> module = makeModule();
    const std::vector<SPixel> before = workingPixels();
    for (const char* button :
         {"effectsSepiaButton", "effectsInverseButton", "effectsGreyScaleButton", "effectsUndoButton"})
        press(button);
    EXPECT_EQ(workingPixels(), before);
    EXPECT_TRUE(reactor->calls.empty());
    EXPECT_FALSE(undoEnabled());
}

TEST_F(ImageEditEffectsModule, leavesThePaintingAndTheMouseToThePictureView)
{
    buildTools();
    const P<CImageEditEffectsModule> module = makeModule();
    module->paint(nullptr, nullptr);
    module->mouseButton(nullptr);
    module->mouseMoved(nullptr);
    // The list is compared as a whole, so an extra call to the tool panel would fail the test just
    // as a missing one would.
    EXPECT_EQ(toolPanel->calls,
              (std::vector<std::string>{"paintImage", "captureMouse", "repaint", "mouseMoveHook"}));
}

TEST_F(ImageEditEffectsModule, goesWithoutLeavingCallbacksOrAListenerBehind)
{
    buildTools();
    // Nothing holds the returned pointer, so the module is already destroyed when the buttons are
    // pressed below.
    makeModule();
    EXPECT_EQ(toolPanel->listeners, (std::vector<lvx::IEditListener*>{nullptr}));
    for (const char* button : allButtons)
        press(button);
    EXPECT_TRUE(reactor->calls.empty());
}

}
