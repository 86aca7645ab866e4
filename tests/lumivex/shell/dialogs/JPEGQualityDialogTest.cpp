/*
 * Checks the JPEG quality dialog: how a fraction from 0 to 1 becomes a percentage text, how the
 * slider updates it, and when OK asks for confirmation. Tests build the dialog over the fixture's
 * layout with makeDialog and queue button presses on the recording modal core, which plays them
 * once the modal loop starts. Message box answers come from a scripted list in the fixture, which
 * also records the boxes shown. Presses and answers must therefore be queued before the dialog
 * runs.
 */
#include "lumivex/shell/dialogs/JPEGQualityDialog.h"

#include "lumivex/support/DialogTestSupport.h"

#include "korvo/Errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using korvo::P;
using testsupport::utf8;

constexpr const char* qualityLayout = R"(<root>
  <modalframe id="jpegQualityDialog" text="JPEG Quality" layout="growvert">
    <sliderbar id="qualitySlider" maxpos="1" stepsize="0.01"/>
    <textfield id="qualityText"/>
    <button id="okButton" text="OK"/>
    <button id="cancelButton" text="Cancel"/>
  </modalframe>
</root>)";

const std::string warningText = "You have selected a quality that is less than \"good\". This can cause noticable "
                                "quality degradation of JPEG pictures.\n\nAre you sure you want to select this "
                                "quality?";

class JPEGQualityDialog : public shelltest::AppDialogFixture {
protected:
    JPEGQualityDialog() { loadLayout("quality.xml", qualityLayout); }

    P<lvx::CJPEGQualityDialog> makeDialog(double quality)
    {
        return korvo::adopt(new lvx::CJPEGQualityDialog(frame.get(), quality));
    }

    static std::string qualityText(const lvx::CJPEGQualityDialog& dialog)
    {
        return utf8(dialog.getFrame()->findChildByID(korvo::String::fromLatin1("qualityText"), true)->getText());
    }

    // Runs the dialog; the user presses the buttons in order.
    static int32_t runPressing(lvx::CJPEGQualityDialog& dialog, const std::vector<const char*>& buttons)
    {
        testsupport::CRecordingModalFrameCore* core = modalCoreOf(dialog.getFrame());
        // ASSERT_NE works only in functions that return void, so the failure is recorded here and
        // -2 returned, which can't be mistaken for the 1 of a confirmed dialog.
        EXPECT_NE(core, nullptr);
        if (!core)
            return -2;
        // The button pointer is copied, because the loop variable is gone when the script runs.
        // The dialog can be captured by reference, since runModal plays the script before this
        // function returns.
        for (const char* button : buttons)
            core->script.push_back([&dialog, button] { press(*dialog.getFrame(), button); });
        return dialog.getFrame()->runModal();
    }
};

// 0.29 and 0.57 showed 28 and 56: the fraction times 100 lands just below
// the whole number.
TEST_F(JPEGQualityDialog, showsTheQualityAsAWholePercentage)
{
    // 0.905 and 0.999 rule out rounding to the nearest percent, while 0.29 rules out plain
    // truncation: 0.29 * 100 is 28.999999999999996 as a double and must still show 29. The stored
    // quality has to stay the exact fraction, whatever the text shows.
    const struct {
        double quality;
        const char* shown;
    } cases[] = {
        {0.905, "90"}, {0.999, "99"}, {0.7, "70"}, {0.29, "29"}, {0.57, "57"}, {1.0, "100"}, {0.0, "0"},
    };
    for (const auto& each : cases) {
        const P<lvx::CJPEGQualityDialog> dialog = makeDialog(each.quality);
        EXPECT_EQ(qualityText(*dialog), each.shown) << each.quality;
        EXPECT_DOUBLE_EQ(dialog->getQuality(), each.quality);
    }
}

TEST_F(JPEGQualityDialog, movingTheSliderRewritesAndRedrawsTheText)
{
    const P<lvx::CJPEGQualityDialog> dialog = makeDialog(0.9);
    korvo::gui::ISliderBar* slider = dialog->getSlider();
    // Drops the entries logged while the dialog was built, so that the redraw found below comes
    // from the slider alone.
    log().take();
    slider->setSliderPosition(0.555);
    // Runs the slider's listeners by hand, as a move by the user would. One round of callbacks
    // must give exactly one redraw.
    korvo::callCallbacks(slider->getCallbacks(), slider);
    EXPECT_EQ(qualityText(*dialog), "55");
    const std::vector<std::string> redraws = log().take("qualityText redraw");
    EXPECT_EQ(redraws, std::vector<std::string>{"qualityText redraw all true"});
}

