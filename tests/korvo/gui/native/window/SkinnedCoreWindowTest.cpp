// A skinned core on a native canvas: a skin package read from the disk,
// the control painted from it on the display, and a real click reaching it
// through the canvas's windowless-child routing.
#include "ControlCoreFixture.h"

#include "korvo/StreamManager.h"
#include "korvo/gui/image/AnimationManager.h"
#include "korvo/gui/image/ImageAnimationLoader.h"
#include "korvo/gui/image/TGAImageLoader.h"
#include "korvo/gui/native/Dialogs.h"
#include "korvo/gui/skinned/CoreWindow.h"
#include "korvo/gui/skinned/SkinManager.h"
#include "korvo/gui/skinned/SkinPackage.h"
#include "korvo/gui/skinned/SkinnedWindowSystem.h"
#include "korvo/gui/widgets/CButton.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "korvo/gui/widgets/CCheckBox.h"
#include "korvo/gui/widgets/CSliderBar.h"
#include "korvo/gui/widgets/CTabView.h"
#include "korvo/gui/widgets/CTextField.h"
#include "korvo/gui/window/CCycleWindowSequence.h"
#include "korvo/windows/DiskStreamFactory.h"

#include "korvo/gui/image/TGATestFiles.h"
#include "support/FakeTimerManager.h"
#include "support/TemporaryFolder.h"
#include "support/display/DialogClicks.h"
#include "support/display/ScreenPixels.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace nativetest;

namespace {

// Each test writes a small skin package into a temporary folder, loads it as the current one,
// builds controls on a canvas in a native frame and reads pixels back from the display to see
// which picture is shown. Every picture has one flat colour of its own, so a colour tells which
// skin layer was painted. Mouse and keyboard input goes through the display as real events, so the
// tests pump messages until the effect shows up. The fixture sets up the global stream and skin
// managers, and useSkins has to run before the controls are built, since they find their skins in
// the current package.
constexpr int32_t stateNormal = 0;
constexpr int32_t stateDown = 2;
// Written as 0x00RRGGBB, the form in which the display's pixels are compared; the top byte has to
// stay 0 for the comparison to hold.
constexpr uint32_t redPixel = 0xFF0000u;
constexpr uint32_t greenPixel = 0x00FF00u;
constexpr uint32_t bluePixel = 0x0000FFu;
constexpr uint32_t yellowPixel = 0xFFFF00u;
constexpr uint32_t cyanPixel = 0x00FFFFu;
constexpr uint32_t blackPixel = 0x000000u;
// The pixels covered run from 20, 20 to 59, 49. The tests use the middle 40, 35, the right edge at
// x 59, and x 60 as the first pixel outside.
constexpr CRect skinnedControlRect{20, 20, 40, 30};

// A kind that shows its "normal" layers until the left button goes down on
// it, then its "down" layers.
class CPressableCore : public skin::CCoreWindow {
public:
    // The skin ID has to be set before lookupSkin can use it. In this body virtual calls reach
    // this class's overrides, which they would not do from the base constructor, so the event
    // flags are updated here to take in computeEventFlags below.
    explicit CPressableCore(IWindow* outerWindow) : CCoreWindow(outerWindow)
    {
        setDefaultSkinID(String::fromLatin1Literal("pressable"));
        lookupSkin(false);
        updateEventFlags();
    }

