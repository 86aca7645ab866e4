// MessageBoxW on the display: the buttons of each set and their answers,
// the default button that Return chooses, closing the box (a real Escape
// key, where no window manager runs), its icon and texts, and its owner,
// which is disabled while the box runs and whose queue is still served;
// modalWindowShows while a box runs. Each box is answered from our own
// queue through DialogAnswers.
#include <gtest/gtest.h>

#include "support/display/DialogAnswers.h"
#include "support/display/TestWindows.h"

#include "winapi/display/NativeWindows.h"
#include "winapi/linux.h"

// The X headers last: their macros (None, Bool) would trip on the others.
#include "support/display/DialogClicks.h"
#include "support/display/KeyboardFocus.h"

#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace displaytest;

namespace {

constexpr int allAnswers[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO};

struct SButtonSetCase {
    UINT type;
    std::vector<int> buttons;
};

const SButtonSetCase buttonSets[] = {
    {MB_OK, {IDOK}},
    {MB_OKCANCEL, {IDOK, IDCANCEL}},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
    {MB_YESNO, {IDYES, IDNO}},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
    // Not a set: OK alone.
    {0x9, {IDOK}},
};

std::vector<int> buttonsOf(GtkDialog* dialog)
{
    std::vector<int> shown;
    for (const int answer : allAnswers) {
        if (gtk_dialog_get_widget_for_response(dialog, answer))
            shown.push_back(answer);
    }
    return shown;
}

TEST(MessageBoxes, showTheButtonsOfEachSetAndAnswerTheOneChosen)
{
    for (const SButtonSetCase& set : buttonSets) {
        for (const int chosen : set.buttons) {
            std::vector<int> shown;
            DialogAnswers answers({[&](GtkDialog* dialog) {
                shown = buttonsOf(dialog);
                gtk_dialog_response(dialog, chosen);
                return true;
            }});
            const int answer = MessageBoxW(nullptr, u"Text", u"Caption", set.type);
            std::sort(shown.begin(), shown.end());
            std::vector<int> expected = set.buttons;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(shown, expected) << "set " << set.type;
            EXPECT_EQ(answer, chosen) << "set " << set.type;
        }
    }
}

TEST(MessageBoxes, answerAClosedBoxAsWin32Does)
{
    struct SCase {
        UINT type;
        int answer;
    };
    const SCase cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL},
    };
    for (const SCase& test : cases) {
        DialogAnswers answers({respond(GTK_RESPONSE_DELETE_EVENT)});
        EXPECT_EQ(MessageBoxW(nullptr, u"Close me", u"Closing", test.type), test.answer) << "set " << test.type;
    }
}

// A box without Cancel ignores a close, by Escape or by its window's close,
// and runs on over its owner with the keyboard. Guards the box that left
// its run on Escape and ran again behind its owner, brought forward
// meanwhile, where no window manager lifts it: the owner took no click.
TEST(MessageBoxes, ignoreACloseAndRunOnOverTheirOwnerWhenTheyHaveNoCancel)
{
    enum class EClose { escapeKey, windowClose };
    struct SCase {
        const char* name;
        UINT type;
        EClose close;
        int chosen;
    };
    const SCase cases[] = {
        {"Yes/No, Escape", MB_YESNO, EClose::escapeKey, IDNO},
        {"Abort/Retry/Ignore, Escape", MB_ABORTRETRYIGNORE, EClose::escapeKey, IDIGNORE},
        {"Yes/No, window's close", MB_YESNO, EClose::windowClose, IDYES},
        {"Abort/Retry/Ignore, window's close", MB_ABORTRETRYIGNORE, EClose::windowClose, IDRETRY},
    };
    static int closes = 0;
    // A dialog's signals exist once its class does: a test run alone has
    // shown no dialog yet.
    const gpointer dialogClass = g_type_class_ref(GTK_TYPE_DIALOG);
    const guint responseSignal = g_signal_lookup("response", GTK_TYPE_DIALOG);
    ASSERT_NE(responseSignal, 0u);
    const gulong closeHook = g_signal_add_emission_hook(
        responseSignal, 0,
        [](GSignalInvocationHint*, guint, const GValue* values, gpointer) {
            if (g_value_get_int(&values[1]) == GTK_RESPONSE_DELETE_EVENT)
                ++closes;
            return TRUE;
        },
        nullptr, nullptr);
    TestWindowClass windowClass(u"Test.MessageBox.Closed");
    XTestInput input;
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Larger than the box, which shows centred over it.
        const HWND owner = windowClass.topLevel(RECT{0, 0, 900, 700}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[owner] > 0; }));
        closes = 0;
        bool deletable = true;
        bool closeSent = false;
        bool ownerEnabledAfterClose = true;
        const auto holdsKeyboard = [&](GtkDialog* dialog) {
            GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(dialog));
            return shown && xFocusIsIn(input.display(), GDK_WINDOW_XID(shown));
        };
        DialogAnswers answers({[&](GtkDialog* dialog) {
                                   if (closeSent)
                                       return closes > 0;
                                   if (!holdsKeyboard(dialog))
                                       return false;
                                   deletable = gtk_window_get_deletable(GTK_WINDOW(dialog));
                                   closeSent = true;
                                   if (test.close == EClose::escapeKey)
                                       input.tap(XK_Escape);
                                   else
                                       gtk_window_close(GTK_WINDOW(dialog));
                                   return false;
                               },
                               [&](GtkDialog* dialog) {
                                   // Still over the owner: it holds the keyboard.
                                   if (!holdsKeyboard(dialog))
                                       return false;
                                   ownerEnabledAfterClose = IsWindowEnabled(owner) != FALSE;
                                   return true;
                               },
                               clickButton(input, test.chosen)});
        EXPECT_EQ(MessageBoxW(owner, u"Cannot close", u"Closing", test.type), test.chosen);
        EXPECT_FALSE(deletable);
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(ownerEnabledAfterClose);
        EXPECT_TRUE(IsWindowEnabled(owner));
        ASSERT_EQ(answers.seen().size(), 3u);
        EXPECT_EQ(answers.seen()[0], answers.seen()[2]);
        DestroyWindow(owner);
        testWindows().records.clear();
    }
    g_signal_remove_emission_hook(responseSignal, closeHook);
    g_type_class_unref(dialogClass);
    input.moveTo(1200, 1000);
}

