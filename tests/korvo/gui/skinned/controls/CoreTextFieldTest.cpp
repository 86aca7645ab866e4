// The skinned text field: the layers of its field skin at all times while
// visible, new text reaching the text layer, the plain one-line drawing
// placed by the alignment, and its sizes from the text.
#include "korvo/gui/skinned/TextCoreTestSupport.h"

#include "korvo/gui/window/MouseEvents.h"
#include "support/gui/MeasuringFont.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace skintest;

namespace {

using Drawn = std::vector<std::string>;

// Recorded as "setColor #110000", which differs from the plain drawing's default #000000 and from
// the #220000 given to the text area's skin.
constexpr CColor skinTextColor = CColor::fromRGB(0x11, 0, 0);

using SkinnedTextField = SkinnedTextCoreTest;

TEST_F(SkinnedTextField, takesTheFrontsAlignmentAndItsKindsSkin)
{
    addFieldSkin("blue", "textfield", skinTextColor);
    // The set holds a skin for both kinds, each with its own colour, so a field that took the text
    // area's skin would record #220000.
    addFieldSkin("blue", "textarea", CColor::fromRGB(0x22, 0, 0));
    setValue(*frame, "skinset", "blue");
    const P<CTextField> field = addText<CTextField>("abc", textAlignRight, {100, 30});
    skin::CCoreTextField& core = *fieldFactory->made;

    EXPECT_EQ(core.getTextAlignment(), textAlignRight);
    // The text layer draws at 0,0 although the alignment is right: the core keeps the front's
    // alignment, but a field skin does not place its text by it.
    EXPECT_EQ(painted(core), (Drawn{"picture", "setColor #110000", "drawText 0,0 \"abc\""}));
}

TEST_F(SkinnedTextField, looksTheSameDisabledHoveredAndPressed)
{
    addFieldSkin("blue", "textfield", skinTextColor);
    setValue(*frame, "skinset", "blue");
    const P<CTextField> field = addText<CTextField>("abc", textAlignLeft, {100, 30});
    skin::CCoreTextField& core = *fieldFactory->made;
    const Drawn normal = painted(core);
    // Two empty recordings would compare equal, so the comparisons below prove something only if
    // the first paint drew at all.
    ASSERT_FALSE(normal.empty());

    // The events are handed straight to the core through its IVirtualWindow side, without passing
    // through the panel.
    IVirtualWindow& control = core;
    const P<CMouseCrossEvent> enter = adopt(new CMouseCrossEvent(field.get(), 0));
    control.mouseCrossed(enter.get());
    const P<CMouseButtonEvent> press = adopt(new CMouseButtonEvent(field.get(), 0, 0, {5, 5}));
    control.mouseButton(press.get());
    EXPECT_EQ(painted(core), normal) << "hovered and pressed";

    // No leaving or releasing event was sent before this, so the disabled look is checked on top
    // of the hover and the press.
    field->setEnabled(false);
    EXPECT_EQ(painted(core), normal) << "disabled";
}

TEST_F(SkinnedTextField, hidingDropsEveryLayerAndShowingBringsThemBack)
{
    addFieldSkin("blue", "textfield", skinTextColor);
    setValue(*frame, "skinset", "blue");
    const P<CTextField> field = addText<CTextField>("abc", textAlignLeft, {100, 30});
    skin::CCoreTextField& core = *fieldFactory->made;
    const Drawn shown = painted(core);

    field->setVisible(false);
    EXPECT_TRUE(painted(core).empty());
    field->setVisible(true);
    EXPECT_EQ(painted(core), shown);
}

TEST_F(SkinnedTextField, newTextReachesTheTextLayerAndRedrawsTheControl)
{
    addFieldSkin("blue", "textfield", skinTextColor);
    setValue(*frame, "skinset", "blue");
    const P<CTextField> field = addText<CTextField>("abc", textAlignLeft, {100, 30});
    skin::CCoreTextField& core = *fieldFactory->made;

    field->setText(String::fromLatin1Literal("changed"));
    // The list is compared as a whole: one redraw of the entire control and no other call to the
    // host.
    EXPECT_EQ(host->take(), (std::vector<std::string>{"redrawChild all"}));
    EXPECT_EQ(painted(core), (Drawn{"picture", "setColor #110000", "drawText 0,0 \"changed\""}));
}

// Where the plain text goes in a control of the size; halves truncate
// toward zero, also when the text is larger than the control.
TEST_F(SkinnedTextField, placesThePlainTextByItsAlignment)
{
    struct SCase {
        int32_t alignment;
        const char* text;
        CSize size;
        const char* expected;
    };
    // At 7 by 13 pixels a character "abc" is 21 x 13. In 100 x 30 the top is (30 - 13) / 2 = 8,
    // the centred left edge (100 - 21) / 2 = 39 and the right one 100 - 21 = 79. Alignments
    // outside the known ones, here 5 and -1, fall back to the left. "abcde" is 35 wide in 20 x 10:
    // -15 / 2 gives -7 and -3 / 2 gives -1, where rounding down would give -8 and -2.
    const SCase cases[] = {
        {textAlignLeft, "abc", {100, 30}, "drawText 0,8 \"abc\""},
        {textAlignCenter, "abc", {100, 30}, "drawText 39,8 \"abc\""},
        {textAlignRight, "abc", {100, 30}, "drawText 79,8 \"abc\""},
        {5, "abc", {100, 30}, "drawText 0,8 \"abc\""},
        {-1, "abc", {100, 30}, "drawText 0,8 \"abc\""},
        {textAlignCenter, "abcde", {20, 10}, "drawText -7,-1 \"abcde\""},
        {textAlignRight, "abcde", {20, 10}, "drawText -15,-1 \"abcde\""},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.alignment) + " " + test.text);
        const P<CTextField> field = addText<CTextField>(test.text, test.alignment, test.size);
        EXPECT_EQ(painted(*fieldFactory->made), (Drawn{"setColor #000000", test.expected}));
        // Each case leaves the panel without its field, so the next one starts with no earlier
        // field beside it.
        panel->removeChild(field.get());
    }
}