TEST_F(JPEGQualityDialog, okAtSeventyPercentOrMoreEndsWithoutAQuestion)
{
    // 0.7 is the limit itself and must pass without a question; 0.69 in the next test is just
    // below it.
    for (const double quality : {0.7, 0.95}) {
        const P<lvx::CJPEGQualityDialog> dialog = makeDialog(quality);
        EXPECT_EQ(runPressing(*dialog, {"okButton"}), 1) << quality;
    }
    EXPECT_TRUE(messageBoxes->shown.empty());
}

TEST_F(JPEGQualityDialog, okBelowSeventyPercentAsksAndOnlyYesEndsTheDialog)
{
    const P<lvx::CJPEGQualityDialog> dialog = makeDialog(0.69);
    // One answer for each of the two OK presses. Neither may end the dialog, so the modal loop
    // runs out of script and says so in its result.
    messageBoxes->answers = {korvo::gui::messageBoxAnswerNo, korvo::gui::messageBoxAnswerCancel};
    EXPECT_EQ(runPressing(*dialog, {"okButton", "okButton"}), testsupport::CRecordingModalFrameCore::loopRanDry);
    EXPECT_DOUBLE_EQ(dialog->getQuality(), 0.69);
    EXPECT_EQ(qualityText(*dialog), "69");

    messageBoxes->answers = {korvo::gui::messageBoxAnswerYes};
    EXPECT_EQ(runPressing(*dialog, {"okButton"}), 1);

    // Two refused presses and one accepted press make three boxes, and the loop checks that each
    // asked the same question.
    ASSERT_EQ(messageBoxes->shown.size(), 3u);
    for (const shelltest::CScriptedMessageBoxes::SShown& box : messageBoxes->shown) {
        EXPECT_EQ(box.owner, static_cast<korvo::gui::IWindow*>(dialog->getFrame()));
        EXPECT_EQ(box.title, "Quality Warning");
        EXPECT_EQ(box.text, warningText);
        EXPECT_EQ(box.iconKind, korvo::gui::messageBoxWarning);
        EXPECT_EQ(box.buttonSet, korvo::gui::messageBoxYesNo);
    }
}

TEST_F(JPEGQualityDialog, showModalAnswersWhetherOkEndedTheDialog)
{
    const P<lvx::CJPEGQualityDialog> cancelled = makeDialog(0.9);
    modalCoreOf(cancelled->getFrame())->script.push_back([&] { press(*cancelled->getFrame(), "cancelButton"); });
    EXPECT_FALSE(cancelled->showModal());

    const P<lvx::CJPEGQualityDialog> confirmed = makeDialog(0.9);
    modalCoreOf(confirmed->getFrame())->script.push_back([&] { press(*confirmed->getFrame(), "okButton"); });
    EXPECT_TRUE(confirmed->showModal());
}

TEST_F(JPEGQualityDialog, showModalMakesTheDialog400PixelsWideCentredOnItsParent)
{
    frame->setRect({100, 50, 800, 600});
    const P<lvx::CJPEGQualityDialog> dialog = makeDialog(0.9);
    EXPECT_FALSE(dialog->getFrame()->isResizable());
    // No press is scripted and the result is ignored, because only the rectangle that showModal
    // leaves behind matters. Its x is 100 + 200 = 300.
    dialog->showModal();
    const korvo::CRect box = dialog->getFrame()->getRect();
    EXPECT_EQ(box.width, 400);
    EXPECT_EQ(box.x, 100 + (800 - 400) / 2);
    EXPECT_EQ(box.y, 50 + (600 - box.height) / 2);
}

TEST_F(JPEGQualityDialog, refusesALayoutEntryThatIsNoModalFrame)
{
    // The id matches but the element is a plain frame, so construction has to fail at the cast and
    // not at the lookup.
    const P<korvo::gui::CGUIBuilder> plain = korvo::adopt(new korvo::gui::CGUIBuilder);
    layouts->setFile("plain.xml", std::string("<root><frame id='jpegQualityDialog'/></root>"));
    plain->loadFile(layouts->uriOf("plain.xml").get());
    const shelltest::ScopedApp otherApp(korvo::adopt<lvx::IApp>(new shelltest::CFakeApp(plain, icon)));
    EXPECT_THROW(lvx::CJPEGQualityDialog(nullptr, 0.9), korvo::CCastError);
}

}
