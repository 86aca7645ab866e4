// The skinned text area: its own skin, the plain text wrapped into lines
// from the top, and its heights from the text wrapped at the layout's
// width, plainly or through a multi-line text layer.
#include "korvo/gui/skinned/TextCoreTestSupport.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace skintest;

namespace {

using Drawn = std::vector<std::string>;

using SkinnedTextArea = SkinnedTextCoreTest;

TEST_F(SkinnedTextArea, takesItsKindsSkinUnlessTheWindowNamesAnother)
{
    addFieldSkin("blue", "textfield", CColor::fromRGB(0x11, 0, 0));
    addFieldSkin("blue", "textarea", CColor::fromRGB(0x22, 0, 0));
    setValue(*frame, "skinset", "blue");
    const P<CTextArea> area = addText<CTextArea>("abc", textAlignLeft, {100, 30});
    skin::CCoreTextArea& core = *areaFactory->made;
    EXPECT_EQ(painted(core), (Drawn{"picture", "setColor #220000", "drawText 0,0 \"abc\""}));

    setValue(*area, "skin", "textfield");
    EXPECT_EQ(painted(core), (Drawn{"picture", "setColor #110000", "drawText 0,0 \"abc\""}));
}

TEST_F(SkinnedTextArea, newTextRedrawsTheControl)
{
    const P<CTextArea> area = addText<CTextArea>("abc", textAlignLeft, {100, 30});
    area->setText(String::fromLatin1Literal("changed"));
    EXPECT_EQ(host->take(), (std::vector<std::string>{"redrawChild all"}));
    EXPECT_EQ(area->getText(), String::fromLatin1Literal("changed"));
}

// "one two" fits 50 pixels at 7 a character, "three" goes below it.
TEST_F(SkinnedTextArea, wrapsThePlainTextIntoLinesFromTheTop)
{
    struct SCase {
        int32_t alignment;
        const char* factor;
    };
    const SCase cases[] = {
        {textAlignLeft, "0"},
        {textAlignCenter, "0.5"},
        {textAlignRight, "1"},
        {9, "0"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.alignment);
        const P<CTextArea> area = addText<CTextArea>("one two three", test.alignment, {50, 60});
        const std::string factor = std::string(" ") + test.factor + " 0 noclip";
        EXPECT_EQ(painted(*areaFactory->made),
                  (Drawn{"setColor #000000", "drawTextInRect 0,0,50,60 \"one two\"" + factor,
                         "drawTextInRect 0,13,50,60 \"three\"" + factor}));
        panel->removeChild(area.get());
    }
}

// The height of the text wrapped at the layout's width; the width is 0
// whatever the text, and the height is known when the layout's width is.
TEST_F(SkinnedTextArea, sizesToItsPlainTextWrappedAtTheLayoutWidth)
{
    struct SCase {
        const char* text;
        SLayoutSize layout;
        SLayoutSize expected;
    };
    const SCase cases[] = {
        {"one two three", {50, 0, true, true}, {0, 26, true, true}},
        {"one two three", {50, 0, false, true}, {0, 26, true, false}},
        {"one two three", {200, 0, true, false}, {0, 13, true, true}},
        {"one two three four five six", {50, 0, true, true}, {0, 65, true, true}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.text + std::string(" at ") + std::to_string(test.layout.width));
        const P<CTextArea> area = addText<CTextArea>(test.text, textAlignLeft, {50, 60});
        skin::CCoreTextArea& core = *areaFactory->made;
        core.invalidateLayout();
        core.setLayoutSize(test.layout);
        EXPECT_EQ(core.getSizeLimit(sizeTypeMinimum), test.expected);
        EXPECT_EQ(core.getSizeLimit(sizeTypePreferred), test.expected);
        EXPECT_EQ(core.getSizeLimit(sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}));
        panel->removeChild(area.get());
    }
}

TEST_F(SkinnedTextArea, sizesToItsMultiLineTextLayerWithASkin)
{
    const P<skin::CTextLayer> text = addFieldSkin("blue", "textarea", CColor::fromRGB(0x22, 0, 0));
    text->multiLine = true;
    text->contentMargins = {2, 1, 0, 3};
    setValue(*frame, "skinset", "blue");
    const P<CTextArea> area = addText<CTextArea>("one two three", textAlignLeft, {50, 60});
    skin::CCoreTextArea& core = *areaFactory->made;

    // At 52 less the margins "one two" still fits; with the picture's 4
    // as the width.
    core.invalidateLayout();
    core.setLayoutSize({52, 0, true, true});
    EXPECT_EQ(core.getSizeLimit(sizeTypePreferred), (SLayoutSize{4, 30, true, true}));
    // At 40 each word stands on its own line.
    core.invalidateLayout();
    core.setLayoutSize({40, 0, false, true});
    EXPECT_EQ(core.getSizeLimit(sizeTypePreferred), (SLayoutSize{4, 43, true, false}));
}

}