TEST_F(SkinnedTextField, alignmentMovesOnlyThePlainText)
{
    const P<CTextField> plain = addText<CTextField>("abc", textAlignLeft, {100, 30});
    skin::CCoreTextField& plainCore = *fieldFactory->made;
    plain->setTextAlignment(textAlignRight);
    // A new alignment invalidates the control, whereas new text asks for a redraw.
    EXPECT_EQ(host->take(), (std::vector<std::string>{"invalidateChild all"}));
    EXPECT_EQ(plainCore.getTextAlignment(), textAlignRight);
    EXPECT_EQ(painted(plainCore), (Drawn{"setColor #000000", "drawText 79,8 \"abc\""}));

    // The skin set is named only now, so the first half ran without a skin. The factory's made
    // pointer moves on to the second field's core below, while plainCore still refers to the
    // first.
    addFieldSkin("blue", "textfield", skinTextColor);
    setValue(*frame, "skinset", "blue");
    const P<CTextField> skinned = addText<CTextField>("abc", textAlignLeft, {100, 30});
    skin::CCoreTextField& skinnedCore = *fieldFactory->made;
    const Drawn left = painted(skinnedCore);
    skinned->setTextAlignment(textAlignRight);
    EXPECT_EQ(painted(skinnedCore), left);
}

TEST_F(SkinnedTextField, drawsThePlainTextInItsTextColourAndFontWithoutBackground)
{
    const P<CTextField> field = addText<CTextField>("abc", textAlignLeft, {100, 30});
    skin::CCoreTextField& core = *fieldFactory->made;
    // A green background that must leave no trace in the recording, as the plain drawing paints
    // text only.
    field->setBackColor(CColor::fromRGB(0, 0xFF, 0));
    EXPECT_EQ(painted(core), (Drawn{"setColor #000000", "drawText 0,8 \"abc\""})) << "black by default";

    const P<IFont> font = adopt<IFont>(new testsupport::CMeasuringFont(5, 9));
    // Gives the font a name in the recording, so that its use can be recognised as "setFont own".
    draw->name(font.get(), "own");
    field->setFont(font.get());
    field->setTextColor(CColor::fromRGB(0, 0, 0xFF));
    // The y stays at 8, as for text 13 high; centring by the font's own height of 9 would give (30
    // - 9) / 2 = 10.
    EXPECT_EQ(painted(core), (Drawn{"setColor #0000FF", "setFont own", "drawText 0,8 \"abc\""}));
    // rfind from position 0 can match only at the start of the call, so this rejects calls that
    // begin with "fill" and not those that merely contain it.
    for (const std::string& call : draw->calls)
        EXPECT_NE(call.rfind("fill", 0), 0u) << call;
}

