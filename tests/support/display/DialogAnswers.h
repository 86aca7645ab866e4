// Answering GTK dialogs from the test's own queue, never by sleeping: a
// timer of the calling thread, which the bridge source serves while a
// dialog's nested loop runs, hands each step in turn the topmost modal
// dialog that shows, until the step says it is done with it.
#pragma once

#include "winapi/user32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <vector>

namespace displaytest {

// Gets the dialog; true when it is done with it.
using DialogStep = std::function<bool(GtkDialog*)>;

class DialogAnswers;

namespace dialogstate {
inline thread_local DialogAnswers* active = nullptr;
}

// The mapped modal dialog that no other one is transient for; null when
// none shows.
inline GtkDialog* topmostModalDialog()
{
    std::vector<GtkWindow*> dialogs;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* entry = toplevels; entry; entry = entry->next) {
        auto* window = GTK_WINDOW(entry->data);
        if (GTK_IS_DIALOG(window) && gtk_widget_get_mapped(GTK_WIDGET(window)) && gtk_window_get_modal(window))
            dialogs.push_back(window);
    }
    g_list_free(toplevels);
    for (GtkWindow* candidate : dialogs) {
        bool covered = false;
        for (GtkWindow* other : dialogs)
            covered = covered || gtk_window_get_transient_for(other) == candidate;
        if (!covered)
            return GTK_DIALOG(candidate);
    }
    return nullptr;
}

// One at a time: a newer one takes over from an older one. A step that is
// not done with its dialog within the bound fails the test and cancels the
// dialog, and every dialog that shows after it (one that runs again once
// the cancelled one has gone), so a test never waits in a dialog's loop for
// ever.
//
// A dialog just answered still shows until the pass of its loop that took
// the answer has ended, and the bridge may serve another tick within that
// pass: the dialog is handed to no step until a loop at its loop's depth or
// outside it goes round again, so a step never answers the box before its
// own. A step whose answer the dialog refused (a file chooser not yet ready
// to accept) is given the dialog again while it shows on top, once the
// dialog has had a while to take the answer by itself; it is done once
// another shows in its place or none does. A chooser checks an answer in
// the background and takes it when the check ends: answered again at once,
// it would run a second check, whose answer could come after the question
// the first one raised and answer the chooser's next run.
class DialogAnswers {
public:
    explicit DialogAnswers(std::vector<DialogStep> steps) : m_steps(std::move(steps))
    {
        dialogstate::active = this;
        m_responseHook = g_signal_add_emission_hook(responseSignal(), 0, noteAnswering, this, nullptr);
        g_object_set_data(m_taker, "answers", this);
        m_roundWatch = g_source_new(&roundWatchFunctions, sizeof(SRoundWatch));
        reinterpret_cast<SRoundWatch*>(m_roundWatch)->answers = this;
        g_source_set_priority(m_roundWatch, G_PRIORITY_HIGH);
        g_source_attach(m_roundWatch, g_main_context_default());
        m_timer = SetTimer(nullptr, 0, 10, tick);
    }
    ~DialogAnswers()
    {
        KillTimer(nullptr, m_timer);
        g_source_destroy(m_roundWatch);
        g_source_unref(m_roundWatch);
        g_signal_remove_emission_hook(responseSignal(), m_responseHook);
        // Its handlers go with it.
        g_object_unref(m_taker);
        forgetRefusal();
        if (dialogstate::active == this)
            dialogstate::active = nullptr;
    }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    bool finished() const { return m_next == m_steps.size(); }
    // The dialogs the steps saw, in order.
    const std::vector<GtkDialog*>& seen() const { return m_seen; }

private:
    // Never ready: it only sees each round of every loop begin.
    struct SRoundWatch {
        GSource source;
        DialogAnswers* answers;
    };
    static gboolean roundBegins(GSource* source, gint* timeout)
    {
        *timeout = -1;
        DialogAnswers* self = reinterpret_cast<SRoundWatch*>(source)->answers;
        if (g_main_depth() < self->m_answeredDepth || self->m_answeredDepth == 0)
            self->m_answered = nullptr;
        return FALSE;
    }
    static gboolean neverReady(GSource*) { return FALSE; }
    static gboolean noDispatch(GSource*, GSourceFunc, gpointer) { return G_SOURCE_CONTINUE; }
    static inline GSourceFuncs roundWatchFunctions = {roundBegins, neverReady, noDispatch,
                                                      nullptr,     nullptr,    nullptr};

