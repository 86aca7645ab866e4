// The native cores of push buttons, image buttons, check boxes and select
// fields on "BUTTON" controls, clicked through XTEST.
#include "TextControlFixture.h"

#include "korvo/Array.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/native/controls/CoreButton.h"
#include "korvo/gui/native/controls/CoreCheckBox.h"
#include "korvo/gui/native/controls/CoreImageButton.h"
#include "korvo/gui/widgets/CButton.h"
#include "korvo/gui/widgets/CCheckBox.h"
#include "korvo/gui/widgets/CImageButton.h"
#include "korvo/gui/widgets/CSelectField.h"
#include "korvo/gui/window/CCycleWindowSequence.h"
#include "support/MemoryDc.h"

// The X headers after the framework's, whose names their macros would trip on.
#include "support/display/PumpMessages.h"
#include "support/display/XTestInput.h"
#include "winapi/display/WidgetHost.h"

#include <functional>
#include <string>
#include <vector>

using korvo::adopt;
using korvo::CRect;
using korvo::CSize;
using korvo::P;
using korvo::gui::SLayoutSize;
using namespace nativetest;

namespace {

// Where the controls go in the frame's client area, which is at (100, 100)
// on the screen.
constexpr CRect buttonRect{20, 30, 100, 30};
// Screen coordinates of the middle of buttonRect: 100 + 20 + 50 = 170 across and 100 + 30 + 15 =
// 145 down. They must be changed together with buttonRect or the frame's position, or the clicks
// miss.
constexpr POINT buttonCentre{100 + 20 + 50, 100 + 30 + 15};

// Records calls into a shared log.
class CPressLog : public korvo::CObject, public virtual korvo::gui::IButtonListener {
public:
    // The log is held by reference and must outlive this object. Several objects share one log,
    // which is how a test sees the order of calls between them.
    CPressLog(std::vector<std::string>& log, std::string name, std::function<void()> onPress = {})
        : m_log(log)
        , m_name(std::move(name))
        , m_onPress(std::move(onPress))
    {
    }
    void buttonPressed(korvo::gui::IButton*) override
    {
        // The name is logged before the action runs, so the log keeps the order of the calls even
        // when the action changes the list of listeners.
        m_log.push_back(m_name);
        if (m_onPress)
            m_onPress();
    }
    void callback(korvo::IBase*) { m_log.push_back(m_name); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    std::function<void()> m_onPress;
};

class CStateCounter : public korvo::CObject, public virtual korvo::gui::ICheckBoxStateListener {
public:
    void checkBoxStateChanged(korvo::gui::ICheckBox*) override { ++changes; }
    int changes = 0;
};

// Adds a real mouse pointer to the text control fixture. Controls are placed at buttonRect, where
// click() aims, so a test that needs a second control must put it elsewhere.
class ButtonCores : public TextControlTest {
protected:
    void TearDown() override
    {
        // Takes the pointer away from the place of the controls, so that the next test's button
        // does not appear beneath it, and then handles the messages this movement causes.
        m_x.moveTo(1200, 1000);
        displaytest::pumpPending();
    }

    // A front under the frame at controlRect, with its core.
    template <class TFront>
    P<TFront> placed(const char* text)
    {
        P<TFront> front = addControl<TFront>(text);
        front->setRect(buttonRect);
        // Paints what is pending in the frame now, before a test clicks or measures.
        UpdateWindow(windowOf(frame.get()));
        return front;
    }
    P<korvo::gui::CImageButton> imageButton(const char* text, korvo::gui::IImage* image)
    {
        // Built by hand because the picture goes in through the constructor, then taken through
        // the steps of parent, core and rectangle.
        const P<korvo::gui::CImageButton> front = adopt(new korvo::gui::CImageButton(
            testsupport::fromUtf8(text), image, nullptr, nullptr, nullptr, nullptr, nullptr));
        frame->addChild(front.get(), nullptr);
        front->ensureCore();
        front->setRect(buttonRect);
        return front;
    }

    // A real click in the middle of the control; true once the parent's
    // core has handled the control's notification.
    void click()
    {
        // This only sends the input. Nothing need have been handled when it returns, and it
        // reports nothing, so callers pump messages until they see the effect they expect.
        m_x.moveTo(buttonCentre.x, buttonCentre.y);
        m_x.click(1);
    }