TEST(MessageBoxes, showTheIconTextAndCaption)
{
    struct SCase {
        UINT type;
        GtkMessageType shown;
    };
    const SCase cases[] = {
        {MB_ICONINFORMATION, GTK_MESSAGE_INFO},
        {MB_ICONQUESTION, GTK_MESSAGE_QUESTION},
        {MB_ICONWARNING, GTK_MESSAGE_WARNING},
        {MB_ICONERROR, GTK_MESSAGE_ERROR},
        {0, GTK_MESSAGE_OTHER},
    };
    for (const SCase& test : cases) {
        GtkMessageType shown = GTK_MESSAGE_OTHER;
        std::string text;
        std::string title;
        DialogAnswers answers({[&](GtkDialog* dialog) {
            g_object_get(dialog, "message-type", &shown, nullptr);
            gchar* primary = nullptr;
            g_object_get(dialog, "text", &primary, nullptr);
            text = primary ? primary : "";
            g_free(primary);
            title = gtk_window_get_title(GTK_WINDOW(dialog));
            gtk_dialog_response(dialog, IDOK);
            return true;
        }});
        EXPECT_EQ(MessageBoxW(nullptr, u"Größe <b>&", u"Über", test.type | MB_OK), IDOK);
        EXPECT_EQ(shown, test.shown) << "type " << test.type;
        EXPECT_EQ(text, "Größe <b>&");
        EXPECT_EQ(title, "Über");
    }
}

// A file name that is no UTF-8 (its bytes' stand-ins in the wide text) showed
// as U+FFFD: its bytes read as Latin-1, as the program lists the name.
TEST(MessageBoxes, showAFileNameThatIsNoUtf8Readably)
{
    const struct {
        const char16_t* given;
        const char* shown;
    } cases[] = {
        {u"'caf\xDCE9.jpg' cannot be saved", "'caf\u00E9.jpg' cannot be saved"},
        {u"control \xDC85 byte", "control \uFFFD byte"},
        {u"lone \xD800 surrogate", "lone \uFFFD surrogate"},
    };
    for (const auto& each : cases) {
        std::string text;
        std::string title;
        DialogAnswers answers({[&](GtkDialog* dialog) {
            gchar* primary = nullptr;
            g_object_get(dialog, "text", &primary, nullptr);
            text = primary ? primary : "";
            g_free(primary);
            title = gtk_window_get_title(GTK_WINDOW(dialog));
            gtk_dialog_response(dialog, IDOK);
            return true;
        }});
        EXPECT_EQ(MessageBoxW(nullptr, each.given, each.given, MB_OK), IDOK);
        EXPECT_EQ(text, each.shown);
        EXPECT_EQ(title, each.shown);
    }
}