    // The dialog class holds its signals only once it is made; it is kept.
    static guint responseSignal()
    {
        static const guint signal = [] {
            g_type_class_ref(GTK_TYPE_DIALOG);
            return g_signal_lookup("response", GTK_TYPE_DIALOG);
        }();
        return signal;
    }
    // Every answer given, before the dialog's handlers, which may refuse it.
    static gboolean noteAnswering(GSignalInvocationHint*, guint, const GValue* values, gpointer data)
    {
        static_cast<DialogAnswers*>(data)->m_answering = GTK_DIALOG(g_value_get_object(&values[0]));
        return TRUE;
    }
    // An answer the dialog took: run after its handlers, only where none
    // stopped it.
    static void noteAnswered(GtkDialog* dialog, gint, gpointer taker)
    {
        auto* self = static_cast<DialogAnswers*>(g_object_get_data(G_OBJECT(taker), "answers"));
        self->m_answered = dialog;
        self->m_answeredDepth = g_main_depth();
    }
    void watchAnswers(GtkDialog* dialog)
    {
        if (!g_signal_handler_find(dialog, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, m_taker))
            g_signal_connect_object(dialog, "response", G_CALLBACK(noteAnswered), m_taker, G_CONNECT_AFTER);
    }

    // The dialog that refused the step's answer; its pointer goes null
    // once it is gone.
    void noteRefusal(GtkDialog* dialog)
    {
        forgetRefusal();
        m_refusal = true;
        m_refusedAt = std::chrono::steady_clock::now();
        m_refusedBy = dialog;
        g_object_add_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&m_refusedBy));
    }
    void forgetRefusal()
    {
        if (m_refusedBy)
            g_object_remove_weak_pointer(G_OBJECT(m_refusedBy), reinterpret_cast<gpointer*>(&m_refusedBy));
        m_refusedBy = nullptr;
        m_refusal = false;
    }

    static void tick(HWND, UINT, UINT_PTR, DWORD)
    {
        DialogAnswers* self = dialogstate::active;
        if (!self)
            return;
        GtkDialog* dialog = topmostModalDialog();
        if (self->m_failed) {
            if (dialog && dialog != self->m_answered) {
                self->watchAnswers(dialog);
                gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
            }
            return;
        }
        if (self->finished())
            return;
        // The dialog that refused an answer has gone or another shows over
        // it: it took the answer later by itself.
        if (self->m_refusal && (!self->m_refusedBy || dialog != self->m_refusedBy)) {
            self->forgetRefusal();
            ++self->m_next;
        }
        if (!dialog || dialog == self->m_answered || self->finished())
            return;
        const auto now = std::chrono::steady_clock::now();
        if (self->m_refusal && now - self->m_refusedAt < refusalPatience)
            return;
        if (self->m_seen.size() == self->m_next) {
            self->m_seen.push_back(dialog);
            self->m_stepStart = now;
        }
        self->watchAnswers(dialog);
        self->m_answering = nullptr;
        const bool done = self->m_steps[self->m_next](dialog);
        const bool refused = self->m_answering == dialog && self->m_answered != dialog;
        if (done && !refused) {
            self->forgetRefusal();
            ++self->m_next;
            return;
        }
        if (done)
            self->noteRefusal(dialog);
        if (now - self->m_stepStart > stepBound) {
            ADD_FAILURE() << "Dialog step " << self->m_next << " was not done with its dialog in time.";
            self->forgetRefusal();
            self->m_next = self->m_steps.size();
            self->m_failed = true;
            gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
        }
    }

    static constexpr std::chrono::seconds stepBound{30};
    static constexpr std::chrono::seconds refusalPatience{5};

    std::vector<DialogStep> m_steps;
    size_t m_next = 0;
    // A step failed: every dialog that shows is cancelled.
    bool m_failed = false;
    std::vector<GtkDialog*> m_seen;
    std::chrono::steady_clock::time_point m_stepStart;
    GObject* m_taker = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    GtkDialog* m_answering = nullptr;
    bool m_refusal = false;
    std::chrono::steady_clock::time_point m_refusedAt;
    GtkDialog* m_refusedBy = nullptr;
    GtkDialog* m_answered = nullptr;
    int m_answeredDepth = 0;
    gulong m_responseHook = 0;
    GSource* m_roundWatch = nullptr;
    UINT_PTR m_timer = 0;
};

// Answers the dialog with the response.
inline DialogStep respond(int response)
{
    return [response](GtkDialog* dialog) {
        gtk_dialog_response(dialog, response);
        return true;
    };
}