    uint32_t computeEventFlags() const override
    {
        // Adds to the base's flags instead of replacing them; the mouse button flag is what asks
        // for the events that mouseButton handles.
        return CCoreWindow::computeEventFlags() | virtualEventMouseButton;
    }
    void loadSkinLayers() override
    {
        // Clearing first keeps a repeated load from piling up the same layers twice. Without a
        // state skin the manager is left empty.
        getLayerManager().clearLayers();
        if (const skin::IStateSkin* skin = stateSkin()) {
            // The layers of every state are added up front, so a state change only has to switch
            // between layers that are already there.
            for (int32_t index = 0; index < skin->getStateCount(); ++index) {
                // The loop has no step expression because nextAs moves the enumerator on.
                for (const P<IConstEnum> layers = skin->getStateLayers(index); layers->hasMoreElements();)
                    getLayerManager().addLayer(nextAs<skin::ILayer>(layers));
            }
        }
    }
    // Passing the same state as old and new shows the current state again without a change from
    // one to another.
    void showState(bool redraw) override { switchState(stateSkin(), getLayerManager(), state, state, redraw); }
    void mouseButton(IMouseButtonEvent* event) override
    {
        CCoreWindow::mouseButton(event);
        // Releases and other buttons stop here. Nothing sets the state back, so the down layers
        // stay visible after a complete click.
        if (event->getButton() != mouseButtonLeft || event->getAction() != mouseButtonDown)
            return;
        // The exchange keeps the old state, because switchState needs both ends of the change.
        const int32_t previous = std::exchange(state, stateDown);
        switchState(stateSkin(), getLayerManager(), previous, state, true);
        // Counted after the switch, so a test that sees a press knows that the layers have been
        // switched already.
        ++presses;
    }

    int32_t state = stateNormal;
    int32_t presses = 0;

private:
    // Can be null when there is no skin or it is of another kind; loadSkinLayers checks for that.
    const skin::IStateSkin* stateSkin() const { return cast<skin::IStateSkin>(getSkin().get()); }
};

// A window that makes its own core in createCore, so it needs no skinned window system on the
// canvas. It keeps a plain pointer to the core for the test to look at.
class CPressableWindow : public CWindow {
public:
    CPressableWindow() : CWindow(nullptr, nullptr) {}

    CPressableCore* core() const { return m_core; }

protected:
    void createCore() override
    {
        // The local reference ends with this method, so from then on the core lives by the
        // reference that the window holds through setCore.
        const P<CPressableCore> core = adopt(new CPressableCore(this));
        m_core = core.get();
        setCore(core.get());
    }

private:
    // Null until createCore has run, and not an owner: core() may be used only as long as the
    // window keeps its core, so not after releaseCore.
    CPressableCore* m_core = nullptr;
};

// Turns a button press into a call of any function. The lambdas in the tests capture locals by
// reference, so those locals must live as long as the button can still be pressed.
class CPressAction : public CObject, public virtual IButtonListener {
public:
    explicit CPressAction(std::function<void()> action) : m_action(std::move(action)) {}
    void buttonPressed(IButton*) override { m_action(); }

private:
    std::function<void()> m_action;
};

class SkinnedCoreWindow : public ControlCoreTest {
protected:
    SkinnedCoreWindow()
    {
        // Streams come first, as the picture loader and the skin package both read files; the skin
        // manager comes last. The folder and the picture list are members with initialisers, so
        // they are ready when this body writes the pictures.
        IStreamManager::global = adopt<IStreamManager>(new CStreamManager);
        IStreamManager::global->addStreamFactory(adopt(new korvo::win32::CDiskStreamFactory));
        animationManager = adopt<IAnimationManager>(new CAnimationManager);
        animationManager->addLoader(adopt(new CImageAnimationLoader(adopt(new CTGAImageLoader))));
        for (const auto& [name, colour] : pictures)
            writePicture(name, colour);
        skin::ISkinManager::global = adopt<skin::ISkinManager>(new skin::CSkinManager);
    }

    // Makes the skin set "plain" of the skins given the current package.
    void useSkins(const std::string& skins)
    {
        // The picture names inside the skins are relative to the folder of this file, where the
        // constructor has put the pictures.
        writeFile("skin.xml",
                  "<skinpackage><skininfo name='test'/><skinset id='plain'>" + skins + "</skinset></skinpackage>");
        const auto info = adopt(new skin::CSkinPackageInfo);
        // The slash at the end makes the URI name the folder itself, not a file in its parent.
        skin::loadSkinPackageInfo(*info,
                                  *system->nativePathToURI(testsupport::fromUtf8(folder.path().string() + "/")));
        skin::ISkinManager::global->setSkinPackage(info->loadPackage().get());
    }

