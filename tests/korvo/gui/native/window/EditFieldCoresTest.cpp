// The edit field and edit area cores on their "EDIT" controls: text-change
// listeners, read-only typing, sizes and line ends.
#include "TextControlFixture.h"

#include "korvo/gui/native/controls/ControlMeasures.h"
#include "korvo/gui/native/controls/CoreEditArea.h"
#include "korvo/gui/native/controls/CoreEditField.h"
#include "korvo/gui/widgets/CEditArea.h"
#include "korvo/gui/widgets/CEditField.h"

// The X headers after the framework's, whose names their macros would trip on.
#include "support/display/PumpMessages.h"
#include "support/display/XTestInput.h"
#include "winapi/display/WidgetHost.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using korvo::P;
using korvo::gui::CEditArea;
using korvo::gui::CEditField;
using korvo::gui::IEditField;
using korvo::gui::SLayoutSize;
using korvo::gui::win32::CCoreEditField;
using namespace nativetest;

namespace {

// Each call adds the listener's name to a vector that the listeners of a test share, so one
// comparison shows who was called, how often and in what order. The vector is held by reference
// and must outlive the listener.
class CChangeListener : public korvo::CObject, public virtual korvo::gui::IEditFieldTextChangeListener {
public:
    CChangeListener(std::string name, std::vector<std::string>& calls) : m_name(std::move(name)), m_calls(calls) {}

    // The name goes into the list before whenCalled runs, so a callback that changes the field's
    // listeners still finds this call on record. An empty whenCalled is skipped.
    void editFieldTextChanged(IEditField* field) override
    {
        m_calls.push_back(m_name);
        lastField = field;
        if (whenCalled)
            whenCalled();
    }

    // A plain pointer that keeps nothing alive: compare it only while the field still exists.
    IEditField* lastField = nullptr;
    std::function<void()> whenCalled;

private:
    std::string m_name;
    std::vector<std::string>& m_calls;
};

class EditFieldCores : public TextControlTest {
protected:
    P<CChangeListener> listener(const char* name) { return korvo::adopt(new CChangeListener(name, calls)); }

    // A shown control at the frame's (10, 10) with the focus.
    template <class TFront>
    P<TFront> addShownControl(const char* text = "")
    {
        P<TFront> front = addControl<TFront>(text);
        // The rectangle is left, top, width and height, so the control covers x 10 to 210 and y 10
        // to 70 of the frame.
        coreOf(front.get())->setRect(korvo::CRect{10, 10, 200, 60});
        UpdateWindow(windowOf(frame.get()));
        return front;
    }

    // Gives the control the focus, taps the keys through the X server and returns once the
    // toplevel has seen one release for each key. A failed ASSERT_TRUE leaves only this method, so
    // the calling test runs on with no keys typed.
    void type(korvo::gui::IWindow* front, std::initializer_list<KeySym> keys)
    {
        const HWND control = windowOf(front);
        SetFocus(control);
        // The keys reach the display's focus: the toplevel must have taken it.
        ASSERT_TRUE(displaytest::pumpUntil([&] { return GetFocus() == control && displayFocusIsIn(control); }));
        // Works off what is still queued before the hook is installed, so that an older key
        // release is not counted as one of these keys.
        displaytest::pumpPending();
        // The keys are handled before the focus moves on: the X server
        // delivers them later, to whichever widget has the focus then. The
        // toplevel takes the keys from the display (its handlers stop the
        // emission, a hook still sees it).
        KeyReleases releases{gtk_widget_get_toplevel(winapi::display::hostedWidgetOf(control))};
        const guint signal = g_signal_lookup("key-release-event", GTK_TYPE_WIDGET);
        // An emission hook sees the signal on any widget, not just this toplevel, which is why
        // countKeyRelease has to filter. It gets the address of a local variable and must be gone
        // before this method returns.
        const gulong hook = g_signal_add_emission_hook(signal, 0, countKeyRelease, &releases, nullptr);
        for (const KeySym key : keys)
            m_x.tap(key);
        // EXPECT and not ASSERT: a return at this point would leave the hook installed with a
        // pointer into a dead stack frame.
        EXPECT_TRUE(displaytest::pumpUntil([&] { return releases.count == keys.size(); }));
        g_signal_remove_emission_hook(signal, hook);
    }

