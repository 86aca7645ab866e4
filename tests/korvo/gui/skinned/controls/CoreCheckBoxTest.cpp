// The skinned check box: the state it shows for its flags, the click that
// toggles its front, the states on the way, and what it ignores.
#include "CheckControlTestSupport.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;
using namespace skintest;
using testsupport::utf8;

namespace {

// Stores the flag read from the box at the time of the call, so a notice sent before the flag
// changed would be recorded with the old value. The vector's length also gives the number of
// notices, which lets the tests catch a doubled or missing one.
class CStateCounter : public CObject, public ICheckBoxStateListener {
public:
    void checkBoxStateChanged(ICheckBox* checkBox) override { seen.push_back(checkBox->isChecked()); }

    std::vector<bool> seen;
};

TEST(CheckState, followsTheFlagsInTheirOrderOfPrecedence)
{
    // The columns stand in the order of the arguments of chooseCheckState. Being disabled outranks
    // pressed and hover, and pressed outranks hover: checked, enabled, pressed and hover together
    // give checkStateUnchecking, not checkStateCheckedHover.
    struct Case {
        bool checked, enabled, pressed, hover;
        int32_t state;
    };
    const Case cases[] = {
        {true, false, true, true, checkStateCheckedDisabled},
        {true, false, false, false, checkStateCheckedDisabled},
        {true, true, true, false, checkStateUnchecking},
        {true, true, true, true, checkStateUnchecking},
        {true, true, false, true, checkStateCheckedHover},
        {true, true, false, false, checkStateCheckedNormal},
        {false, false, true, true, checkStateUncheckedDisabled},
        {false, false, false, false, checkStateUncheckedDisabled},
        {false, true, true, false, checkStateChecking},
        {false, true, true, true, checkStateChecking},
        {false, true, false, true, checkStateUncheckedHover},
        {false, true, false, false, checkStateUncheckedNormal},
    };
    for (const Case& test : cases)
        EXPECT_EQ(chooseCheckState(test.checked, test.enabled, test.pressed, test.hover), test.state)
            << test.checked << test.enabled << test.pressed << test.hover;
}

using SkinnedCheckBox = CheckControlTest;

// In the layer strings, "state n" is the state now shown and "a>b" the transition that leads to
// it. A full click on an unchecked box runs 4, 5, 3, 1: normal, hover, checking, checked with
// hover.
TEST_F(SkinnedCheckBox, aClickRunsThroughTheStatesAndTellsTheListenersOnce)
{
    useSkins();
    const P<CCheckBox> box = addCheckBox();
    const auto counter = adopt(new CStateCounter);
    box->addStateListener(counter.get());
    // The factory's last core belongs to the box added most recently, so the reference is taken
    // after addCheckBox and before any other box is added.
    CCoreCheckBox& core = *checkBoxFactory->last;
    EXPECT_EQ(shownLayers(core), (std::vector<std::string>{"state 4"})) << "no transition at first";

    moveTo(inside);
    EXPECT_EQ(shownLayers(core), (std::vector<std::string>{"state 5", "4>5"}));
    // The press changes only what is shown. The flag stays off and the listeners stay uncalled
    // until the release, which is why the empty record is checked between the two.
    press(inside);
    EXPECT_EQ(shownLayers(core), (std::vector<std::string>{"state 3", "5>3"}));
    EXPECT_TRUE(counter->seen.empty());
    // The pointer is still over the box, so the release ends in state 1, checked with hover, and
    // not in state 0. Front and core are both asked for the flag because each answers for itself.
    release(inside);
    EXPECT_EQ(shownLayers(core), (std::vector<std::string>{"state 1", "3>1"}));
    EXPECT_EQ(counter->seen, (std::vector<bool>{true}));
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(core.isChecked());

    // The second click starts from a checked box without the pointer having moved. It passes
    // through the unchecking state and adds one false to the record.
    press(inside);
    EXPECT_EQ(core.getState(), checkStateUnchecking);
    release(inside);
    EXPECT_EQ(core.getState(), checkStateUncheckedHover);
    EXPECT_EQ(counter->seen, (std::vector<bool>{true, false}));
}

TEST_F(SkinnedCheckBox, leavingWithTheButtonHeldEndsThePressAndAReleaseOutsideKeepsTheFlag)
{
    useSkins();
    const P<CCheckBox> box = addCheckBox(true);
    const auto counter = adopt(new CStateCounter);
    box->addStateListener(counter.get());
    CCoreCheckBox& core = *checkBoxFactory->last;

    moveTo(inside);
    press(inside);
    EXPECT_EQ(core.getState(), checkStateUnchecking);
    // Leaving ends press and hover in a single step. The transition is 7>0, straight to the normal
    // state, with no stop at the checked hover state 1.
    moveTo(outside);
    EXPECT_EQ(shownLayers(core), (std::vector<std::string>{"state 0", "7>0"}));
    // The box is checked from the start, so a release wrongly taken as a click would show as a
    // cleared flag and an entry in the counter.
    release(outside);
    EXPECT_EQ(core.getState(), checkStateCheckedNormal);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(counter->seen.empty());
}

// The toggle hangs on the release alone: the control doesn't ask where the press began. A change
// that demands a press over the control first would break this test and the release after enabling
// in the disabling test.
TEST_F(SkinnedCheckBox, aReleaseOverTheControlTogglesAlsoWhenThePressBeganElsewhere)
{
    const P<CCheckBox> box = addCheckBox();
    moveTo(outside);
    press(outside);
    moveTo(inside);
    release(inside);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(checkBoxFactory->last->getState(), checkStateCheckedHover);
}

// Which button events leave the flag and the state alone.
TEST_F(SkinnedCheckBox, ignoresOtherButtonsClicksAndEveryButtonWhileDisabled)
{
    // The name column only labels failures. Each row sends a single event, so what one event does
    // can't be hidden by a second one.
    struct Case {
        const char* name;
        int32_t button;
        int32_t action;
        bool enabled;
    };
    const Case cases[] = {
        {"right down", mouseButtonRight, mouseButtonDown, true},
        {"right up", mouseButtonRight, mouseButtonUp, true},
        {"middle up", mouseButtonMiddle, mouseButtonUp, true},
        {"left click", mouseButtonLeft, mouseButtonClick, true},
        {"left double click", mouseButtonLeft, mouseButtonDoubleClick, true},
        {"left down disabled", mouseButtonLeft, mouseButtonDown, false},
        {"left up disabled", mouseButtonLeft, mouseButtonUp, false},
    };
    for (const Case& test : cases) {
        // A fresh box for each row keeps a wrong toggle in one row from being cancelled or
        // repeated by the next.
        const P<CCheckBox> box = addCheckBox();
        box->setEnabled(test.enabled);
        moveTo(inside);
        // Read after the pointer has moved in, since that move alone changes an enabled box from
        // normal to hover. Only the button event lies between the two readings.
        const int32_t before = checkBoxFactory->last->getState();
        button(test.action, inside, test.button);
        EXPECT_FALSE(box->isChecked()) << test.name;
        EXPECT_EQ(checkBoxFactory->last->getState(), before) << test.name;
        // Takes the pointer off before the box is removed, so that the next row starts from
        // outside again.
        moveTo(outside);
        panel->removeChild(box.get());
    }
}

TEST_F(SkinnedCheckBox, disablingWhileHeldShowsTheDisabledStateAndEnablingTheHoverState)
{
    // Both start values run through the same steps. For false the states are checking, unchecked
    // disabled, unchecked hover, and the release then sets the flag.
    for (const bool checked : {false, true}) {
        const P<CCheckBox> box = addCheckBox(checked);
        CCoreCheckBox& core = *checkBoxFactory->last;
        moveTo(inside);
        press(inside);
        box->setEnabled(false);
        EXPECT_EQ(core.getState(), checked ? checkStateCheckedDisabled : checkStateUncheckedDisabled);
        // Enabling brings back the hover state and not the pressed one: disabling dropped the
        // press but kept the hover flag, because the pointer never left.
        box->setEnabled(true);
        EXPECT_EQ(core.getState(), checked ? checkStateCheckedHover : checkStateUncheckedHover);
        release(inside);
        EXPECT_NE(box->isChecked(), checked) << "a release over the enabled control still acts";
        moveTo(outside);
        panel->removeChild(box.get());
    }
}

// The disabled state outranks hover, so the flag can't be seen while the box is disabled. Enabling
// it after each crossing makes it visible: hover after the move in, normal after the move out.
TEST_F(SkinnedCheckBox, whileDisabledTheHoverFlagStillFollowsThePointer)
{
    const P<CCheckBox> box = addCheckBox();
    CCoreCheckBox& core = *checkBoxFactory->last;
    box->setEnabled(false);
    moveTo(inside);
    EXPECT_EQ(core.getState(), checkStateUncheckedDisabled);
    box->setEnabled(true);
    EXPECT_EQ(core.getState(), checkStateUncheckedHover);
    box->setEnabled(false);
    moveTo(outside);
    box->setEnabled(true);
    EXPECT_EQ(core.getState(), checkStateUncheckedNormal);
}

TEST_F(SkinnedCheckBox, theProgramsValueShowsWithATransitionAndAnEqualOneChangesNothing)
{
    useSkins();
    const P<CCheckBox> box = addCheckBox();
    CCoreCheckBox& core = *checkBoxFactory->last;
    moveTo(inside);
    // Empties the host's record, so that the next take shows only the calls made from here on.
    host->take();

    // The value is already false. No redraw is asked for, and the layers still show 4>5 from the
    // pointer's entry.
    box->setChecked(false);
    EXPECT_TRUE(host->take().empty());
    EXPECT_EQ(shownLayers(core), (std::vector<std::string>{"state 5", "4>5"}));

    // A value set by the program skips the pressed states: with the pointer inside the step is
    // 5>1, not 5>3 and 3>1.
    box->setChecked(true);
    EXPECT_EQ(shownLayers(core), (std::vector<std::string>{"state 1", "5>1"}));
    EXPECT_EQ(host->take(), (std::vector<std::string>{"redrawChild all"}));
    // The move out takes the box from 1 to 0 first, so clearing the flag starts from the normal
    // state and gives 0>4.
    moveTo(outside);
    box->setChecked(false);
    EXPECT_EQ(shownLayers(core), (std::vector<std::string>{"state 4", "0>4"}));
}

TEST_F(SkinnedCheckBox, asksTheHostForButtonsCrossingsAndTheFocusAndTakesTheFrontsValue)
{
    const P<CCheckBox> box = addCheckBox(true);
    // The whole record is compared, so adding the box must lead to this one call and nothing else;
    // a changed flag value or an extra redraw fails here.
    EXPECT_EQ(host->take(), (std::vector<std::string>{"setChildFlags 38"}));
    CCoreCheckBox& core = *checkBoxFactory->last;
    EXPECT_TRUE(core.isChecked());
    EXPECT_EQ(core.getState(), checkStateCheckedNormal);
}

TEST_F(SkinnedCheckBox, aSkinOfAnotherKindDrawsNothingWhileClicksStillToggle)
{
    useSkins(true);
    const P<CCheckBox> box = addCheckBox();
    CCoreCheckBox& core = *checkBoxFactory->last;
    // Checked before and after the click, so neither the first state nor the later changes may
    // draw a layer. The flag changes without depending on what is drawn.
    EXPECT_TRUE(shownLayers(core).empty());
    moveTo(inside);
    press(inside);
    release(inside);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(shownLayers(core).empty());
}

TEST_F(SkinnedCheckBox, aNewTextRedrawsTheWholeControl)
{
    const P<CCheckBox> box = addCheckBox();
    host->take();
    box->setText(String::fromLatin1Literal("Sharpen"));
    EXPECT_EQ(host->take(), (std::vector<std::string>{"redrawChild all"}));
    EXPECT_EQ(utf8(checkBoxFactory->last->getText()), "Sharpen");
}

// Guards against the core using itself after a listener dropped the box.
TEST_F(SkinnedCheckBox, aListenerMayRemoveAndDropTheBoxDuringTheClick)
{
    // Holds a counted reference to the box but a plain pointer to the panel, so the panel has to
    // outlive it. The fixture's panel does.
    class CRemover : public CObject, public ICheckBoxStateListener {
    public:
        CRemover(IWindow* panelWindow, P<CCheckBox> box) : m_panel(panelWindow), m_box(std::move(box)) {}
        void checkBoxStateChanged(ICheckBox*) override
        {
            // The removal comes first because it needs the pointer that m_box holds. Clearing
            // m_box afterwards gives up the test's last reference while the core is still handling
            // the release.
            m_panel->removeChild(m_box.get());
            m_box = nullptr;
        }

    private:
        IWindow* m_panel;
        P<CCheckBox> m_box;
    };
    P<CCheckBox> box = addCheckBox();
    const auto remover = adopt(new CRemover(panel.get(), box));
    box->addStateListener(remover.get());
    // Without this the local reference would keep the box alive through the click and the test
    // would prove nothing. From here on neither the box nor its core is touched; only the host's
    // count of children is read.
    box = nullptr;
    moveTo(inside);
    press(inside);
    release(inside);
    EXPECT_EQ(host->getChildCount(), 0);
}

}
