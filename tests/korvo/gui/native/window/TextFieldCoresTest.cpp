// The text field and text area cores on their "STATIC" controls.
#include "TextControlFixture.h"

#include "korvo/gui/native/controls/CoreTextArea.h"
#include "korvo/gui/native/controls/CoreTextField.h"
#include "korvo/gui/widgets/CTextArea.h"
#include "korvo/gui/widgets/CTextField.h"

using korvo::P;
using korvo::gui::CTextArea;
using korvo::gui::CTextField;
using korvo::gui::SLayoutSize;
using korvo::gui::win32::CCoreTextArea;
using korvo::gui::win32::CCoreTextField;
using namespace nativetest;

namespace {

// Checks the styles, alignment and size limits that the text field and text area cores give their
// controls. A field's size follows from its text alone, while an area's height depends on the
// width it is laid out at, so it is asked for after a layout pass: invalidate, set the width,
// update, then read the limit. Expected sizes are measured in the control's own font, so they hold
// for whatever font is in use.
class TextFieldCores : public TextControlTest {
protected:
    // The text area's answer for `type` after a full layout pass at `width`.
    static SLayoutSize laidOutLimit(CCoreTextArea* core, int width, int32_t type = 1)
    {
        // The invalidation comes first because it clears the width that was set. Without it a new
        // text at an unchanged width would get the old height, as with the cases below that follow
        // each other at 500.
        core->invalidateLayout();
        // The width is settled and the height is still open, which the two flags say.
        core->setLayoutSize(SLayoutSize{width, 0, true, false});
        core->updateLayout(false);
        return core->getSizeLimit(type);
    }
};

TEST_F(TextFieldCores, makeControlsThatShowAmpersandsAndNotify)
{
    const P<CTextField> field = addControl<CTextField>("Salt & pepper");
    const P<CTextArea> area = addControl<CTextArea>("Salt & pepper");
    // The two fronts have different classes, so the list names its element type to turn both
    // pointers into IWindow.
    for (korvo::gui::IWindow* front : std::initializer_list<korvo::gui::IWindow*>{field.get(), area.get()}) {
        const HWND control = windowOf(front);
        // Without SS_NOPREFIX the control would take the ampersand as a mark to underline the next
        // character instead of drawing it.
        EXPECT_EQ(styleOf(control) & (SS_NOPREFIX | SS_NOTIFY), SS_NOPREFIX | SS_NOTIFY);
        char16_t text[32]{};
        GetWindowTextW(control, text, 32);
        EXPECT_EQ(std::u16string(text), u"Salt & pepper");
        EXPECT_EQ(testsupport::utf8(front->getText()), "Salt & pepper");
    }
}

TEST_F(TextFieldCores, keepTheAlignmentInTheStyleBits)
{
    // Left has two styles: the field's never wraps, the area's does. An alignment outside 0 to 2,
    // here 7, is taken as left and answered as 0. It follows 2 on the same controls, so the bits
    // of SS_RIGHT must also be cleared.
    const struct {
        int32_t alignment;
        DWORD fieldBits;
        DWORD areaBits;
        int32_t answered;
    } cases[] = {
        {0, SS_LEFTNOWORDWRAP, SS_LEFT, 0},
        {1, SS_CENTER, SS_CENTER, 1},
        {2, SS_RIGHT, SS_RIGHT, 2},
        {7, SS_LEFTNOWORDWRAP, SS_LEFT, 0},
    };
    const P<CTextField> field = addControl<CTextField>("field");
    const P<CTextArea> area = addControl<CTextArea>("area");
    CCoreTextField* fieldCore = coreAs<CCoreTextField>(field.get());
    CCoreTextArea* areaCore = coreAs<CCoreTextArea>(area.get());
    ASSERT_NE(fieldCore, nullptr);
    ASSERT_NE(areaCore, nullptr);
    for (const auto& each : cases) {
        fieldCore->setTextAlignment(each.alignment);
        areaCore->setTextAlignment(each.alignment);
        // The low bits hold one value, not separate flags, and SS_LEFT is 0, so they are compared
        // whole under the mask.
        EXPECT_EQ(styleOf(windowOf(field.get())) & 0xFu, each.fieldBits) << each.alignment;
        EXPECT_EQ(styleOf(windowOf(area.get())) & 0xFu, each.areaBits) << each.alignment;
        EXPECT_EQ(fieldCore->getTextAlignment(), each.answered) << each.alignment;
        EXPECT_EQ(areaCore->getTextAlignment(), each.answered) << each.alignment;
        // A change of alignment must leave the other style bits as they were.
        EXPECT_EQ(styleOf(windowOf(field.get())) & (SS_NOPREFIX | SS_NOTIFY), SS_NOPREFIX | SS_NOTIFY);
    }
}

TEST_F(TextFieldCores, takeTheFrontsAlignmentWhenMade)
{
    // addControl would make the core at once. Here the alignment has to be on the front before
    // ensureCore, so the steps are written out.
    const P<CTextField> field = korvo::adopt(new CTextField(nullptr, nullptr));
    field->setTextAlignment(2);
    const P<CTextArea> area = korvo::adopt(new CTextArea(nullptr, nullptr));
    area->setTextAlignment(1);
    for (korvo::gui::IWindow* front : std::initializer_list<korvo::gui::IWindow*>{field.get(), area.get()}) {
        frame->addChild(front, nullptr);
        front->ensureCore();
    }
    EXPECT_EQ(styleOf(windowOf(field.get())) & 0xFu, SS_RIGHT);
    EXPECT_EQ(styleOf(windowOf(area.get())) & 0xFu, SS_CENTER);
}

TEST_F(TextFieldCores, textFieldIsAsLargeAsItsTextWithoutLimit)
{
    const P<CTextField> field = addControl<CTextField>("A && B");
    CCoreTextField* core = coreAs<CCoreTextField>(field.get());
    const HWND control = windowOf(field.get());
    const SLayoutSize text{textWidth(control, u"A && B"), fontHeight(control), true, true};
    // Makes sure that the second ampersand has a width in this font; otherwise the sizes below
    // could not tell "&&" drawn in full from a single "&".
    EXPECT_GT(text.width, textWidth(control, u"A & B"));
    EXPECT_EQ(core->getSizeLimit(0), text);
    EXPECT_EQ(core->getSizeLimit(1), text);
    // Here -1 stands for no limit in either direction.
    EXPECT_EQ(core->getSizeLimit(2), (SLayoutSize{-1, -1, true, true}));
}

TEST_F(TextFieldCores, textAreaHeightIsItsWrappedLinesAtTheLayoutWidth)
{
    const P<CTextArea> area = addControl<CTextArea>();
    CCoreTextArea* core = coreAs<CCoreTextArea>(area.get());
    const HWND control = windowOf(area.get());
    const int line = fontHeight(control);
    ASSERT_GT(line, 0);
    const int oneWord = textWidth(control, u"alpha");
    const int twoWords = textWidth(control, u"alpha beta");
    // Text exactly as wide as the area stays on one line, and one pixel less breaks it at the
    // space. A line break at the end adds no line, "\r\n" counts once, and an empty line in
    // between counts. A word wider than the area is not split: it takes one line and "delta" the
    // next. Width 0 means no wrapping, hence one line.
    const struct {
        const char* text;
        int width;
        int lines;
    } cases[] = {
        {"", 200, 1},
        {"alpha beta", twoWords, 1},
        {"alpha beta", twoWords - 1, 2},
        {"alpha beta", oneWord, 2},
        {"alpha\n", 500, 1},
        {"alpha\nbeta", 500, 2},
        {"alpha\r\nbeta", 500, 2},
        {"alpha\rbeta", 500, 2},
        {"alpha\n\nbeta", 500, 3},
        {"alphabetagamma delta", oneWord, 2},
        {"alpha beta", 0, 1},
    };
    for (const auto& each : cases) {
        area->setText(testsupport::fromUtf8(each.text));
        // The width is answered as 0 at every layout width; only the height follows the text.
        EXPECT_EQ(laidOutLimit(core, each.width), (SLayoutSize{0, each.lines * line, true, true}))
            << each.text << " at " << each.width;
    }
    EXPECT_EQ(core->getSizeLimit(2), (SLayoutSize{-1, -1, true, true}));
}

TEST_F(TextFieldCores, textAreaAsksForASecondPassOnceTheWidthIsKnown)
{
    const P<CTextArea> area = addControl<CTextArea>("alpha beta");
    CCoreTextArea* core = coreAs<CCoreTextArea>(area.get());
    const HWND control = windowOf(area.get());
    const int line = fontHeight(control);
    const int oneWord = textWidth(control, u"alpha");

    // Sets a width first, so that the check below shows the invalidation taking it back.
    core->setLayoutSize(SLayoutSize{0, 0, true, true});
    core->invalidateLayout();
    EXPECT_FALSE(core->getLayoutSize().widthSet);
    EXPECT_EQ(core->getSizeLimit(1), (SLayoutSize{0, line, true, false})) << "one line at width 0, not yet valid";
    EXPECT_FALSE(core->updateLayout(false)) << "no width yet";

    core->setLayoutSize(SLayoutSize{oneWord, 0, true, false});
    // With the width known the height can be measured, and true asks for another pass to use it.
    // The next call has nothing new to report.
    EXPECT_TRUE(core->updateLayout(false));
    EXPECT_FALSE(core->updateLayout(false)) << "only once";
    // At the width of "alpha" the text wraps, so the provisional single line becomes two, now
    // marked as valid.
    EXPECT_EQ(core->getSizeLimit(1), (SLayoutSize{0, 2 * line, true, true}));
    EXPECT_EQ(core->getSizeLimit(0), (SLayoutSize{0, 2 * line, true, true}));

    // A new width is measured again without an invalidation.
    core->setLayoutSize(SLayoutSize{500, 0, true, false});
    // The height drops from two lines to one, yet no further pass is asked for: that happens once
    // after an invalidation.
    EXPECT_FALSE(core->updateLayout(false));
    EXPECT_EQ(core->getSizeLimit(1), (SLayoutSize{0, line, true, true}));
}

TEST_F(TextFieldCores, textAreaKeepsItsHeightUntilTheLayoutChanges)
{
    const P<CTextArea> area = addControl<CTextArea>("alpha beta");
    CCoreTextArea* core = coreAs<CCoreTextArea>(area.get());
    const int line = fontHeight(windowOf(area.get()));
    EXPECT_EQ(laidOutLimit(core, 500).height, line);
    // The measured height stays until invalidateLayout or a new width.
    area->setText(testsupport::fromUtf8("alpha\nbeta\ngamma"));
    // The text has three lines by now, but the answer is still the one line measured before.
    EXPECT_EQ(core->getSizeLimit(1).height, line);
    // The width stays at 500, so only the invalidation can bring the new measure; the width is set
    // again after it because it was cleared.
    core->invalidateLayout();
    core->setLayoutSize(SLayoutSize{500, 0, true, false});
    core->updateLayout(false);
    EXPECT_EQ(core->getSizeLimit(1).height, 3 * line);
}

}
