// The skinned push button: its states from the mouse and the enabled flag,
// clicks, the layers of its states and transitions, the plain drawing
// without a skin, its size limits and its listeners.
#include "korvo/gui/skinned/controls/CoreButton.h"
#include "korvo/gui/skinned/SkinnedWindowSystem.h"

#include "korvo/gui/skinned/CoreWindowTestSupport.h"

#include "korvo/Callbacks.h"
#include "korvo/gui/widgets/CButton.h"
#include "korvo/gui/window/GuiKeys.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/gui/window/MouseEvents.h"
#include "korvo/gui/window/MouseListeners.h"
#include "support/gui/MeasuringFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace skintest;
using testsupport::utf8;

namespace {

// Remembers the core it made for each front.
class CKeepingButtonFactory : public skin::CCoreButtonFactory {
public:
    // Leaves the making to the base factory and notes the result under the front's address, so
    // that a test holding a front can reach the core behind it.
    P<ICoreButton> create(IButton* front, const IValueList* properties) override
    {
        P<ICoreButton> core = CCoreButtonFactory::create(front, properties);
        made[front] = dynamic_cast<skin::CCoreButton*>(core.get());
        return core;
    }

    // The pointers own nothing and entries stay after a button is gone, so look up a button only
    // while it is in use. A later front at the same address replaces the old entry.
    std::map<const IButton*, skin::CCoreButton*> made;
};

// Writes button clicks, raw mouse-button events and callbacks into one list, each with the
// recorder's name in front. Several recorders can share the list, which makes the order between
// them testable.
class CButtonRecorder : public CObject, public virtual IButtonListener, public virtual IMouseButtonListener {
public:
    CButtonRecorder(std::string name, std::vector<std::string>& heard) : m_name(std::move(name)), m_heard(heard) {}

    // The text is read from the button during the call. A button without text leaves the name and
    // a trailing space, as in "listener ".
    void buttonPressed(IButton* button) override { m_heard.push_back(m_name + " " + utf8(button->getText())); }
    void mouseButton(IMouseButtonEvent* event) override
    {
        m_heard.push_back(m_name + " mouse " + std::to_string(event->getButton()) + " "
                          + std::to_string(event->getAction()));
    }
    // Expects a button as the sender, since the result of the cast is used at once.
    void called(IBase* sender) { m_heard.push_back(m_name + " callback " + utf8(cast<IButton>(sender)->getText())); }

private:
    std::string m_name;
    // Refers to the fixture's list, which has to outlive the recorder.
    std::vector<std::string>& m_heard;
};

// Stores a string in the window's value list, where the tests name the skin set of a frame or the
// skin of a single button.
void setValue(IWindow& window, const char* name, const char* value)
{
    const String text = String::fromLatin1Literal(value);
    window.getValueList()->set(String::fromLatin1Literal(name), P<IBase>(text.get()));
}

class SkinnedButtonTest : public SkinnedCoreTest {
protected:
    // The members below have their initial values before this body runs, so both the window system
    // and the factory exist here. The exchange has to come before the first button, or its core
    // would be missing from the map.
    SkinnedButtonTest()
    {
        skintest::replaceCoreFactory(*skinned, String::fromLatin1Literal(coreButtonFactoryKey),
                                     P<IBase>(factory.get()));
    }

    // Text and rectangle are set before the button joins the panel; afterwards buttonCore can find
    // its core. Tests that need another state at that moment, such as a disabled front, build the
    // button themselves.
    P<CButton> addButton(const char* text = "OK")
    {
        const P<CButton> button = adopt(new CButton(nullptr, skinned.get()));
        button->setText(String::fromLatin1Literal(text));
        button->setRect({10, 20, 40, 30});
        panel->addChild(button.get(), nullptr);
        return button;
    }
    // A front for which the factory made no core throws here instead of giving a bad reference.
    skin::CCoreButton& buttonCore(const P<CButton>& button) { return *factory->made.at(button.get()); }