    // A canvas on the frame whose children take the skin set "plain".
    P<CCanvasWindow> makeCanvas(IWindowSystem* childWindowSystem = nullptr)
    {
        const String setID = String::fromLatin1Literal("plain");
        // The value must equal the skin set's id in useSkins, and it is put on the frame before
        // the canvas and its children exist, so that they can find it when they look up their
        // skins.
        frame->getValueList()->set(String::fromLatin1Literal("skinset"), P<IBase>(setID.get()));
        P<CCanvasWindow> canvas = adopt(new CCanvasWindow(frame.get(), nullptr, nullptr, nullptr, nullptr));
        canvas->ensureCore();
        canvas->setRect({0, 0, 400, 200});
        // Without a window system of its own for its children, the canvas keeps its default. That
        // is enough for a control that creates its core itself.
        if (childWindowSystem)
            canvas->setChildWindowSystem(childWindowSystem);
        return canvas;
    }
    ~SkinnedCoreWindow() override
    {
        // Taken down in the reverse order of the constructor. The folder is a member and goes only
        // after this body, so the files outlast the managers that read them.
        skin::ISkinManager::global = nullptr;
        animationManager = nullptr;
        IStreamManager::global = nullptr;
    }

    void writeFile(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // the method returns. Binary mode keeps newline bytes in the picture data from being
        // translated.
        std::ofstream(folder.path() / name, std::ios::binary) << bytes;
    }
    // A 4 x 4 picture of one colour (0x00RRGGBB).
    void writePicture(const std::string& name, uint32_t colour) const
    {
        tgatest::STGAFile file;
        file.width = 4;
        file.height = 4;
        for (int pixel = 0; pixel < 16; ++pixel) {
            // TGA stores blue, green, red, alpha, the lowest byte of the colour first: red
            // 0xFF0000 becomes 00 00 FF FF. The last byte makes the pixel opaque.
            for (uint8_t channel : {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), uint8_t{0xFF}})
                file.pixelData.push_back(channel);
        }
        const std::vector<uint8_t> bytes = file.bytes();
        writeFile(name, std::string(bytes.begin(), bytes.end()));
    }

    // The colour the display shows at a point of the canvas, once it is
    // the expected one or the wait is over.
    uint32_t shownAt(HWND canvas, POINT point, uint32_t expected)
    {
        const POINT screen = onScreen(canvas, point);
        uint32_t shown = 0;
        // Pumping lets the pending paint messages run between two samples. The last sample is
        // returned even when the wait fails, so the caller's EXPECT_EQ prints the colour that was
        // really there.
        displaytest::pumpUntil([&] {
            shown = displaytest::screenPixel(m_input.display(), screen.x, screen.y);
            return shown == expected;
        });
        return shown;
    }

    testsupport::TemporaryFolder folder;
    // The names are the ones used in the skin strings of the tests. Two pictures of the same
    // colour could not be told apart on the display.
    const std::vector<std::pair<std::string, uint32_t>> pictures = {{"normal.tga", redPixel},
                                                                    {"down.tga", greenPixel},
                                                                    {"blue.tga", bluePixel},
                                                                    {"yellow.tga", yellowPixel},
                                                                    {"cyan.tga", cyanPixel}};
};

