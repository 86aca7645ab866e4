// The skinned check box and select field without a skin: the plain box,
// mark and text they draw, and the sizes they ask for; with a skin, the
// sizes its layers give.
#include "CheckControlTestSupport.h"

#include "korvo/gui/layout/CLayerLayout.h"
#include "support/gui/MeasuringFont.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;
using namespace skintest;

namespace {

// Runs the same checks over both kinds of control by choosing the front and its factory from one
// enum value. A test adds a control, sets its flags through the front or through mouse input on
// the panel, then compares the recorded drawing calls or the size limits of the core. The recorder
// is shared by all paints of a test, so its call list is emptied at each paint and its state
// numbers run on.
enum class EKind { checkBox, selectField };

class CheckControlPlain : public CheckControlTest {
protected:
    // A control of the kind with the text, its core made.
    CCoreCheckControl& add(EKind kind, const char* text, CRect rect = controlRect)
    {
        // The core is read from the factory right after the front joins the panel, because the
        // next control of the same kind overwrites last. The front goes into controls, which keeps
        // it alive while the test uses the returned core.
        P<IWindow> window;
        CCoreCheckControl* core = nullptr;
        if (kind == EKind::checkBox) {
            window = P<IWindow>(addCheckBox().get());
            core = checkBoxFactory->last;
        } else {
            window = P<IWindow>(addSelectField().get());
            core = selectFieldFactory->last;
        }
        window->setText(String::fromLatin1Literal(text));
        window->setRect(rect);
        controls.push_back(window);
        return *core;
    }

    // The control's own drawing, without what the child host adds.
    std::vector<std::string> paint(CCoreCheckControl& core)
    {
        static_cast<IVirtualWindow&>(core).paint(draw.get());
        std::vector<std::string> calls = std::exchange(draw->calls, {});
        // The child host's part begins with a saveState call, and everything from there on is cut.
        // The recorder numbers its saved states, so the first paint ends at state#1 and the second
        // at state#2; this holds while each paint saves one state. Without a match nothing is cut
        // and the comparison shows the extra calls.
        calls.erase(std::find(calls.begin(), calls.end(), "saveState state#" + std::to_string(++m_paints)),
                    calls.end());
        return calls;
    }