    // One step of a script: "enter", "leave", "enable", "disable", or
    // "<down|up|click|double> <L|R|M>".
    void play(skin::CCoreButton& core, const std::string& step)
    {
        // Events go straight to the core, past the host and its search for the window under the
        // pointer. A script can therefore send an "up" without a "down", or a press without an
        // "enter".
        IVirtualWindow& window = core;
        if (step == "enter" || step == "leave") {
            const auto event = adopt(new CMouseCrossEvent(panel.get(), step == "enter" ? mouseEntered : mouseLeft));
            window.mouseCrossed(event.get());
            return;
        }
        if (step == "enable" || step == "disable") {
            // Changes the flag on the core alone; the front's own setEnabled is tested separately.
            core.setEnabled(step == "enable");
            return;
        }
        // "down L" splits into the action "down" and the button "L". A misspelt word throws at the
        // map lookup, so a wrong script cannot pass as a step without effect.
        std::istringstream words(step);
        std::string action, which;
        words >> action >> which;
        const std::map<std::string, int32_t> actions{{"down", mouseButtonDown},
                                                     {"up", mouseButtonUp},
                                                     {"click", mouseButtonClick},
                                                     {"double", mouseButtonDoubleClick}};
        const std::map<std::string, int32_t> buttons{
            {"L", mouseButtonLeft}, {"R", mouseButtonRight}, {"M", mouseButtonMiddle}};
        // The point is the same for every event. Whether the pointer is over the button is told by
        // the "enter" and "leave" steps.
        const auto event = adopt(new CMouseButtonEvent(panel.get(), buttons.at(which), actions.at(action), {5, 5}));
        window.mouseButton(event.get());
    }
    void playAll(skin::CCoreButton& core, const std::vector<std::string>& steps)
    {
        for (const std::string& step : steps)
            play(core, step);
    }