TEST_F(SkinnedCoreWindow, paintsItsSkinOnTheCanvasAndTakesAClick)
{
    useSkins("<buttonskin id='pressable'>"
             "<animlayer states='normal'><file uri='normal.tga'/></animlayer>"
             "<animlayer states='down'><file uri='down.tga'/></animlayer>"
             "</buttonskin>");
    const P<CCanvasWindow> canvas = makeCanvas();
    const P<CPressableWindow> control = adopt(new CPressableWindow);
    control->setRect(skinnedControlRect);
    canvas->addChild(control.get(), nullptr);
    // The core has to exist once the window is a child of the canvas; the checks further down use
    // it without asking again.
    ASSERT_TRUE(control->core());
    const HWND canvasWindow = windowOf(canvas.get());
    InvalidateRect(canvasWindow, nullptr, TRUE);

    const POINT inside{skinnedControlRect.x + skinnedControlRect.width / 2,
                       skinnedControlRect.y + skinnedControlRect.height / 2};
    EXPECT_EQ(shownAt(canvasWindow, inside, redPixel), redPixel);
    // The picture is only 4 x 4, so red in the middle and in the corner at 59, 20 shows that it
    // fills the whole 40 x 30 control.
    EXPECT_EQ(
        shownAt(canvasWindow, {skinnedControlRect.x + skinnedControlRect.width - 1, skinnedControlRect.y}, redPixel),
        redPixel);
    const POINT outside =
        onScreen(canvasWindow, {skinnedControlRect.x + skinnedControlRect.width, skinnedControlRect.y});
    // Read without waiting, which is sound only because the checks above have already seen the
    // control painted.
    EXPECT_NE(displaytest::screenPixel(m_input.display(), outside.x, outside.y), redPixel)
        << "the skin stays inside the control";

    const POINT screen = onScreen(canvasWindow, inside);
    m_input.moveTo(screen.x, screen.y);
    m_input.click(1);
    // The click arrives through the display some time later, so messages are pumped until the core
    // has counted it; only then is the new colour looked for.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return control->core()->presses > 0; }));
    EXPECT_EQ(shownAt(canvasWindow, inside, greenPixel), greenPixel);
    // The core goes while the canvas and the fixture's managers still exist.
    control->releaseCore();
}

// The five skinned kinds made by the "skin" window system on a native
// canvas, each showing its skin's picture inside its own rectangle.
TEST_F(SkinnedCoreWindow, theSkinnedKindsShowTheirSkinsOnTheDisplay)
{
    // The star gives a picture to every state, so the colour does not depend on where the pointer
    // happens to be. The tab view has its picture in the content area alone.
    useSkins("<buttonskin id='button'><animlayer states='*'><file uri='normal.tga'/></animlayer></buttonskin>"
             "<fieldskin id='textfield'><animlayer><file uri='down.tga'/></animlayer></fieldskin>"
             "<checkboxskin id='checkbox'><animlayer states='*'><file uri='blue.tga'/></animlayer></checkboxskin>"
             "<sliderbarskin id='sliderbar'><background><animlayer states='*'><file uri='yellow.tga'/>"
             "</animlayer></background></sliderbarskin>"
             "<tabviewskin id='tabview'><tabarea><background/></tabarea><contentarea><background>"
             "<animlayer states='*'><file uri='cyan.tga'/></animlayer></background></contentarea></tabviewskin>");
    const P<skin::CWindowSystem> skinned = adopt(new skin::CWindowSystem(windowSystem.get()));
    const P<CCanvasWindow> canvas = makeCanvas(skinned.get());
    // The controls get no window system of their own, so they take the canvas's; the loop below
    // checks this before it looks at pixels.
    const struct {
        P<IWindow> control;
        uint32_t colour;
    } controls[] = {
        {adopt<IWindow>(new CButton(nullptr, nullptr)), redPixel},
        {adopt<IWindow>(new CTextField(nullptr, nullptr)), greenPixel},
        {adopt<IWindow>(new CCheckBox(nullptr, nullptr)), bluePixel},
        {adopt<IWindow>(new CSliderBar(nullptr, nullptr)), yellowPixel},
        {adopt<IWindow>(new CTabView(nullptr, nullptr)), cyanPixel},
    };
    int32_t x = 10;
    for (const auto& each : controls) {
        canvas->addChild(each.control.get(), nullptr);
        each.control->setRect({x, 20, 60, 40});
        // A width of 60 and a gap of 10: the controls start at 10, 80, 150, 220 and 290, and the
        // pixel at x + 60 belongs to the canvas, not to the next control.
        x += 70;
    }
    const HWND canvasWindow = windowOf(canvas.get());
    InvalidateRect(canvasWindow, nullptr, TRUE);

    x = 10;
    for (const auto& each : controls) {
        SCOPED_TRACE(x);
        EXPECT_EQ(each.control->getEffectiveWindowSystem().get(), static_cast<IWindowSystem*>(skinned.get()));
        EXPECT_EQ(shownAt(canvasWindow, {x + 30, 40}, each.colour), each.colour);
        // The last pixel of the top row, x + 59, must still show the skin. For the tab view, which
        // has no tabs here, this means that the content area reaches up to the top edge.
        EXPECT_EQ(shownAt(canvasWindow, {x + 59, 20}, each.colour), each.colour);
        const POINT past = onScreen(canvasWindow, {x + 60, 20});
        EXPECT_NE(displaytest::screenPixel(m_input.display(), past.x, past.y), each.colour);
        x += 70;
    }
    for (const auto& each : controls)
        each.control->releaseCore();
}