// Runs the action on the dialog once, then waits until `ready` holds for it.
inline DialogStep actThenWait(std::function<void(GtkDialog*)> action, std::function<bool(GtkDialog*)> ready)
{
    auto acted = std::make_shared<bool>(false);
    return [=](GtkDialog* dialog) {
        if (!*acted) {
            *acted = true;
            action(dialog);
        }
        return ready(dialog);
    };
}

// The file names (UTF-8) a file chooser has selected.
inline std::vector<std::string> selectedFileNames(GtkDialog* dialog)
{
    std::vector<std::string> names;
    GSList* list = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* entry = list; entry; entry = entry->next)
        names.emplace_back(static_cast<const char*>(entry->data));
    g_slist_free_full(list, g_free);
    return names;
}

// Adds the paths of the files the tree view's rows show (the model's column
// of GFile values) to `shown`.
inline void addListedPaths(GtkTreeView* view, std::vector<std::string>& shown)
{
    GtkTreeModel* model = gtk_tree_view_get_model(view);
    if (!model)
        return;
    int fileColumn = -1;
    for (int column = 0; column < gtk_tree_model_get_n_columns(model) && fileColumn < 0; ++column) {
        if (g_type_is_a(gtk_tree_model_get_column_type(model, column), G_TYPE_FILE))
            fileColumn = column;
    }
    GtkTreeIter row;
    for (gboolean more = fileColumn >= 0 && gtk_tree_model_get_iter_first(model, &row); more;
         more = gtk_tree_model_iter_next(model, &row)) {
        GFile* file = nullptr;
        gtk_tree_model_get(model, &row, fileColumn, &file, -1);
        if (!file)
            continue;
        if (gchar* path = g_file_get_path(file)) {
            shown.emplace_back(path);
            g_free(path);
        }
        g_object_unref(file);
    }
}

// The paths of the files a file chooser's list shows: those of its folder
// that it has read and that its filter lets through.
inline std::vector<std::string> listedFilePaths(GtkWidget* widget)
{
    std::vector<std::string> shown;
    if (GTK_IS_TREE_VIEW(widget))
        addListedPaths(GTK_TREE_VIEW(widget), shown);
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child; child = child->next) {
            std::vector<std::string> below = listedFilePaths(GTK_WIDGET(child->data));
            shown.insert(shown.end(), below.begin(), below.end());
        }
        g_list_free(children);
    }
    return shown;
}

// Selects the files (all in one folder) in a file chooser and waits until it
// shows them selected: it opens their folder, waits until its list shows
// them (it reads a folder in the background, and filters what it has read
// only then), then selects. A file selected before its list shows it was
// taken for one the filter hides, and the chooser dropped its filter to show
// it. Selecting one file clears the others' selection, so several are
// selected all at once: they must be all that the folder shows.
inline DialogStep selectFiles(std::vector<std::string> paths)
{
    std::sort(paths.begin(), paths.end());
    return [paths](GtkDialog* dialog) {
        auto* chooser = GTK_FILE_CHOOSER(dialog);
        const std::string folder = paths.front().substr(0, paths.front().rfind('/'));
        gchar* current = gtk_file_chooser_get_current_folder(chooser);
        const bool inFolder = current && folder == current;
        g_free(current);
        if (!inFolder) {
            gtk_file_chooser_set_current_folder(chooser, folder.c_str());
            return false;
        }
        std::vector<std::string> selected = selectedFileNames(dialog);
        std::sort(selected.begin(), selected.end());
        if (selected == paths)
            return true;
        const std::vector<std::string> listed = listedFilePaths(GTK_WIDGET(dialog));
        for (const std::string& path : paths) {
            if (std::find(listed.begin(), listed.end(), path) == listed.end())
                return false;
        }
        if (paths.size() == 1)
            gtk_file_chooser_select_filename(chooser, paths.front().c_str());
        else
            gtk_file_chooser_select_all(chooser);
        return false;
    };
}

// Types the name in a save chooser, in the folder.
inline DialogStep typeName(std::string folder, std::string name)
{
    return actThenWait(
        [folder, name](GtkDialog* dialog) {
            auto* chooser = GTK_FILE_CHOOSER(dialog);
            gtk_file_chooser_set_current_folder(chooser, folder.c_str());
            gtk_file_chooser_set_current_name(chooser, name.c_str());
        },
        [folder](GtkDialog* dialog) {
            gchar* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
            const bool there = current && folder == current;
            g_free(current);
            return there;
        });
}

}