    P<CKeepingButtonFactory> factory = adopt(new CKeepingButtonFactory);
    P<skin::CWindowSystem> skinned = adopt(new skin::CWindowSystem(native.get()));
    // Collects over a whole test, so tests that loop over cases empty it before each script.
    std::vector<std::string> heard;
};

using SkinnedButtonMouse = SkinnedButtonTest;

TEST_F(SkinnedButtonMouse, followsTheLeftButtonAndTheEnabledFlag)
{
    // The states are 0 normal, 1 hover, 2 pressed and 3 disabled.
    struct Case {
        std::vector<std::string> steps;
        int32_t state;
        int32_t clicks;
    };
    // Pointer and press are followed even while the button is disabled, and state 3 merely covers
    // them. After "disable", "enter", "down L" the state is 3, and "enable" uncovers 2; had the
    // pointer left in between, it would be 0. A leave also drops the press, so entering again
    // gives 1 and not 2.
    const Case cases[] = {
        {{}, 0, 0},
        {{"enter"}, 1, 0},
        {{"enter", "leave"}, 0, 0},
        {{"enter", "down L"}, 2, 0},
        {{"enter", "down L", "up L"}, 1, 1},
        // Pressed, then away: normal, not hover; no release reaches it.
        {{"enter", "down L", "leave"}, 0, 0},
        {{"enter", "down L", "leave", "enter"}, 1, 0},
        // A press begun elsewhere and released over the button clicks it.
        {{"enter", "up L"}, 1, 1},
        {{"enter", "down R"}, 1, 0},
        {{"enter", "down R", "up R"}, 1, 0},
        {{"enter", "down M", "up M"}, 1, 0},
        {{"enter", "down L", "up R"}, 2, 0},
        {{"enter", "down L", "up M", "leave", "enter"}, 1, 0},
        {{"enter", "click L"}, 1, 0},
        {{"enter", "double L"}, 1, 0},
        // A double click: each release clicks, the double-click event does not.
        {{"enter", "down L", "up L", "double L", "up L"}, 1, 2},
        {{"disable"}, 3, 0},
        {{"enter", "disable"}, 3, 0},
        {{"disable", "enter", "down L", "up L"}, 3, 0},
        {{"disable", "enter", "down L"}, 3, 0},
        {{"disable", "enter", "down L", "enable"}, 2, 0},
        {{"disable", "enter", "enable"}, 1, 0},
        {{"enter", "disable", "leave", "enable"}, 0, 0},
        {{"enter", "disable", "down R", "enable"}, 1, 0},
        {{"enter", "down L", "disable", "enable", "up L"}, 1, 1},
        {{"disable", "enable", "enter", "down L", "up L"}, 1, 1},
    };
    for (const Case& test : cases) {
        const P<CButton> button = addButton();
        const P<CButtonRecorder> listener = adopt(new CButtonRecorder("listener", heard));
        button->addButtonListener(listener.get());
        skin::CCoreButton& core = buttonCore(button);
        // Starts the count at nothing for this case, whatever earlier cases left.
        heard.clear();
        playAll(core, test.steps);
        // The steps are joined only to name the failing case in the message.
        std::string script;
        for (const std::string& step : test.steps)
            script += step + "; ";
        EXPECT_EQ(core.getCurrentState(), test.state) << script;
        // The recorder is registered for clicks alone, so each entry is one click and the length
        // of the list is their number.
        EXPECT_EQ(heard.size(), static_cast<size_t>(test.clicks)) << script;
        panel->removeChild(button.get());
    }
}

TEST_F(SkinnedButtonMouse, aDisabledFrontStartsDisabledAndClicksOnlyOnceEnabled)
{
    // Built by hand because the flag has to be off before the button joins the panel, which
    // addButton does not allow.
    const P<CButton> button = adopt(new CButton(nullptr, skinned.get()));
    button->setEnabled(false);
    button->setRect({10, 20, 40, 30});
    panel->addChild(button.get(), nullptr);
    skin::CCoreButton& core = buttonCore(button);
    const P<CButtonRecorder> listener = adopt(new CButtonRecorder("listener", heard));
    button->addButtonListener(listener.get());
    EXPECT_EQ(core.getCurrentState(), 3);
    // None of this clicks, yet the core notes that the pointer came in and the press ended.
    playAll(core, {"enter", "down L", "up L"});
    EXPECT_TRUE(heard.empty());
    // Goes through the front, which must pass the flag on to its core. The pointer is still
    // inside, so the state becomes hover at once and the next press needs no new "enter".
    button->setEnabled(true);
    EXPECT_EQ(core.getCurrentState(), 1);
    playAll(core, {"down L", "up L"});
    // One click, from the second round; the button has no text, hence the trailing space.
    EXPECT_EQ(heard, (std::vector<std::string>{"listener "}));
}

TEST_F(SkinnedButtonMouse, otherButtonsStillReachTheMouseButtonListeners)
{
    const P<CButton> button = addButton();
    // The recorder listens for both kinds of event, so a click wrongly raised by the right or
    // middle button would add a "rec OK" entry.
    const P<CButtonRecorder> recorder = adopt(new CButtonRecorder("rec", heard));
    button->addMouseButtonListener(recorder.get());
    button->addButtonListener(recorder.get());
    playAll(buttonCore(button), {"enter", "down R", "up R", "down M", "up M"});
    // The first number is the button, the second the action: right down, right up, middle down,
    // middle up.
    EXPECT_EQ(heard, (std::vector<std::string>{"rec mouse 1 0", "rec mouse 1 1", "rec mouse 2 0", "rec mouse 2 1"}));
    EXPECT_EQ(buttonCore(button).getCurrentState(), 1);
}

TEST_F(SkinnedButtonMouse, alwaysAsksForMouseButtonsEnterLeaveAndTheFocus)
{
    const P<CButton> button = addButton();
    // take empties the host's list, so the later check sees just what adding the listener causes.
    const std::vector<std::string> told = host->take();
    EXPECT_EQ(std::count(told.begin(), told.end(), "setChildFlags 38"), 1);
    const P<CButtonRecorder> recorder = adopt(new CButtonRecorder("rec", heard));
    button->addMouseButtonListener(recorder.get());
    EXPECT_TRUE(host->take().empty()) << "the mouse-button flag was already told";
    // Compares the whole value, so a flag too many fails as well as a missing one.
    EXPECT_EQ(buttonCore(button).computeEventFlags(),
              uint32_t{virtualEventMouseButton | virtualEventMouseCross | virtualEventFocus});
}

// Space and Enter going down press the focused, enabled button; other keys,
// releases and a button without the focus are not pressed.
TEST_F(SkinnedButtonMouse, spaceOrEnterPressTheFocusedButton)
{
    constexpr int32_t space = 32;
    constexpr int32_t enter = -1;
    struct SCase {
        const char* name;
        bool focused;
        bool enabled;
        int32_t key;
        int32_t action;
        bool pressed;
    };
    // Each refused row breaks one condition of a row that presses, so a failure points at the
    // condition that is not respected.
    const SCase cases[] = {
        {"space", true, true, space, keyDown, true},         {"enter", true, true, enter, keyDown, true},
        {"released", true, true, space, keyUp, false},       {"other key", true, true, 65, keyDown, false},
        {"not focused", false, true, enter, keyDown, false}, {"disabled", true, false, space, keyDown, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        const P<CButton> button = addButton();
        skin::CCoreButton& core = buttonCore(button);
        const P<CButtonRecorder> listener = adopt(new CButtonRecorder("listener", heard));
        button->addButtonListener(listener.get());
        button->setEnabled(test.enabled);
        // The focus is given to the core directly, without moving it through the host.
        core.setFocused(test.focused);
        heard.clear();
        const auto event = adopt(new CKeyEvent(panel.get(), test.action, test.key));
        // The event goes to the core itself, so the core has to check the focus on its own.
        static_cast<IVirtualWindow&>(core).processKeyEvent(event.get());
        EXPECT_EQ(heard, test.pressed ? std::vector<std::string>{"listener OK"} : std::vector<std::string>{});
        panel->removeChild(button.get());
    }
}

// Gives the button a skin whose pictures have a different size for each layer, so that a recorded
// draw call tells which layer it came from.
class SkinnedButtonSkin : public SkinnedButtonTest {
protected:
    SkinnedButtonSkin()
    {
        skin = adopt(new skin::CButtonSkin(String::fromLatin1Literal("button")));
        // Pictures by size: the states 4..7 pixels, the transitions larger.
        for (int32_t state = 0; state < 4; ++state)
            skin->layers().addStateLayer(state, pictureLayer({4 + state, 4 + state}, 1));
        // Transitions exist for hover to pressed and normal to hover. Every other change of state
        // has no layer of its own and shows the new state's picture alone.
        skin->layers().addTransitionLayer(1, 2, pictureLayer({8, 8}, 2));
        skin->layers().addTransitionLayer(0, 1, pictureLayer({9, 9}, 2));
        const P<skin::CSkinSet> set = adopt(new skin::CSkinSet(String::fromLatin1Literal("blue")));
        set->addSkin(skin);
        package->sets["blue"] = set;
        // The frame picks the set by its name, and the buttons inside it get their skin from
        // there.
        setValue(*frame, "skinset", "blue");
    }

    // Paints the core in full and turns the calls into layer names, in drawing order. Text counts
    // too, because a button that falls back to the plain drawing shows itself by it.
    std::vector<std::string> drawnPictures(skin::CCoreButton& core)
    {
        // The keys are source rectangles: state n has a picture of 4 + n pixels, so "0,0,6,6" is
        // state 2. An unknown size throws.
        const std::map<std::string, std::string> names{{"0,0,4,4", "normal"},      {"0,0,5,5", "hover"},
                                                       {"0,0,6,6", "down"},        {"0,0,7,7", "disabled"},
                                                       {"0,0,8,8", "hoverToDown"}, {"0,0,9,9", "normalToHover"}};
        const auto draw = adopt(new testsupport::CRecordingDraw);
        static_cast<IVirtualWindow&>(core).paint(draw.get());
        std::vector<std::string> drawn;
        for (const std::string& call : draw->calls) {
            std::istringstream words(call);
            std::string operation, rectangle, picture, source, sourceRect;
            // The fifth word of an image call is the source rectangle. The destination is skipped,
            // as it says where the picture goes and not which one it is.
            words >> operation >> rectangle >> picture >> source >> sourceRect;
            if (operation == "drawImageScaled")
                drawn.push_back(names.at(sourceRect));
            else if (operation == "drawText")
                drawn.push_back("text");
        }
        return drawn;
    }

    // Shares its name with the namespace. skin::CCoreButton still works in this class, because a
    // name before :: is looked up among namespaces and types only.
    P<skin::CButtonSkin> skin;
};

TEST_F(SkinnedButtonSkin, showsEachStateWithTheTransitionIntoIt)
{
    const P<CButton> button = addButton();
    skin::CCoreButton& core = buttonCore(button);
    // Drops what adding the button told the host, so the first step is judged by its own messages.
    host->take();
    struct Step {
        const char* step;
        std::vector<std::string> shown;
        bool redrawn;
    };
    // The state's picture comes first and the transition lies over it, by their orders 1 and 2.
    // The right button changes no state, so the pictures stay, the transition included, and no
    // redraw is asked for.
    const Step steps[] = {
        {"enter", {"hover", "normalToHover"}, true},
        {"down L", {"down", "hoverToDown"}, true},
        {"down R", {"down", "hoverToDown"}, false},
        // Leaving while pressed: normal, with no transition of its own.
        {"leave", {"normal"}, true},
        {"enter", {"hover", "normalToHover"}, true},
        {"disable", {"disabled"}, true},
        {"enable", {"hover"}, true},
    };
    EXPECT_EQ(drawnPictures(core), (std::vector<std::string>{"normal"}));
    for (const Step& step : steps) {
        play(core, step.step);
        EXPECT_EQ(drawnPictures(core), step.shown) << step.step;
        const std::vector<std::string> calls = host->take();
        // Asks whether the step caused a full redraw at all, not how many, and ignores other
        // messages.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "redrawChild all") > 0, step.redrawn) << step.step;
    }
}

TEST_F(SkinnedButtonSkin, aDisabledButtonStartsWithTheDisabledLayers)
{
    const P<CButton> button = adopt(new CButton(nullptr, skinned.get()));
    button->setEnabled(false);
    button->setRect({10, 20, 40, 30});
    panel->addChild(button.get(), nullptr);
    // The disabled picture stands alone: the button does not pass through the normal state on its
    // way in.
    EXPECT_EQ(drawnPictures(buttonCore(button)), (std::vector<std::string>{"disabled"}));
}

TEST_F(SkinnedButtonSkin, aHiddenButtonShowsNoLayerAndShowsItsStateAgainWhenVisible)
{
    const P<CButton> button = addButton();
    skin::CCoreButton& core = buttonCore(button);
    play(core, "enter");
    // Hiding takes the layers away but not the state, which is still hover when the button comes
    // back.
    button->setVisible(false);
    EXPECT_TRUE(drawnPictures(core).empty());
    button->setVisible(true);
    // There is no "normalToHover" here, unlike after the "enter": becoming visible is not a change
    // from normal to hover.
    EXPECT_EQ(drawnPictures(core), (std::vector<std::string>{"hover"}));
}

// Guards against a skin of another kind leaving the button blank and sized
// by its empty layers.
TEST_F(SkinnedButtonSkin, aSkinOfAnotherKindCountsAsNoSkin)
{
    // This skin has a 4 by 4 picture for state 0, so if it were used the button would draw an
    // image and ask for a small size, and both checks below would fail.
    const auto other = adopt(new skin::CCheckBoxSkin(String::fromLatin1Literal("odd")));
    other->layers().addStateLayer(0, pictureLayer({4, 4}, 1));
    package->sets["blue"]->addSkin(other);
    const P<CButton> button = addButton("abc");
    // A value on the button itself names the skin within the set, in place of the usual one.
    setValue(*button, "skin", "odd");
    skin::CCoreButton& core = buttonCore(button);
    EXPECT_EQ(drawnPictures(core), (std::vector<std::string>{"text"}));
    // The size of the plain button: 3 * 7 + 4 = 25 by 13 + 4 = 17.
    EXPECT_EQ(core.getSizeLimit(sizeTypePreferred), (SLayoutSize{25, 17, true, true}));
}

using SkinnedButtonPlainDrawing = SkinnedButtonTest;

TEST_F(SkinnedButtonPlainDrawing, colorsFollowTheState)
{
    struct Case {
        std::vector<std::string> steps;
        const char* back;
        const char* text;
        const char* border;
    };
    // Colours read #RRGGBB.
    const Case cases[] = {
        {{}, "#FFFFFF", "#000000", "#000000"},
        {{"enter"}, "#FFFFFF", "#000000", "#FFFFFF"},
        {{"enter", "down L"}, "#C0C0C0", "#000000", "#FFFFFF"},
        {{"disable"}, "#FFFFFF", "#C0C0C0", "#808080"},
    };
    for (const Case& test : cases) {
        const P<CButton> button = addButton("OK");
        skin::CCoreButton& core = buttonCore(button);
        playAll(core, test.steps);
        const auto draw = adopt(new testsupport::CRecordingDraw);
        // Calls the plain drawing directly, so the list holds nothing from the child host and need
        // not be cut.
        core.paintWithoutSkin(draw.get());
        // The order matters: the background would cover text or border drawn before it. "OK"
        // measures 14 by 13, so it starts at (40 - 14) / 2 = 13 and (30 - 13) / 2 = 8.
        const std::vector<std::string> expected{std::string("setColor ") + test.back,   "fillRect 0,0,40,30",
                                                std::string("setColor ") + test.text,   "drawText 13,8 \"OK\"",
                                                std::string("setColor ") + test.border, "drawRect 0,0,40,30"};
        EXPECT_EQ(draw->calls, expected) << test.steps.size();
        panel->removeChild(button.get());
    }
}

TEST_F(SkinnedButtonPlainDrawing, centresTheTextRoundingTowardZeroInTheOwnFont)
{
    const P<CButton> button = addButton("abc");
    // Smaller than the text both ways, so both offsets are negative: (10 - 21) / 2 gives -5 and
    // (10 - 13) / 2 gives -1. Rounding down would give -6 and -2.
    button->setRect({0, 0, 10, 10});
    const auto font = adopt<IFont>(new testsupport::CMeasuringFont(5, 9));
    button->setFont(font.get());
    const auto draw = adopt(new testsupport::CRecordingDraw);
    draw->name(font.get(), "own");
    buttonCore(button).paintWithoutSkin(draw.get());
    // The recording drawing measures 7 by 13 per character: 21 by 13.
    const std::vector<std::string> expected{"setColor #FFFFFF",  "fillRect 0,0,10,10",     "setColor #000000",
                                            "setFont own",       "drawText -5,-1 \"abc\"", "setColor #000000",
                                            "drawRect 0,0,10,10"};
    EXPECT_EQ(draw->calls, expected);
}

TEST_F(SkinnedButtonPlainDrawing, aNewTextRedrawsTheWholeButton)
{
    const P<CButton> button = addButton();
    // Without this, redraws from adding the button would be counted below.
    host->take();
    button->setText(String::fromLatin1Literal("Go"));
    const std::vector<std::string> calls = host->take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "redrawChild all"), 1);
    // The core has the new text as well, not just the front.
    EXPECT_EQ(utf8(buttonCore(button).getText()), "Go");
}