TEST_F(SkinnedCoreWindow, aDisabledButtonShowsItsDisabledLayer)
{
    useSkins("<buttonskin id='button'>"
             "<animlayer states='normal, hover, down'><file uri='normal.tga'/></animlayer>"
             "<animlayer states='disabled'><file uri='blue.tga'/></animlayer>"
             "</buttonskin>");
    const P<skin::CWindowSystem> skinned = adopt(new skin::CWindowSystem(windowSystem.get()));
    const P<CCanvasWindow> canvas = makeCanvas(skinned.get());
    const P<CButton> button = adopt(new CButton(nullptr, nullptr));
    canvas->addChild(button.get(), nullptr);
    button->setRect(skinnedControlRect);
    const HWND canvasWindow = windowOf(canvas.get());
    InvalidateRect(canvasWindow, nullptr, TRUE);
    const POINT inside{skinnedControlRect.x + skinnedControlRect.width / 2,
                       skinnedControlRect.y + skinnedControlRect.height / 2};
    // The third pass checks that the disabled layer goes away again. Nothing invalidates the
    // canvas within the loop, so setEnabled itself must bring about the repaint.
    for (const bool enabled : {true, false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        button->setEnabled(enabled);
        const uint32_t expected = enabled ? redPixel : bluePixel;
        EXPECT_EQ(shownAt(canvasWindow, inside, expected), expected);
    }
    button->releaseCore();
}

// A skinned button is clicked on the release, while its canvas may still
// hold the mouse (it captures it for a child that takes drags, the slider
// bar here): a message box opened by the click must take a real click.
TEST_F(SkinnedCoreWindow, aMessageBoxOpenedByAClickTakesAClick)
{
    // The pointer over the button starts the canvas's hover timer.
    const testsupport::ScopedTimerManager timers;
    useSkins("<buttonskin id='button'><animlayer states='*'><file uri='normal.tga'/></animlayer></buttonskin>");
    const P<skin::CWindowSystem> skinned = adopt(new skin::CWindowSystem(windowSystem.get()));
    const P<CCanvasWindow> canvas = makeCanvas(skinned.get());
    const P<CButton> button = adopt(new CButton(nullptr, nullptr));
    const P<CSliderBar> slider = adopt(new CSliderBar(nullptr, nullptr));
    canvas->addChild(button.get(), nullptr);
    button->setRect(skinnedControlRect);
    canvas->addChild(slider.get(), nullptr);
    slider->setRect({100, 20, 100, 30});
    // Stays -1 until the message box has returned, which is what the wait below looks for.
    int32_t answer = -1;
    const P<CPressAction> opensBox = adopt(new CPressAction([&] {
        // The answer has to be lined up before the box opens, because showMessageBox returns only
        // when the box is closed, and it must stay in scope until then.
        displaytest::DialogAnswers answers({displaytest::clickButton(m_input, IDNO)});
        answer = korvo::gui::win32::CMessageBoxFactory().showMessageBox(
            frame.get(), String::fromLatin1Literal("Asked"), String::fromLatin1Literal("Really?"),
            messageBoxQuestion, messageBoxYesNo);
    }));
    button->addButtonListener(opensBox.get());
    const HWND canvasWindow = windowOf(canvas.get());
    InvalidateRect(canvasWindow, nullptr, TRUE);
    const POINT inside{skinnedControlRect.x + skinnedControlRect.width / 2,
                       skinnedControlRect.y + skinnedControlRect.height / 2};
    // Makes sure that the button is on the display before a real click is aimed at it.
    ASSERT_EQ(shownAt(canvasWindow, inside, redPixel), redPixel);

    const POINT screen = onScreen(canvasWindow, inside);
    m_input.moveTo(screen.x, screen.y);
    m_input.click(1);
    // The pump delivers the click, whose handler opens the box and runs its own message loop, so
    // the wait goes on only after the box has been answered.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return answer != -1; }));
    EXPECT_EQ(answer, messageBoxAnswerNo);
    button->releaseCore();
    slider->releaseCore();
}

// Tab and Shift+Tab walk the frame's sequence over skinned and native
// buttons, the focused skinned button shows a focus frame, and Space or
// Enter press the focused button: real keys.
TEST_F(SkinnedCoreWindow, theKeyboardWalksTheButtonsAndPressesTheFocusedOne)
{
    useSkins("<buttonskin id='button'><animlayer states='*'><file uri='normal.tga'/></animlayer></buttonskin>");
    const P<skin::CWindowSystem> skinned = adopt(new skin::CWindowSystem(windowSystem.get()));
    const P<CCanvasWindow> canvas = makeCanvas(skinned.get());
    const P<CButton> first = adopt(new CButton(nullptr, nullptr));
    // A window system given to the constructor takes the place of the canvas's, so this one button
    // is a native window between two skinned ones.
    const P<CButton> native = adopt(new CButton(nullptr, windowSystem.get()));
    const P<CButton> last = adopt(new CButton(nullptr, nullptr));
    const std::pair<CButton*, CRect> placed[] = {
        {first.get(), skinnedControlRect}, {native.get(), {100, 20, 80, 30}}, {last.get(), {200, 20, 40, 30}}};
    std::vector<std::string> pressed;
    // Holds the listeners for the length of the test, since the buttons are given plain pointers.
    std::vector<P<CPressAction>> actions;
    const P<IArray> members = newArray();
    for (const auto& [button, rect] : placed) {
        canvas->addChild(button, nullptr);
        button->setRect(rect);
        const std::string name = button == first.get() ? "first" : button == native.get() ? "native" : "last";
        // The name is captured by value because it ends with the loop pass, while the list lives
        // on and is captured by reference.
        actions.push_back(adopt(new CPressAction([&pressed, name] { pressed.push_back(name); })));
        button->addButtonListener(actions.back().get());
        members->add(P<IBase>(button));
    }
    const P<CCycleWindowSequence> sequence = adopt(new CCycleWindowSequence);
    // The order of the array is the order of the Tab key: first, native, last.
    sequence->addWindows(members->getEnum().get());
    for (const auto& [button, rect] : placed)
        button->setWindowSequence(sequence.get());
    // The frame needs the sequence too, since it has the focus when the first Tab arrives.
    frame->setWindowSequence(sequence.get());
    const HWND canvasWindow = windowOf(canvas.get());
    InvalidateRect(canvasWindow, nullptr, TRUE);
    // Three pixels in from the corner, at 23, 23, lies on the line of the focus frame: skin colour
    // without the focus, black with it.
    const POINT firstCorner{skinnedControlRect.x + 3, skinnedControlRect.y + 3};
    ASSERT_EQ(shownAt(canvasWindow, firstCorner, redPixel), redPixel);
    frame->setFocus();
    // Real keys go to the window that holds the display's keyboard focus, and that arrives later
    // than setFocus returns. A key sent too early would miss the frame.
    ASSERT_TRUE(displaytest::waitForKeyboard(m_input.display(), windowOf(frame.get())));
    // Keys take effect only when their messages are pumped, so each step waits for the focus
    // before the next key is sent.
    const auto focusMovesTo = [](CButton* button) {
        return displaytest::pumpUntil([&] { return button->hasFocus(); });
    };
    const auto shiftTab = [&] { m_input.chord({XK_Shift_L, XK_Tab}); };

    m_input.tap(XK_Tab);
    ASSERT_TRUE(focusMovesTo(first.get()));
    EXPECT_EQ(shownAt(canvasWindow, firstCorner, blackPixel), blackPixel) << "the focus frame";
    m_input.tap(XK_Tab);
    ASSERT_TRUE(focusMovesTo(native.get()));
    // The native button must hold the Win32 focus itself; asking the widget alone would not show
    // that.
    EXPECT_EQ(GetFocus(), windowOf(native.get()));
    EXPECT_FALSE(first->hasFocus());
    EXPECT_EQ(shownAt(canvasWindow, firstCorner, redPixel), redPixel) << "the focus frame is gone";
    m_input.tap(XK_Tab);
    ASSERT_TRUE(focusMovesTo(last.get()));
    // The walk goes first, native, last, then back to native and to first, so it does not depend
    // on what happens at the ends of the sequence.
    shiftTab();
    ASSERT_TRUE(focusMovesTo(native.get()));
    m_input.tap(XK_Return);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return pressed.size() == 1; }));
    shiftTab();
    ASSERT_TRUE(focusMovesTo(first.get()));
    // Space and Enter each press once, which takes the list from one entry to three. The final
    // comparison also checks the order and that no other button was pressed.
    m_input.tap(XK_space);
    m_input.tap(XK_Return);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return pressed.size() == 3; }));
    EXPECT_EQ(pressed, (std::vector<std::string>{"native", "first", "first"}));
    for (const auto& [button, rect] : placed)
        button->releaseCore();
}

}