    static std::u16string windowText(HWND window)
    {
        char16_t text[64] = {};
        // Cut to 63 characters and the terminating zero, which is more than the texts used here
        // need.
        GetWindowTextW(window, text, 64);
        return text;
    }
    static SLayoutSize limit(korvo::gui::IWindow* front, int32_t type) { return coreOf(front)->getSizeLimit(type); }

    displaytest::XTestInput m_x;
};

// An opaque picture of one colour (0x00RRGGBB).
P<korvo::gui::IRGBAImage> picture(CSize size, uint32_t colour)
{
    const P<korvo::gui::CRGBAPixelFormat> format = korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    P<korvo::gui::IRGBAImage> image = korvo::gui::newRGBAImage(size, *format);
    for (int32_t y = 0; y < size.height; ++y) {
        // The stride counts bytes, so the row is found with the byte pointer before the cast to
        // whole pixels.
        auto* row = reinterpret_cast<uint32_t*>(image->getFirstRow() + y * image->getStride());
        for (int32_t x = 0; x < size.width; ++x)
            row[x] = 0xFF000000u | colour;
    }
    // Must follow the loop, because the alpha values just written decide whether the image counts
    // as opaque.
    image->updateOpaque();
    return image;
}

TEST_F(ButtonCores, buttonTextShowsAmpersandsLiterallyAndReadsThemBack)
{
    struct Case {
        const char* text;
        std::u16string inControl;
        const char* shownByWidget;
    };
    // A button control takes a single ampersand as the mark of a mnemonic, so the core doubles
    // each one: "&&" becomes four in the control and is shown as two again.
    const Case cases[] = {
        {"Fish & Chips", u"Fish && Chips", "Fish & Chips"},
        {"&&", u"&&&&", "&&"},
        {"&Save", u"&&Save", "&Save"},
        {"", u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const P<korvo::gui::CButton> button = placed<korvo::gui::CButton>(c.text);
        const HWND control = windowOf(button.get());
        EXPECT_EQ(windowText(control), c.inControl);
        // Reading goes the other way and halves the ampersands, so the front gets back exactly the
        // text it set.
        EXPECT_EQ(testsupport::utf8(coreOf(button.get())->getText()), c.text);
        GtkWidget* widget = winapi::display::hostedWidgetOf(control);
        ASSERT_NE(widget, nullptr);
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), c.shownByWidget);
        // GTK reports this key when a label has no mnemonic, which shows that the S of "&Save" did
        // not become one.
        EXPECT_EQ(gtk_label_get_mnemonic_keyval(GTK_LABEL(label)), guint{GDK_KEY_VoidSymbol});
        // The front's own setter goes through the core again.
        button->setText(testsupport::fromUtf8(c.text));
        EXPECT_EQ(windowText(control), c.inControl);
        // Makes room for the next case, whose button goes to the same rectangle.
        frame->removeChild(button.get());
    }
}

TEST_F(ButtonCores, checkFieldTextsKeepTheirMnemonics)
{
    const P<korvo::gui::CCheckBox> box = placed<korvo::gui::CCheckBox>("&Save");
    // Unlike a push button, a check box passes its text on unchanged, so the ampersand still marks
    // the S as its mnemonic.
    EXPECT_EQ(windowText(windowOf(box.get())), u"&Save");
}

TEST_F(ButtonCores, sizesComeFromTheTextAndTheMetrics)
{
    const P<korvo::gui::CButton> button = placed<korvo::gui::CButton>("");
    const HWND control = windowOf(button.get());
    // The expected sizes are built from measurements of the control's own font, so they hold
    // whatever font the machine provides.
    const int line = fontHeight(control);
    const int cancel = textWidth(control, u"Cancel");
    ASSERT_GT(line, 0);
    // Edges 2, small icons 16.
    EXPECT_EQ(limit(button.get(), 1), (SLayoutSize{12, line + 7, true, true}));
    EXPECT_EQ(limit(button.get(), 0), (SLayoutSize{12, line + 7, true, true}));
    button->setText(testsupport::fromUtf8("Cancel"));
    EXPECT_EQ(limit(button.get(), 1), (SLayoutSize{cancel + 12, line + 7, true, true}));

    const P<korvo::gui::CCheckBox> box = placed<korvo::gui::CCheckBox>("");
    const P<korvo::gui::CSelectField> field = placed<korvo::gui::CSelectField>("Cancel");
    // The mark takes 20 pixels beside the text. The height is that of a line but not less than the
    // 16 of a small icon, so a small font does not cut the mark.
    EXPECT_EQ(limit(box.get(), 1), (SLayoutSize{20, std::max(line, 16), true, true}));
    EXPECT_EQ(limit(field.get(), 0), (SLayoutSize{cancel + 20, std::max(line, 16), true, true}));

    const P<korvo::gui::CImageButton> withPicture = imageButton("Cancel", picture({24, 30}, 0xFF0000).get());
    // Width is the text, the picture's 24, a gap of 2 and the 12 around the content. Height
    // follows the taller of picture and line, here 30 + 7 = 37, which needs a font whose line is
    // no taller than 30.
    EXPECT_EQ(limit(withPicture.get(), 1), (SLayoutSize{cancel + 24 + 2 + 12, 30 + 7, true, true}));

    for (korvo::gui::IWindow* front :
         std::initializer_list<korvo::gui::IWindow*>{button.get(), box.get(), field.get(), withPicture.get()})
        EXPECT_EQ(limit(front, 2), (SLayoutSize{-1, -1, true, true}));
}

TEST_F(ButtonCores, aClickCallsListenersNewestFirstThenCallbacksNewestFirst)
{
    std::vector<std::string> log;
    const P<korvo::gui::CButton> button = placed<korvo::gui::CButton>("Press");
    const P<CPressLog> first = adopt(new CPressLog(log, "first listener"));
    const P<CPressLog> second = adopt(new CPressLog(log, "second listener"));
    const P<CPressLog> firstCallback = adopt(new CPressLog(log, "first callback"));
    const P<CPressLog> secondCallback = adopt(new CPressLog(log, "second callback"));
    button->addButtonListener(first.get());
    // Registered through the other method on purpose: both kinds of listener share one order, so
    // this later one is called before the first.
    button->addKeptButtonListener(second.get());
    korvo::addCallback(button->getCallbacks(), korvo::makeMethodCallback(firstCallback.get(), &CPressLog::callback));
    korvo::addCallback(button->getCallbacks(),
                       korvo::makeMethodCallback(secondCallback.get(), &CPressLog::callback));
    click();
    // The wait ends with the fourth entry, and the comparison after it checks the order. Callbacks
    // come after the last listener, although they form a list of their own.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return log.size() >= 4; }));
    EXPECT_EQ(log,
              (std::vector<std::string>{"second listener", "first listener", "second callback", "first callback"}));
    korvo::clearCallbacks(button->getCallbacks());
}

TEST_F(ButtonCores, listenersRegisteredBeforeTheCoreAreCalled)
{
    std::vector<std::string> log;
    const P<CPressLog> early = adopt(new CPressLog(log, "early"));
    const P<korvo::gui::CButton> button = adopt(new korvo::gui::CButton(nullptr, nullptr));
    button->setText(testsupport::fromUtf8("Press"));
    // Text and listener are set while the button has no core and are not set again, so the core
    // made below has to work with what the front already holds.
    button->addButtonListener(early.get());
    frame->addChild(button.get(), nullptr);
    button->ensureCore();
    button->setRect(buttonRect);
    click();
    ASSERT_TRUE(displaytest::pumpUntil([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"early"});
}

// The walk over the listeners ran to a count taken before it, past the end
// of a list that a listener had shortened.
TEST_F(ButtonCores, aListenerRemovingListenersDuringThePressEndsTheWalkSafely)
{
    std::vector<std::string> log;
    const P<korvo::gui::CButton> button = placed<korvo::gui::CButton>("Press");
    const P<CPressLog> oldest = adopt(new CPressLog(log, "oldest"));
    const P<CPressLog> middle = adopt(new CPressLog(log, "middle"));
    const P<CPressLog> younger = adopt(new CPressLog(log, "younger"));
    // Declared first and assigned afterwards because its action captures the variable by reference
    // and reads it at the time of the press, when it is filled.
    P<CPressLog> newest;
    newest = adopt(new CPressLog(log, "newest", [&] {
        // The list runs oldest, middle, younger, newest and is walked from the end. During the
        // first call the last two entries go, so the walk must continue with middle and leave out
        // younger, which had not been called yet.
        button->removeButtonListener(newest.get());
        button->removeButtonListener(younger.get());
    }));
    for (CPressLog* listener : {oldest.get(), middle.get(), younger.get(), newest.get()})
        button->addButtonListener(listener);
    click();
    ASSERT_TRUE(displaytest::pumpUntil([&] { return log.size() >= 3; }));
    // Handles whatever is still waiting, so that an unwanted fourth call would appear in the log
    // before it is compared.
    displaytest::pumpPending();
    EXPECT_EQ(log, (std::vector<std::string>{"newest", "middle", "oldest"}));
}

TEST_F(ButtonCores, checkBoxShowsTheFrontsStateAndClicksToggleItOnce)
{
    const P<korvo::gui::CCheckBox> box = adopt(new korvo::gui::CCheckBox(nullptr, nullptr));
    box->setText(testsupport::fromUtf8("Check"));
    // Set before the core exists, so the new control has to take its state from the front when it
    // is made.
    box->setChecked(true);
    frame->addChild(box.get(), nullptr);
    box->ensureCore();
    box->setRect(buttonRect);
    const HWND control = windowOf(box.get());
    EXPECT_EQ(SendMessageW(control, BM_GETCHECK, 0, 0), BST_CHECKED);
    GtkWidget* widget = winapi::display::hostedWidgetOf(control);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)));

    const P<CStateCounter> counter = adopt(new CStateCounter);
    box->addStateListener(counter.get());
    // The box starts checked, so the first click clears it, the second sets it and the third
    // clears it again.
    for (const bool expected : {false, true, false}) {
        const int before = counter->changes;
        click();
        ASSERT_TRUE(displaytest::pumpUntil([&] { return counter->changes > before; }));
        // Waiting for one change is not enough: a click that toggled twice would end the wait at
        // the first. Pumping the rest lets a second change be counted.
        displaytest::pumpPending();
        EXPECT_EQ(counter->changes, before + 1);
        EXPECT_EQ(box->isChecked(), expected);
        EXPECT_EQ(SendMessageW(control, BM_GETCHECK, 0, 0), expected ? BST_CHECKED : BST_UNCHECKED);
        // Front, control and GTK widget each hold a state of their own, and the three must agree
        // after every click.
        EXPECT_EQ(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)) != FALSE, expected);
    }
    box->removeStateListener(counter.get());
}