using SkinnedButtonSize = SkinnedButtonTest;

TEST_F(SkinnedButtonSize, withoutASkinTheTextPlusFourAndNoMaximum)
{
    struct Case {
        int32_t type;
        bool ownFont;
        SLayoutSize expected;
    };
    // The host measures 7 by 13 per character, the own font 5 by 9.
    const Case cases[] = {
        {sizeTypeMinimum, false, {25, 17, true, true}},  {sizeTypePreferred, false, {25, 17, true, true}},
        {sizeTypeMaximum, false, {-1, -1, true, true}},  {sizeTypeMinimum, true, {19, 13, true, true}},
        {sizeTypePreferred, true, {19, 13, true, true}}, {sizeTypeMaximum, true, {-1, -1, true, true}},
    };
    // Both text measures grow by 4: three characters give 21 + 4 by 13 + 4 in the host's measure
    // and 15 + 4 by 9 + 4 in the own font. The maximum is open with either.
    for (const Case& test : cases) {
        const P<CButton> button = addButton("abc");
        // The handle made here ends with the statement, so the size checks rely on the button
        // holding its own reference to the font.
        if (test.ownFont)
            button->setFont(adopt<IFont>(new testsupport::CMeasuringFont(5, 9)).get());
        EXPECT_EQ(buttonCore(button).getSizeLimit(test.type), test.expected) << test.type << " " << test.ownFont;
        panel->removeChild(button.get());
    }
}