// A skin of another kind under the field's name left the control blank
// and sized by an empty layer manager.
TEST_F(SkinnedTextField, aSkinOfAnotherKindDrawsAndSizesLikeNoSkin)
{
    // The skin has the right name in the set but is not a field skin, so the core has to look at
    // its kind and not only find it by name.
    addSkin("blue", "textfield", {4, 4});
    setValue(*frame, "skinset", "blue");
    const P<CTextField> field = addText<CTextField>("abc", textAlignCenter, {100, 30});
    skin::CCoreTextField& core = *fieldFactory->made;

    // Centred text shows the fallback clearly: 39,8 comes from the plain placement, and the size
    // below is the bare 3 * 7 by 13.
    EXPECT_EQ(painted(core), (Drawn{"setColor #000000", "drawText 39,8 \"abc\""}));
    EXPECT_EQ(core.getSizeLimit(sizeTypePreferred), (SLayoutSize{21, 13, true, true}));
}

TEST_F(SkinnedTextField, sizesToItsTextInItsFontWithoutASkin)
{
    const P<CTextField> field = addText<CTextField>("abc", textAlignLeft, {100, 30});
    skin::CCoreTextField& core = *fieldFactory->made;
    EXPECT_EQ(core.getSizeLimit(sizeTypeMinimum), (SLayoutSize{21, 13, true, true}));
    EXPECT_EQ(core.getSizeLimit(sizeTypePreferred), (SLayoutSize{21, 13, true, true}));
    EXPECT_EQ(core.getSizeLimit(sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}));
    // The minimum and the preferred size each measured the text once; the maximum is unlimited and
    // needed no measuring.
    EXPECT_EQ(host->take(),
              (std::vector<std::string>{"getTextExtent \"abc\" host font", "getTextExtent \"abc\" host font"}));

    field->setFont(adopt<IFont>(new testsupport::CMeasuringFont(5, 9)).get());
    field->setText(String::fromLatin1Literal("abcd"));
    core.invalidateLayout();
    // Four characters at 5 by 9 pixels: the field's own font has replaced the host's in the
    // measuring.
    EXPECT_EQ(core.getSizeLimit(sizeTypePreferred), (SLayoutSize{20, 9, true, true}));
}

TEST_F(SkinnedTextField, sizesToItsTopmostTextLayerWithASkin)
{
    const P<skin::CTextLayer> text = addFieldSkin("blue", "textfield", skinTextColor);
    // The layer is changed before the set is named and the field is made, so the core meets it
    // with the halo and margins in place.
    text->halo = true;
    text->contentMargins = {3, 1, 5, 2};
    setValue(*frame, "skinset", "blue");
    const P<CTextField> field = addText<CTextField>("abc", textAlignLeft, {100, 30});
    skin::CCoreTextField& core = *fieldFactory->made;

    // 21 x 13 in the host, the halo's 2 and the margins.
    EXPECT_EQ(core.getSizeLimit(sizeTypeMinimum), (SLayoutSize{31, 18, true, true}));
    EXPECT_EQ(core.getSizeLimit(sizeTypePreferred), (SLayoutSize{31, 18, true, true}));
    // The front's text extent counts the halo but not the margins: 2 * 7 + 2 = 16 by 13 + 2 = 15.
    EXPECT_EQ(field->getTextExtent(String::fromLatin1Literal("ab"), PFrail<IFont>(), 0), (CSize{16, 15}));
}

}