// Counts the BM_SETCHECK messages a control gets.
class CSetCheckCounter : public korvo::CObject, public virtual korvo::gui::win32::IWin32MessageHandler {
public:
    bool handleMessage(korvo::gui::ICoreWindow*, LRESULT&, UINT message, WPARAM, LPARAM) override
    {
        sent += message == BM_SETCHECK ? 1 : 0;
        // Returning false lets the message go on to the control, so counting does not alter what
        // the box does.
        return false;
    }
    int sent = 0;
};

TEST_F(ButtonCores, theStateShownIsNotSentAgain)
{
    const P<korvo::gui::CCheckBox> box = placed<korvo::gui::CCheckBox>("Check");
    auto* core = coreAs<korvo::gui::win32::CCoreCheckBox>(box.get());
    const P<CSetCheckCounter> counter = adopt(new CSetCheckCounter);
    core->addMessageHandlerFrail(counter.get());
    // The box is clear already, so this sends nothing. Of the two calls with true below, the first
    // sends a message and the second finds the state shown, which makes one in all.
    core->setChecked(false);
    EXPECT_EQ(counter->sent, 0);
    core->setChecked(true);
    core->setChecked(true);
    EXPECT_EQ(counter->sent, 1);
    EXPECT_TRUE(core->isChecked());
    core->removeMessageHandler(counter.get());
}