using SkinnedButtonListeners = SkinnedButtonTest;

TEST_F(SkinnedButtonListeners, newestListenerFirstThenTheCallbacksFromTheHead)
{
    const P<CButtonRecorder> early = adopt(new CButtonRecorder("early", heard));
    const P<CButtonRecorder> late = adopt(new CButtonRecorder("late", heard));
    const P<CButtonRecorder> removed = adopt(new CButtonRecorder("removed", heard));
    const P<CButton> button = adopt(new CButton(nullptr, skinned.get()));
    button->setText(String::fromLatin1Literal("OK"));
    // Two listeners are added before the button joins the panel and one after it. The click must
    // reach both groups in one common order, without the one removed in between.
    button->addButtonListener(early.get());
    button->addButtonListener(removed.get());
    button->setRect({10, 20, 40, 30});
    panel->addChild(button.get(), nullptr);
    button->addButtonListener(late.get());
    EXPECT_TRUE(button->removeButtonListener(removed.get()));
    // Each callback is put at the head of the list, so late, added second, is called first.
    addCallback(button->getCallbacks(), makeMethodCallback(early.get(), &CButtonRecorder::called));
    addCallback(button->getCallbacks(), makeMethodCallback(late.get(), &CButtonRecorder::called));
    playAll(buttonCore(button), {"enter", "down L", "up L"});
    EXPECT_EQ(heard, (std::vector<std::string>{"late OK", "early OK", "late callback OK", "early callback OK"}));
    clearCallbacks(button->getCallbacks());
}