TEST(MessageBoxes, disableTheOwnerAndServeTheQueueWhileTheyRun)
{
    TestWindowClass windowClass(u"Test.MessageBox.Owner");
    const HWND owner = windowClass.topLevel(RECT{40, 40, 240, 190}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND child = windowClass.child(owner, RECT{10, 10, 60, 60});
    ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[owner] > 0; }));
    constexpr UINT posted = WM_USER + 7;
    bool ownerEnabled = true;
    GtkWindow* parent = nullptr;
    DialogAnswers answers({actThenWait(
        [&](GtkDialog* dialog) {
            ownerEnabled = IsWindowEnabled(owner) != FALSE;
            parent = gtk_window_get_transient_for(GTK_WINDOW(dialog));
            PostMessageW(owner, posted, 0, 0);
        },
        [&](GtkDialog* dialog) {
            if (messagesOf(owner, {posted}).empty())
                return false;
            gtk_dialog_response(dialog, IDYES);
            return true;
        })});
    // A child as owner: the box is over its top-level window.
    EXPECT_EQ(MessageBoxW(child, u"Owned", u"Owner", MB_YESNO), IDYES);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_EQ(parent, GTK_WINDOW(winapi::display::nativeOf(owner)->toplevel));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(messagesOf(owner, {posted}).size(), 1u);
}

// A box opened from a mouse handler while a child window still holds the
// capture (a button that is clicked on the release) must have the mouse:
// the capture's pointer grab would take the box's clicks.
TEST(MessageBoxes, takeAClickWhileAWindowHoldsTheCapture)
{
    TestWindowClass windowClass(u"Test.MessageBox.Captor");
    XTestInput input;
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owned" : "without owner");
        const HWND top = windowClass.topLevel(RECT{40, 40, 240, 190}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        const HWND captor = windowClass.child(top, RECT{10, 10, 60, 60});
        ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[captor] > 0; }));
        SetCapture(captor);
        DialogAnswers answers({clickButton(input, IDNO)});
        EXPECT_EQ(MessageBoxW(owned ? top : nullptr, u"Click me", u"Captured", MB_YESNO), IDNO);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(messagesOf(captor, {WM_CAPTURECHANGED}).size(), 1u);
        DestroyWindow(top);
        testWindows().records.clear();
    }
    input.moveTo(1200, 1000);
}

TEST(MessageBoxes, failForAnOwnerThatIsNoWindow)
{
    SetLastError(0);
    EXPECT_EQ(MessageBoxW(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7777)), u"x", u"y", MB_OK), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// Return, typed as a user does, chooses the default button: the first unless
// the type names another the set has. A question whose Yes destroys what
// cannot be brought back makes No the default.
TEST(MessageBoxes, returnChoosesTheDefaultButton)
{
    struct SCase {
        UINT type;
        int answer;
    };
    const SCase cases[] = {
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        // A set without that many buttons: the first.
        {MB_OK | MB_DEFBUTTON2, IDOK},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},
    };
    XTestInput input;
    for (const SCase& test : cases) {
        bool typed = false;
        DialogAnswers answers({[&](GtkDialog* dialog) {
            GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(dialog));
            if (!shown || !xFocusIsIn(input.display(), GDK_WINDOW_XID(shown)))
                return false;
            input.tap(XK_Return);
            typed = true;
            return true;
        }});
        EXPECT_EQ(MessageBoxW(nullptr, u"Return?", u"Default", test.type), test.answer) << "type " << test.type;
        EXPECT_TRUE(typed) << "type " << test.type;
    }
}

// A modal box of any owner is told, and the window asked for a notice hears
// once when the box has gone, however often it asked.
TEST(MessageBoxes, areToldByModalWindowShowsWhichPostsTheNoticeOnceTheyHaveGone)
{
    TestWindowClass windowClass(u"Test.MessageBox.Notified");
    const HWND notified = windowClass.topLevel(RECT{40, 40, 240, 190}, WS_OVERLAPPEDWINDOW);
    constexpr UINT notice = WM_USER + 9;
    EXPECT_FALSE(winapi::modalWindowShows(notified, notice));
    for (const HWND owner : {HWND(nullptr), notified}) {
        testWindows().records.clear();
        bool shows = false;
        DialogAnswers answers({[&](GtkDialog* dialog) {
            shows = winapi::modalWindowShows(notified, notice) && winapi::modalWindowShows(notified, notice);
            gtk_dialog_response(dialog, IDOK);
            return true;
        }});
        EXPECT_EQ(MessageBoxW(owner, u"Modal", u"Notice", MB_OK), IDOK);
        EXPECT_TRUE(shows);
        EXPECT_FALSE(winapi::modalWindowShows(nullptr, 0));
        EXPECT_TRUE(pumpUntil([&] { return !messagesOf(notified, {notice}).empty(); }));
        pumpPending();
        EXPECT_EQ(messagesOf(notified, {notice}).size(), 1u);
    }
}

}