TEST_F(ButtonCores, clickingASelectFieldSelectsItAndDeselectsTheGroupsOther)
{
    const P<korvo::gui::CSelectField> clicked = placed<korvo::gui::CSelectField>("Clicked");
    const P<korvo::gui::CSelectField> other = addControl<korvo::gui::CSelectField>("Other");
    // Lower in the frame, from 200 to 230 on the screen, so the click at height 145 reaches only
    // the first field.
    other->setRect(CRect{20, 100, 100, 30});
    const P<korvo::gui::CCycleWindowSequence> group = korvo::gui::createCycleWindowSequence();
    const P<korvo::CArray> members = adopt(new korvo::CArray);
    members->add(P<korvo::IBase>(static_cast<korvo::gui::IWindow*>(clicked.get())));
    members->add(P<korvo::IBase>(static_cast<korvo::gui::IWindow*>(other.get())));
    group->addWindows(members->getEnum().get());
    // Each field is told its group as well as being a member of it. The click below relies on this
    // to find the field it must deselect.
    clicked->setSelectGroup(group.get());
    other->setSelectGroup(group.get());
    // Selected beforehand, so that the click has something to deselect. Otherwise the checks for
    // an unselected field would pass without the group doing anything.
    other->setSelected(true);
    const HWND otherControl = windowOf(other.get());
    EXPECT_EQ(SendMessageW(otherControl, BM_GETCHECK, 0, 0), BST_CHECKED);

    click();
    ASSERT_TRUE(displaytest::pumpUntil([&] { return clicked->isSelected(); }));
    EXPECT_EQ(SendMessageW(windowOf(clicked.get()), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(other->isSelected());
    EXPECT_EQ(SendMessageW(otherControl, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(winapi::display::hostedWidgetOf(otherControl))));

    // A second click on the selected field changes nothing.
    click();
    displaytest::pumpPending();
    // A check box would have been cleared by this click. A select field stays selected, and the
    // other one stays clear.
    EXPECT_TRUE(clicked->isSelected());
    EXPECT_EQ(SendMessageW(windowOf(clicked.get()), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(other->isSelected());
}

class ImageButtonPainting : public ButtonCores {
protected:
    // Paints the button as its parent asks it to, into a memory DC.
    void paint(korvo::gui::IWindow* front, testsupport::MemoryDc& memory, UINT state)
    {
        // Fills in the structure that Windows sends to the parent of an owner-drawn button. The
        // item state is chosen by the test and the drawing goes to the memory DC, so the result
        // depends neither on the pointer nor on what the screen shows.
        const HWND control = windowOf(front);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(GetWindowLongPtrW(control, GWLP_ID));
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = control;
        item.hDC = memory.dc();
        item.rcItem = RECT{0, 0, buttonRect.width, buttonRect.height};
        // The message goes to the parent, not to the button, and its wParam carries the control's
        // id, as WM_DRAWITEM requires. The parent's core has to pass it on to the button's core.
        // The result is kept so that a test can check it was handled.
        m_handled = SendMessageW(GetParent(control), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }

    LRESULT m_handled = 0;
};

// Written as 0x00RRGGBB, the order in which MemoryDc returns its pixels.
constexpr uint32_t greenPixel = 0x00FF00;
constexpr uint32_t whitePixel = 0xFFFFFF;

// The columns and rows that hold a pixel of the colour.
RECT extentOf(const testsupport::MemoryDc& memory, uint32_t colour)
{
    // Starts inside out, so the first match sets all four edges. If no pixel matches, right and
    // bottom stay -1, which the callers use as the sign for none. Otherwise right and bottom are
    // exclusive, one past the last match.
    RECT found{buttonRect.width, buttonRect.height, -1, -1};
    for (int y = 0; y < buttonRect.height; ++y) {
        for (int x = 0; x < buttonRect.width; ++x) {
            if (memory.colour(x, y) != colour)
                continue;
            found.left = std::min<LONG>(found.left, x);
            found.top = std::min<LONG>(found.top, y);
            found.right = std::max<LONG>(found.right, x + 1);
            found.bottom = std::max<LONG>(found.bottom, y + 1);
        }
    }
    return found;
}

TEST_F(ImageButtonPainting, placesThePictureAndTheText)
{
    // The content lies 3 pixels inside the classic frame: 94 x 24 at (3, 3).
    struct Case {
        const char* text;
        RECT picture;
    };
    // Without text the 10 × 10 picture is centred in the content: (94 - 10) / 2 = 42 across and
    // (24 - 10) / 2 = 7 down, so it starts at 45, 10. With text it moves to the left edge, 3, and
    // keeps its height.
    const Case cases[] = {
        {"", RECT{3 + 42, 3 + 7, 3 + 42 + 10, 3 + 7 + 10}},
        {"Go", RECT{3, 3 + 7, 3 + 10, 3 + 7 + 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const P<korvo::gui::CImageButton> button = imageButton(c.text, picture({10, 10}, greenPixel).get());
        // CColor takes this number with blue in the high byte, so the text appears as 0x0000FF in
        // the memory DC's order, which is the colour searched for below.
        button->setTextColor(korvo::CColor(0xFF0000));
        testsupport::MemoryDc memory(buttonRect.width, buttonRect.height, whitePixel);
        paint(button.get(), memory, 0);
        EXPECT_EQ(m_handled, 1);
        const RECT shown = extentOf(memory, greenPixel);
        EXPECT_EQ(shown.left, c.picture.left);
        EXPECT_EQ(shown.top, c.picture.top);
        EXPECT_EQ(shown.right, c.picture.right);
        EXPECT_EQ(shown.bottom, c.picture.bottom);
        if (*c.text) {
            // Left-aligned two pixels right of the picture, centred in height.
            const HWND control = windowOf(button.get());
            const RECT ink = extentOf(memory, 0x0000FF);
            ASSERT_GE(ink.right, 0);
            // The text begins at 3 + 10 + 2 = 15. Glyphs need not fill their cell, and pixels
            // blended at their edges do not match the pure colour, so the ink is only required to
            // lie within the text's box.
            EXPECT_GE(ink.left, 3 + 10 + 2);
            EXPECT_LE(ink.right, 3 + 10 + 2 + textWidth(control, u"Go"));
            const int line = fontHeight(control);
            EXPECT_GE(ink.top, 3 + (24 - line) / 2);
            EXPECT_LE(ink.bottom, 3 + (24 - line) / 2 + line);
        }
        frame->removeChild(button.get());
    }
}

TEST_F(ImageButtonPainting, textWithoutPictureIsCentred)
{
    const P<korvo::gui::CImageButton> button = imageButton("Centre", nullptr);
    button->setTextColor(korvo::CColor(0xFF0000));
    testsupport::MemoryDc memory(buttonRect.width, buttonRect.height, whitePixel);
    paint(button.get(), memory, 0);
    const RECT ink = extentOf(memory, 0x0000FF);
    const int width = textWidth(windowOf(button.get()), u"Centre");
    // The text's box is centred in the 94 pixels of content, which begin at 3.
    const int left = 3 + (94 - width) / 2;
    EXPECT_GE(ink.left, left);
    EXPECT_LE(ink.right, left + width);
    // Keeps the ink near the left edge of that box. The two limits above would also accept a few
    // pixels anywhere inside it.
    EXPECT_LT(ink.left - left, 4);
}

TEST_F(ImageButtonPainting, frameFollowsTheItemStateDisabledFirst)
{
    struct Case {
        const char* name;
        UINT state;
        int face;
        int outerTopLeft;
    };
    // The outermost pixel at the top left tells a raised frame from a pressed one. The last case
    // sets three states at once: disabled wins over selected, so the frame stays raised although
    // ODS_SELECTED is set.
    const Case cases[] = {
        {"normal", 0, COLOR_BTNFACE, COLOR_3DLIGHT},
        {"pressed", ODS_SELECTED, COLOR_BTNFACE, COLOR_3DDKSHADOW},
        {"hot", ODS_HOTLIGHT, COLOR_3DLIGHT, COLOR_3DLIGHT},
        {"disabled default", ODS_DISABLED | ODS_DEFAULT | ODS_SELECTED, COLOR_BTNFACE, COLOR_3DLIGHT},
    };
    const P<korvo::gui::CImageButton> button = imageButton("", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::MemoryDc memory(buttonRect.width, buttonRect.height, whitePixel);
        paint(button.get(), memory, c.state);
        const auto pixel = [](int colourIndex) {
            // A COLORREF holds red in its low byte, so the channels are put in the opposite order
            // to compare with the memory DC's pixels.
            const COLORREF colour = GetSysColor(colourIndex);
            return static_cast<uint32_t>((GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
        };
        // The middle of the button shows the bare face, because this button has neither text nor
        // picture.
        EXPECT_EQ(memory.colour(50, 15), pixel(c.face));
        EXPECT_EQ(memory.colour(0, 0), pixel(c.outerTopLeft));
    }
}

TEST_F(ImageButtonPainting, aDisabledButtonGreysItsTextAndFadesItsPicture)
{
    const P<korvo::gui::CImageButton> button = imageButton("Go", picture({10, 10}, greenPixel).get());
    button->setTextColor(korvo::CColor(0xFF0000));
    const COLORREF greyText = GetSysColor(COLOR_GRAYTEXT);
    const uint32_t grey = (GetRValue(greyText) << 16) | (GetGValue(greyText) << 8) | GetBValue(greyText);
    // Pixels of the colour where the text goes, inside the frame.
    const auto textInk = [](const testsupport::MemoryDc& memory, uint32_t colour) {
        // Counting starts at column 15, right of the picture and the gap, and stays 3 pixels
        // inside the edge, so neither the picture nor the frame can be counted as text.
        int count = 0;
        for (int y = 3; y < buttonRect.height - 3; ++y)
            for (int x = 3 + 10 + 2; x < buttonRect.width - 3; ++x)
                count += memory.colour(x, y) == colour ? 1 : 0;
        return count;
    };
    // The picture stands at 3, 10 and is 10 pixels wide, so its middle is 8, 15.
    const POINT pictureCentre{3 + 5, 3 + 7 + 5};
    testsupport::MemoryDc enabled(buttonRect.width, buttonRect.height, whitePixel);
    paint(button.get(), enabled, 0);
    EXPECT_EQ(enabled.colour(pictureCentre.x, pictureCentre.y), greenPixel);
    EXPECT_GT(textInk(enabled, 0x0000FF), 0);
    // Shows that the grey does not occur there while the button is enabled, so that finding it
    // below means something.
    EXPECT_EQ(textInk(enabled, grey), 0);

    testsupport::MemoryDc disabled(buttonRect.width, buttonRect.height, whitePixel);
    paint(button.get(), disabled, ODS_DISABLED);
    EXPECT_EQ(textInk(disabled, 0x0000FF), 0);
    EXPECT_GT(textInk(disabled, grey), 0);
    const uint32_t faded = disabled.colour(pictureCentre.x, pictureCentre.y);
    EXPECT_NE(faded, greenPixel);
    // Compares the green channel with the red one. The exact faded value is left open, but a
    // picture that had turned plain grey would fail.
    EXPECT_GT(faded >> 8 & 0xFF, faded >> 16 & 0xFF) << "still a green picture: " << std::hex << faded;
}

TEST_F(ImageButtonPainting, aFocusedButtonShowsADottedFrameInItsTextColour)
{
    const P<korvo::gui::CImageButton> button = imageButton("", nullptr);
    button->setTextColor(korvo::CColor(0xFF0000));
    constexpr uint32_t blue = 0x0000FF;
    // The pass without focus is the counterpart: the same pixels must then not be blue, so the
    // dots cannot come from another part of the painting.
    for (const UINT state : {UINT{0}, UINT{ODS_FOCUS}}) {
        SCOPED_TRACE(state);
        testsupport::MemoryDc memory(buttonRect.width, buttonRect.height, whitePixel);
        paint(button.get(), memory, state);
        const bool focused = state == ODS_FOCUS;
        // Every other pixel along the frame, three pixels inside the edge.
        EXPECT_EQ(memory.colour(3, 3) == blue, focused);
        EXPECT_EQ(memory.colour(5, 3) == blue, focused);
        EXPECT_NE(memory.colour(4, 3), blue);
        // Row 26 is the last one inside the 3-pixel edge of the 30 rows, so the left side of the
        // dotted frame is followed down to its corner.
        EXPECT_EQ(memory.colour(3, buttonRect.height - 4) == blue, focused);
    }
}

TEST_F(ImageButtonPainting, aNewPictureWaitsForTheNextPaint)
{
    const P<korvo::gui::CImageButton> button = imageButton("", picture({10, 10}, greenPixel).get());
    const HWND control = windowOf(button.get());
    // Clears any painting still due, so that an update region found below could only come from
    // setImage.
    UpdateWindow(control);
    button->setImage(picture({10, 10}, 0x0000FF).get());
    RECT update{};
    // Setting a picture does not mark the control for repainting by itself.
    EXPECT_FALSE(GetUpdateRect(control, &update, FALSE));
    testsupport::MemoryDc memory(buttonRect.width, buttonRect.height, whitePixel);
    paint(button.get(), memory, 0);
    // No column of the old green is left, and the new picture ends where a centred one does, at 3
    // + 42 + 10 = 55.
    EXPECT_EQ(extentOf(memory, greenPixel).right, -1);
    EXPECT_EQ(extentOf(memory, 0x0000FF).right, 3 + 42 + 10);
}

}