TEST_F(SkinnedButtonListeners, keptListenersLiveOnInTheCoresCopy)
{
    // The frail listeners need these variables to stay alive; the kept ones below have no other
    // holder than the button.
    const P<CButtonRecorder> frailBefore = adopt(new CButtonRecorder("frailBefore", heard));
    const P<CButtonRecorder> frailAfter = adopt(new CButtonRecorder("frailAfter", heard));
    const P<CButton> button = adopt(new CButton(nullptr, skinned.get()));
    // The temporary handle is gone after this statement. The entry "keptBefore" can appear only if
    // the list holds the listener itself.
    button->addKeptButtonListener(adopt(new CButtonRecorder("keptBefore", heard)).get());
    button->addButtonListener(frailBefore.get());
    button->setRect({10, 20, 40, 30});
    panel->addChild(button.get(), nullptr);
    button->addKeptButtonListener(adopt(new CButtonRecorder("keptAfter", heard)).get());
    button->addButtonListener(frailAfter.get());
    playAll(buttonCore(button), {"enter", "up L"});
    // The reverse of the order of adding, across kept and frail listeners and across the moment
    // the button joined the panel.
    EXPECT_EQ(heard, (std::vector<std::string>{"frailAfter ", "keptAfter ", "frailBefore ", "keptBefore "}));
}