    // The counter that type() shares with its hook through the hook's data pointer.
    struct KeyReleases {
        GtkWidget* toplevel;
        size_t count = 0;
    };

    // The first value of an emission is the widget it runs on. GTK passes a key on from the
    // toplevel to the focus widget, which emits the signal again, so counting the toplevel alone
    // gives one per key.
    static gboolean countKeyRelease(GSignalInvocationHint*, guint, const GValue* values, gpointer data)
    {
        auto* releases = static_cast<KeyReleases*>(data);
        if (g_value_get_object(&values[0]) == releases->toplevel)
            ++releases->count;
        // TRUE keeps the hook installed. With FALSE it would be dropped after its first call, and
        // a wait for two keys would time out.
        return TRUE;
    }

    // GetFocus tells only what the window API believes. This asks GTK whether the toplevel's focus
    // widget really has the input focus and is the hosted widget or lies inside it. The second
    // form is needed for an edit area, whose text view sits in a scrolled container.
    static bool displayFocusIsIn(HWND control)
    {
        GtkWidget* hosted = winapi::display::hostedWidgetOf(control);
        if (!hosted)
            return false;
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(gtk_widget_get_toplevel(hosted)));
        return focus && gtk_widget_has_focus(focus) && (focus == hosted || gtk_widget_is_ancestor(focus, hosted));
    }

    // Reads the text as the control stores it, without the line end conversion of getText. The
    // buffer holds 63 characters and the terminator, so longer text would be cut; if nothing is
    // copied, the zeroed buffer gives an empty string.
    static std::u16string windowText(HWND window)
    {
        char16_t buffer[64]{};
        GetWindowTextW(window, buffer, 64);
        return buffer;
    }

    std::vector<std::string> calls;
    displaytest::XTestInput m_x;
};

// Both controls get the same text, yet only the field's listener may be called, and just once. On
// Windows a multiline edit control likewise sends no EN_CHANGE for text set by the program.
TEST_F(EditFieldCores, settingTheTextReachesTheListenersOfAOneLineFieldOnly)
{
    const P<CEditField> field = addControl<CEditField>();
    const P<CEditArea> area = addControl<CEditArea>();
    const P<CChangeListener> fieldListener = listener("field");
    const P<CChangeListener> areaListener = listener("area");
    field->addTextChangeListener(fieldListener.get());
    area->addTextChangeListener(areaListener.get());
    field->setText(testsupport::fromUtf8("program"));
    area->setText(testsupport::fromUtf8("program"));
    EXPECT_EQ(calls, std::vector<std::string>{"field"});
    EXPECT_EQ(fieldListener->lastField, static_cast<IEditField*>(field.get()));
}

// The first two listeners are added before the core exists and the third after ensureCore, yet one
// setText must reach all three, last added first. Removing the middle one must leave the order of
// the others as it was.
TEST_F(EditFieldCores, listenersRunNewestFirstIncludingTheFrontsEarlierOnes)
{
    // Made by hand because the test needs a time before ensureCore in which to add listeners.
    const P<CEditField> field = korvo::adopt(new CEditField(nullptr, nullptr));
    const P<CChangeListener> first = listener("first");
    const P<CChangeListener> second = listener("second");
    const P<CChangeListener> third = listener("third");
    field->addKeptTextChangeListener(first.get());
    field->addTextChangeListener(second.get());
    frame->addChild(field.get(), nullptr);
    field->ensureCore();
    field->addTextChangeListener(third.get());
    field->setText(testsupport::fromUtf8("x"));
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "second", "first"}));

    calls.clear();
    EXPECT_TRUE(field->removeTextChangeListener(second.get()));
    field->setText(testsupport::fromUtf8("y"));
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "first"}));
}