    std::vector<P<IWindow>> controls;
    P<testsupport::CRecordingDraw> draw = adopt(new testsupport::CRecordingDraw);

private:
    int32_t m_paints = 0;
};

TEST_F(CheckControlPlain, drawsTheBoxTheMarkAndTheTextByItsFlags)
{
    struct Case {
        const char* name;
        EKind kind;
        bool checked;
        bool enabled;
        bool hover;
        bool pressed;
        std::vector<std::string> calls;
    };
    // The text starts at 12, right of the box at 2 with its width of 9. With a height of 30 the
    // box is at (30 - 9) / 2 = 10 and the 13 high text at (30 - 13) / 2 = 8.
    const std::string text = "drawText 12,8 \"Blur\"";
    const Case cases[] = {
        {"box plain",
         EKind::checkBox,
         false,
         true,
         false,
         false,
         {"setColor #FFFFFF", "fillRect 0,0,40,30", "setColor #000000", "drawRect 2,10,9,9", text}},
        {"box checked under the pointer",
         EKind::checkBox,
         true,
         true,
         true,
         false,
         {"setColor #C0C0C0", "fillRect 0,0,40,30", "setColor #000000", "drawRect 2,10,9,9", "drawLine 2,10 10,18",
          "drawLine 2,18 10,10", text}},
        {"box checked and pressed stays black",
         EKind::checkBox,
         true,
         true,
         true,
         true,
         {"setColor #C0C0C0", "fillRect 0,0,40,30", "setColor #000000", "drawRect 2,10,9,9", "drawLine 2,10 10,18",
          "drawLine 2,18 10,10", text}},
        {"box disabled under the pointer",
         EKind::checkBox,
         true,
         false,
         true,
         false,
         {"setColor #FFFFFF", "fillRect 0,0,40,30", "setColor #C0C0C0", "drawRect 2,10,9,9", "drawLine 2,10 10,18",
          "drawLine 2,18 10,10", text}},
        {"field plain",
         EKind::selectField,
         false,
         true,
         false,
         false,
         {"setColor #FFFFFF", "fillRect 0,0,40,30", "setColor #000000", "drawEllipse 2,10,9,9 pen 1", text}},
        {"field pressed turns red",
         EKind::selectField,
         false,
         true,
         true,
         true,
         {"setColor #C0C0C0", "fillRect 0,0,40,30", "setColor #000000", "drawEllipse 2,10,9,9 pen 1",
          "setColor #FF0000", text}},
        {"field checked and pressed",
         EKind::selectField,
         true,
         true,
         true,
         true,
         {"setColor #C0C0C0", "fillRect 0,0,40,30", "setColor #000000", "drawEllipse 2,10,9,9 pen 1",
          "setColor #FF0000", "drawLine 2,10 10,18", "drawLine 2,18 10,10", text}},
        {"field disabled",
         EKind::selectField,
         true,
         false,
         false,
         false,
         {"setColor #FFFFFF", "fillRect 0,0,40,30", "setColor #C0C0C0", "drawEllipse 2,10,9,9 pen 1",
          "drawLine 2,10 10,18", "drawLine 2,18 10,10", text}},
    };
    for (const Case& test : cases) {
        CCoreCheckControl& core = add(test.kind, "Blur");
        IWindow& window = *controls.back();
        // The fronts have different setters for the mark, so the window is cast to the interface
        // of its kind.
        if (test.checked) {
            if (test.kind == EKind::checkBox)
                cast<ICheckBox>(&window)->setChecked(true);
            else
                cast<ISelectField>(&window)->setSelected(true);
        }
        window.setEnabled(test.enabled);
        // The pointer moves in before the press, so the pressed rows have hover set as well.
        if (test.hover)
            moveTo(inside);
        if (test.pressed)
            press(inside);
        EXPECT_EQ(paint(core), test.calls) << test.name;
        // Every case uses the same rectangle, so the pointer leaves and the control is removed
        // before the next one takes its place.
        moveTo(outside);
        panel->removeChild(&window);
    }
}

TEST_F(CheckControlPlain, placesBoxAndTextByTheHeightRoundingTowardZero)
{
    // A control lower than its box: (4 - 9) / 2 gives -2 and (4 - 13) / 2 gives -4. Rounding down
    // would give -3 and -5.
    CCoreCheckControl& low = add(EKind::checkBox, "A", {10, 20, 40, 4});
    EXPECT_EQ(paint(low),
              (std::vector<std::string>{"setColor #FFFFFF", "fillRect 0,0,40,4", "setColor #000000",
                                        "drawRect 2,-2,9,9", "drawText 12,-4 \"A\""}));
    CCoreCheckControl& withFont = add(EKind::checkBox, "A", {10, 60, 40, 31});
    const auto font = adopt<IFont>(new testsupport::CMeasuringFont(5, 9));
    controls.back()->setFont(font.get());
    draw->name(font.get(), "own");
    // The text is placed by the recorder's line height, not by the font object's: (31 - 9) / 2 =
    // 11. With 13 left in place it would be drawn at 9.
    draw->lineHeight = 9;
    EXPECT_EQ(paint(withFont),
              (std::vector<std::string>{"setColor #FFFFFF", "fillRect 0,0,40,31", "setColor #000000",
                                        "drawRect 2,11,9,9", "setFont own", "drawText 12,11 \"A\""}));
}

TEST_F(CheckControlPlain, asksForTheTextWithRoomForTheBox)
{
    // The width is the text plus 15, the height the larger of the line and the 9 high box, plus 4.
    // Eight characters of 5 give 40 + 15 = 55 by 13 + 4 = 17; a line of 0 or 6 still gives 9 + 4 =
    // 13.
    struct Case {
        const char* text;
        int32_t characterWidth;
        int32_t lineHeight;
        SLayoutSize expected;
    };
    const Case cases[] = {
        {"abcdefgh", 5, 13, {55, 17, true, true}},
        {"", 5, 0, {15, 13, true, true}},
        {"ab", 7, 6, {29, 13, true, true}},
        {"ab", 7, 20, {29, 24, true, true}},
    };
    for (const EKind kind : {EKind::checkBox, EKind::selectField}) {
        for (const Case& test : cases) {
            CCoreCheckControl& core = add(kind, test.text);
            const auto font = adopt<IFont>(new testsupport::CMeasuringFont(test.characterWidth, test.lineHeight));
            controls.back()->setFont(font.get());
            for (const int32_t type : {sizeTypeMinimum, sizeTypePreferred})
                EXPECT_EQ(core.getSizeLimit(type), test.expected) << test.text << " " << type;
            // The maximum is -1 both ways, whatever the text and font.
            EXPECT_EQ(core.getSizeLimit(sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}));
        }
    }
}

TEST_F(CheckControlPlain, withASkinTheSizeLimitsComeFromItsLayers)
{
    useSkins();
    for (const EKind kind : {EKind::checkBox, EKind::selectField}) {
        // That transition's picture is 100 + 10 * 7 + 6 = 176 wide and 2 high, while the widest
        // state picture has 17 by 1. All three limits are equal, so the skin fixes the size.
        CCoreCheckControl& core = add(kind, "a long text that the skin ignores");
        // The widest layer is the transition from 7 to 6; the highest are
        // the transitions.
        for (const int32_t type : {sizeTypeMinimum, sizeTypePreferred, sizeTypeMaximum})
            EXPECT_EQ(core.getSizeLimit(type), (SLayoutSize{176, 2, true, true})) << type;
    }
    // With a layer layout on the parent the maximum is open, although the skin is the same as
    // above.
    panel->setLayout(createLayerLayout().get());
    CCoreCheckControl& laidOut = add(EKind::checkBox, "x");
    EXPECT_EQ(laidOut.getSizeLimit(sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}));
}

}
