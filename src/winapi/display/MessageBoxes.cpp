// MessageBoxW over GtkMessageDialog. Each button answers its Win32 id;
// closing the box answers as Win32 does, and the boxes Win32 cannot close
// ignore a close and keep running. The buttons read the program's labels,
// else GTK's own translations.
#include "winapi/display/ModalDialogs.h"
#include "winapi/messageboxlabels.h"

#include <vector>

namespace {

struct SButton {
    const char* label;
    int answer;
};

struct SButtonSet {
    std::vector<SButton> buttons;
    // What closing the box answers; 0 when it cannot be closed.
    int closeAnswer;
    // What a box destroyed while it runs answers.
    int dismissAnswer;
};

SButtonSet buttonSetOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{{"_OK", IDOK}, {"_Cancel", IDCANCEL}}, IDCANCEL, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {{{"_Abort", IDABORT}, {"_Retry", IDRETRY}, {"_Ignore", IDIGNORE}}, 0, IDABORT};
    case MB_YESNOCANCEL:
        return {{{"_Yes", IDYES}, {"_No", IDNO}, {"_Cancel", IDCANCEL}}, IDCANCEL, IDCANCEL};
    case MB_YESNO:
        return {{{"_Yes", IDYES}, {"_No", IDNO}}, 0, IDNO};
    case MB_RETRYCANCEL:
        return {{{"_Retry", IDRETRY}, {"_Cancel", IDCANCEL}}, IDCANCEL, IDCANCEL};
    default:
        return {{{"_OK", IDOK}}, IDOK, IDOK};
    }
}

GtkMessageType messageTypeOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION:
        return GTK_MESSAGE_QUESTION;
    case MB_ICONWARNING:
        return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION:
        return GTK_MESSAGE_INFO;
    default:
        return GTK_MESSAGE_OTHER;
    }
}

// The program's label of the button, else GTK's translation of its own.
std::string labelOf(const SButton& button, const winapi::MessageBoxLabels& labels)
{
    const std::u16string* own = nullptr;
    switch (button.answer) {
    case IDOK:
        own = &labels.ok;
        break;
    case IDCANCEL:
        own = &labels.cancel;
        break;
    case IDABORT:
        own = &labels.abort;
        break;
    case IDRETRY:
        own = &labels.retry;
        break;
    case IDIGNORE:
        own = &labels.ignore;
        break;
    case IDYES:
        own = &labels.yes;
        break;
    default:
        own = &labels.no;
        break;
    }
    if (!own->empty())
        return winapi::display::dialogText(own->c_str());
    return g_dgettext("gtk30", button.label);
}

int answerOf(const SButtonSet& set, int response)
{
    for (const SButton& button : set.buttons) {
        if (button.answer == response)
            return response;
    }
    return response == GTK_RESPONSE_DELETE_EVENT ? set.closeAnswer : set.dismissAnswer;
}

// A close of a box that cannot be closed (Escape, the window's close button)
// is stopped before it ends the run: the dialog's answer to the close and
// the close itself. Leaving the run would give the owner the keyboard back
// and bring it forward, over the box that would run on behind it where no
// window manager keeps it on top.
void ignoreCloseAnswer(GtkDialog* box, gint response, gpointer)
{
    if (response == GTK_RESPONSE_DELETE_EVENT)
        g_signal_stop_emission_by_name(box, "response");
}

gboolean ignoreClose(GtkWidget*, GdkEvent*, gpointer)
{
    return TRUE;
}

}

int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    return winapi::messageBoxWithLabels(owner, text, caption, type, {});
}

int winapi::messageBoxWithLabels(HWND owner, const char16_t* text, const char16_t* caption, UINT type,
                                 const MessageBoxLabels& labels)
{
    HWND topLevel = nullptr;
    if (!winapi::display::dialogOwnerOf(owner, topLevel))
        return 0;
    if (!winapi::display::startDialogDisplay()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    const SButtonSet set = buttonSetOf(type);
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, messageTypeOf(type), GTK_BUTTONS_NONE, "%s",
                                            winapi::display::dialogText(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), caption ? winapi::display::dialogText(caption).c_str() : "Error");
    gtk_window_set_deletable(GTK_WINDOW(box), set.closeAnswer != 0);
    for (const SButton& button : set.buttons)
        gtk_dialog_add_button(GTK_DIALOG(box), labelOf(button, labels).c_str(), button.answer);
    // Return chooses the button that has the keyboard, which is the default.
    const size_t defaultIndex = (type & MB_DEFMASK) >> 8;
    const int defaultAnswer = set.buttons[defaultIndex < set.buttons.size() ? defaultIndex : 0].answer;
    gtk_dialog_set_default_response(GTK_DIALOG(box), defaultAnswer);
    gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(box), defaultAnswer));
    g_object_ref_sink(box);
    if (set.closeAnswer == 0) {
        g_signal_connect(box, "response", G_CALLBACK(ignoreCloseAnswer), nullptr);
        g_signal_connect(box, "delete-event", G_CALLBACK(ignoreClose), nullptr);
    }
    const int answer = answerOf(set, winapi::display::runModalDialog(GTK_DIALOG(box), topLevel));
    gtk_widget_destroy(box);
    g_object_unref(box);
    return answer;
}