// Guards the listener walk against entries removed while it runs (a count
// taken once would read past the shortened list).
TEST_F(EditFieldCores, aListenerMayRemoveListenersWhileCalled)
{
    const P<CEditField> field = addControl<CEditField>();
    const P<CChangeListener> first = listener("first");
    const P<CChangeListener> second = listener("second");
    const P<CChangeListener> third = listener("third");
    for (CChangeListener* each : {first.get(), second.get(), third.get()})
        field->addTextChangeListener(each);
    // The third listener was added last and so runs first. It removes the two that the walk has
    // not reached yet, and neither may be called afterwards.
    third->whenCalled = [&] {
        field->removeTextChangeListener(second.get());
        field->removeTextChangeListener(first.get());
    };
    field->setText(testsupport::fromUtf8("x"));
    EXPECT_EQ(calls, std::vector<std::string>{"third"});

    calls.clear();
    const P<CChangeListener> added = listener("added");
    // Only the third listener is left now, and it swaps itself for a new one while it is being
    // called. The test's own reference keeps it, and the function it is running, alive after the
    // removal.
    third->whenCalled = [&] {
        field->removeTextChangeListener(third.get());
        field->addTextChangeListener(added.get());
    };
    field->setText(testsupport::fromUtf8("y"));
    EXPECT_EQ(calls, std::vector<std::string>{"third"}) << "an entry added during the walk waits for the next";
    calls.clear();
    field->setText(testsupport::fromUtf8("z"));
    EXPECT_EQ(calls, std::vector<std::string>{"added"});
}

// Limit 0 stays at the width of three capitals whatever the text is, limit 1 grows with the text,
// and limit 2 is -1 by -1. With an empty field, limits 0 and 1 are equal.
TEST_F(EditFieldCores, sizesFitThreeCapitalsAndTheTextWithTheEditFrame)
{
    const P<CEditField> field = addControl<CEditField>();
    CCoreEditField* core = coreAs<CCoreEditField>(field.get());
    ASSERT_NE(core, nullptr);
    const HWND control = windowOf(field.get());
    const int line = fontHeight(control);
    // Two edges plus two more pixels: with an edge of 2 the frame adds 2 * 2 + 2 = 6 pixels to the
    // width of the text.
    const int frameWidth = 2 * GetSystemMetrics(SM_CXEDGE) + 2;
    const int frameHeight = 2 * GetSystemMetrics(SM_CYEDGE) + 2;
    const SLayoutSize capitals{textWidth(control, u"MMM") + frameWidth, line + frameHeight, true, true};
    EXPECT_EQ(core->getSizeLimit(0), capitals);
    EXPECT_EQ(core->getSizeLimit(1), capitals);
    EXPECT_EQ(core->getSizeLimit(2), (SLayoutSize{-1, -1, true, true}));

    field->setText(testsupport::fromUtf8("a much longer text than three capitals"));
    EXPECT_EQ(core->getSizeLimit(0), capitals);
    EXPECT_EQ(core->getSizeLimit(1),
              (SLayoutSize{textWidth(control, u"a much longer text than three capitals") + frameWidth,
                           line + frameHeight, true, true}));
}

// Each case gives the text set, the text the control must store and the text read back. A lone
// line feed is stored as a pair, an existing pair is not doubled, and a lone carriage return is
// left alone. So "a\r\n\nb" is stored as "a\r\n\r\nb" and read as "a\n\nb": a pair that was set
// comes back as a single line feed.
TEST_F(EditFieldCores, editAreaTurnsLineFeedsIntoPairsAndBack)
{
    const P<CEditArea> area = addControl<CEditArea>();
    const HWND control = windowOf(area.get());
    const struct {
        const char* set;
        std::u16string stored;
        const char* read;
    } cases[] = {
        {"one\ntwo", u"one\r\ntwo", "one\ntwo"},
        {"one\r\ntwo", u"one\r\ntwo", "one\ntwo"},
        {"one\rtwo", u"one\rtwo", "one\rtwo"},
        {"\n\n", u"\r\n\r\n", "\n\n"},
        {"a\r\n\nb", u"a\r\n\r\nb", "a\n\nb"},
        {"\nend", u"\r\nend", "\nend"},
        {"", u"", ""},
    };
    // The cases share one area, so each text also has to replace the one before it completely; the
    // last case empties the control.
    for (const auto& each : cases) {
        area->setText(testsupport::fromUtf8(each.set));
        EXPECT_EQ(windowText(control), each.stored) << each.set;
        EXPECT_EQ(testsupport::utf8(area->getText()), each.read) << each.set;
    }
}