// A focused skinned check box or slider shows a focus frame inside its edge,
// as a button does, and loses it with the focus.
TEST_F(SkinnedCoreWindow, aFocusedCheckBoxOrSliderShowsAFocusFrame)
{
    useSkins("<checkboxskin id='checkbox'><animlayer states='*'><file uri='blue.tga'/></animlayer></checkboxskin>"
             "<sliderbarskin id='sliderbar'><background><animlayer states='*'><file uri='yellow.tga'/>"
             "</animlayer></background></sliderbarskin>");
    const P<skin::CWindowSystem> skinned = adopt(new skin::CWindowSystem(windowSystem.get()));
    const P<CCanvasWindow> canvas = makeCanvas(skinned.get());
    // Each row carries its own rectangle and colour, so the loop can work out the points to
    // sample: 23, 23 and 25, 25 for the check box, 103, 23 and 105, 25 for the slider.
    const struct {
        const char* name;
        P<IWindow> control;
        CRect rect;
        uint32_t colour;
    } controls[] = {
        {"check box", adopt<IWindow>(new CCheckBox(nullptr, nullptr)), skinnedControlRect, bluePixel},
        {"slider", adopt<IWindow>(new CSliderBar(nullptr, nullptr)), {100, 20, 60, 40}, yellowPixel},
    };
    for (const auto& each : controls) {
        canvas->addChild(each.control.get(), nullptr);
        each.control->setRect(each.rect);
    }
    const HWND canvasWindow = windowOf(canvas.get());
    InvalidateRect(canvasWindow, nullptr, TRUE);
    // Starts with the focus on the frame, so that neither control shows a focus frame when its
    // plain colour is checked.
    frame->setFocus();
    for (const auto& each : controls) {
        SCOPED_TRACE(each.name);
        const POINT corner{each.rect.x + 3, each.rect.y + 3};
        ASSERT_EQ(shownAt(canvasWindow, corner, each.colour), each.colour);
        each.control->setFocus();
        ASSERT_TRUE(displaytest::pumpUntil([&] { return each.control->hasFocus(); }));
        EXPECT_EQ(shownAt(canvasWindow, corner, blackPixel), blackPixel) << "the focus frame";
        // Two pixels further in than the corner point the skin must show again, so the focus frame
        // is a thin line and does not cover the control.
        const POINT inside{each.rect.x + 5, each.rect.y + 5};
        EXPECT_EQ(shownAt(canvasWindow, inside, each.colour), each.colour) << "the skin inside the frame";
        // The focus goes back to the frame and not on to the next control, so losing it is checked
        // by itself and the next pass starts without it.
        frame->setFocus();
        ASSERT_TRUE(displaytest::pumpUntil([&] { return !each.control->hasFocus(); }));
        EXPECT_EQ(shownAt(canvasWindow, corner, each.colour), each.colour) << "the focus frame is gone";
    }
    for (const auto& each : controls)
        each.control->releaseCore();
}