// Guards against the remaining listeners missing a click whose listener closed the button.
TEST_F(SkinnedButtonListeners, aListenerMayRemoveTheButtonDuringTheClick)
{
    class CRemover : public CObject, public virtual IButtonListener {
    public:
        explicit CRemover(IWindow* parent) : m_parent(parent) {}
        // Takes the button off its parent while the click is still being handed round, with
        // listeners and a callback yet to be told.
        void buttonPressed(IButton* button) override { m_parent->removeChild(button); }

    private:
        // Not owned; the test passes the fixture's panel, which outlives the remover.
        IWindow* m_parent;
    };
    const P<CButton> button = addButton();
    const P<CButtonRecorder> first = adopt(new CButtonRecorder("first", heard));
    button->addButtonListener(first.get());
    const P<CRemover> remover = adopt(new CRemover(panel.get()));
    // Added last, so it is called first and the button is already off the panel when the others
    // are told.
    button->addButtonListener(remover.get());
    addCallback(button->getCallbacks(), makeMethodCallback(first.get(), &CButtonRecorder::called));
    playAll(buttonCore(button), {"enter", "up L"});
    // Both entries carry the text "OK", so the front can still be read after its removal; the
    // test's own handle keeps it alive.
    EXPECT_EQ(heard, (std::vector<std::string>{"first OK", "first callback OK"}));
    clearCallbacks(button->getCallbacks());
}

}