// The text is set while there is no core, so the conversion has to happen when the control is made
// and not only in a later setText.
TEST_F(EditFieldCores, editAreaConvertsTheFrontsTextWhenMadeAndShowsItsLines)
{
    const P<CEditArea> area = korvo::adopt(new CEditArea(nullptr, nullptr));
    area->setText(testsupport::fromUtf8("first\nsecond"));
    frame->addChild(area.get(), nullptr);
    area->ensureCore();
    coreOf(area.get())->setRect(korvo::CRect{10, 10, 200, 60});
    const HWND control = windowOf(area.get());
    EXPECT_EQ(windowText(control), u"first\r\nsecond");
    EXPECT_EQ(testsupport::utf8(area->getText()), "first\nsecond");
    GtkWidget* scrolled = winapi::display::hostedWidgetOf(control);
    ASSERT_TRUE(scrolled && GTK_IS_BIN(scrolled));
    // The hosted widget is a container with the text view as its child. The buffer must count two
    // lines, which shows that the stored pair acts as one line break and not as two.
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(scrolled))));
    EXPECT_EQ(gtk_text_buffer_get_line_count(buffer), 2);
}

TEST_F(EditFieldCores, readOnlyFieldKeepsItsTextAndSizeAndRefusesTyping)
{
    const P<CEditField> field = korvo::adopt(new CEditField(nullptr, nullptr));
    // Set before the core exists, so the new control has to be made with ES_READONLY; further down
    // the same flag is changed on the living control.
    field->setReadOnly(true);
    field->setText(testsupport::fromUtf8("kept"));
    frame->addChild(field.get(), nullptr);
    field->ensureCore();
    coreOf(field.get())->setRect(korvo::CRect{10, 10, 200, 24});
    const P<CEditField> other = addShownControl<CEditField>();
    // addShownControl puts the control at (10, 10), on top of the first field. Moved to y 50, it
    // is clear of the first, which ends at y 34.
    coreOf(other.get())->setRect(korvo::CRect{10, 50, 200, 24});
    const HWND control = windowOf(field.get());
    EXPECT_TRUE(GetWindowLongPtrW(control, GWL_STYLE) & ES_READONLY);
    const P<CChangeListener> readOnlyListener = listener("read-only");
    const P<CChangeListener> otherListener = listener("other");
    field->addTextChangeListener(readOnlyListener.get());
    other->addTextChangeListener(otherListener.get());
    const SLayoutSize editableSize = coreAs<CCoreEditField>(other.get())->getSizeLimit(0);

    type(field.get(), {XK_x, XK_y});
    // Keys reach the windows in order: once the other field has its key,
    // the read-only one has had its own.
    type(other.get(), {XK_z});
    // The other field's change marks the point at which the earlier keys have been handled.
    // Without it, the zero count below could simply mean that the keys were still on their way.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "read-only"), 0);
    EXPECT_EQ(testsupport::utf8(field->getText()), "kept");
    EXPECT_EQ(coreAs<CCoreEditField>(field.get())->getSizeLimit(0), editableSize);

    calls.clear();
    field->setReadOnly(false);
    EXPECT_FALSE(GetWindowLongPtrW(control, GWL_STYLE) & ES_READONLY);
    type(field.get(), {XK_x});
    ASSERT_TRUE(displaytest::pumpUntil([&] { return std::count(calls.begin(), calls.end(), "read-only") > 0; }));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "read-only"), 1);
    // GTK may select the text when the field takes the focus: the key then
    // replaces it.
    EXPECT_NE(testsupport::utf8(field->getText()).find('x'), std::string::npos)
        << testsupport::utf8(field->getText());
}

// Return must count as one change like a letter does, so three keys give three calls, and the new
// line is read back as a single line feed. Text and count are awaited together, since the last
// change may still be on its way when type() returns.
TEST_F(EditFieldCores, theUsersLinesInAnEditAreaReachTheListeners)
{
    const P<CEditArea> area = addShownControl<CEditArea>();
    const P<CChangeListener> changes = listener("change");
    area->addTextChangeListener(changes.get());
    type(area.get(), {XK_a, XK_Return, XK_b});
    EXPECT_TRUE(displaytest::pumpUntil([&] {
        return testsupport::utf8(area->getText()) == "a\nb" && calls.size() == 3;
    })) << testsupport::utf8(area->getText())
        << " after " << calls.size() << " changes";
}

}
