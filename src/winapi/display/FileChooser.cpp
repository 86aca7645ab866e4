// GetOpenFileNameW and GetSaveFileNameW over GtkFileChooserDialog.
//
// The filters match names as FindFirstFileW does (ignoring case). The
// dialog starts in the folder of the path in lpstrFile, else in
// lpstrInitialDir, with that name selected (open) or typed (save). A save
// dialog appends lpstrDefExt to a name without "." and then, with
// OFN_OVERWRITEPROMPT, asks before it answers a file that exists; "no"
// returns to the chooser. Folders and names go in and come back by their
// bytes (the wide form's byte stand-ins, see utf16FromFileName).
#include "winapi/display/FileNameBuffer.h"
#include "winapi/display/ModalDialogs.h"
#include "winapi/files/NamePatterns.h"
#include "winapi/support/Utf.h"

#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

thread_local DWORD lastDialogError = 0;

BOOL failDialog(DWORD error)
{
    lastDialogError = error;
    return FALSE;
}

bool isFolder(const std::string& path)
{
    struct stat facts {};
    return ::stat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

bool exists(const std::string& path)
{
    struct stat facts {};
    return ::stat(path.c_str(), &facts) == 0;
}

bool matchesAny(const std::vector<std::u32string>& patterns, const std::u32string& name)
{
    for (const std::u32string& pattern : patterns) {
        if (winapi::matchesNamePattern(pattern, name))
            return true;
    }
    return false;
}

gboolean matchesAnyPattern(const GtkFileFilterInfo* info, gpointer data)
{
    const auto name = winapi::decodeUtf8(info->display_name ? info->display_name : "");
    return name && matchesAny(*static_cast<const std::vector<std::u32string>*>(data), *name);
}

// A name that is no UTF-8 shows with a note appended: its own bytes are
// matched as FindFirstFileW lists them.
gboolean matchesAnyPatternByFileName(const GtkFileFilterInfo* info, gpointer data)
{
    if (!info->filename)
        return FALSE;
    const std::string_view path = info->filename;
    return matchesAny(*static_cast<const std::vector<std::u32string>*>(data),
                      winapi::codePointsOfFileName(path.substr(path.rfind('/') + 1)));
}

void deletePatterns(gpointer data)
{
    delete static_cast<std::vector<std::u32string>*>(data);
}

GtkFileFilter* newFilter(const winapi::FileFilter& entry)
{
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, winapi::display::dialogText(entry.description.c_str()).c_str());
    auto patterns = std::make_unique<std::vector<std::u32string>>();
    for (const std::u16string& pattern : entry.patterns) {
        if (auto decoded = winapi::decodeUtf8(winapi::display::dialogText(pattern.c_str())))
            patterns->push_back(std::move(*decoded));
    }
    auto byFileName = std::make_unique<std::vector<std::u32string>>(*patterns);
    gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, matchesAnyPattern, patterns.release(),
                               deletePatterns);
    gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_FILENAME, matchesAnyPatternByFileName, byFileName.release(),
                               deletePatterns);
    return filter;
}

// The filters in the chooser (it keeps them alive), in the list's order.
std::vector<GtkFileFilter*> addFilters(GtkFileChooser* chooser, const OPENFILENAMEW& dialog)
{
    std::vector<GtkFileFilter*> filters;
    for (const winapi::FileFilter& entry : winapi::parseFileFilters(dialog.lpstrFilter)) {
        GtkFileFilter* filter = newFilter(entry);
        gtk_file_chooser_add_filter(chooser, filter);
        filters.push_back(filter);
    }
    if (dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= filters.size())
        gtk_file_chooser_set_filter(chooser, filters[dialog.nFilterIndex - 1]);
    return filters;
}

std::string absolutePath(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return path;
    char* current = g_get_current_dir();
    std::string absolute = std::string(current) + "/" + path;
    g_free(current);
    return absolute;
}

// The bytes of a wide file name or path; a text with a lone surrogate that
// stands for no byte names no file, and is shown as it reads.
std::string bytesOfName(LPCWSTR text)
{
    if (!text)
        return std::string();
    return winapi::fileNameFromUtf16(text).value_or(winapi::display::dialogText(text));
}

// The name proposed in a save chooser. Its entry takes display text, which
// GTK turns into a name in the file system's encoding; a name that is no
// UTF-8 shows as it reads, and when the user keeps that text the answer is
// the proposed name's own bytes, not those of its reading.
struct SProposedName {
    std::string bytes;
    std::string bytesOfShown;
};

SProposedName placeInitialName(GtkFileChooser* chooser, const OPENFILENAMEW& dialog, bool save)
{
    const std::u16string initial = winapi::initialFileText(dialog);
    const std::string text = bytesOfName(initial.c_str());
    const size_t slash = text.rfind('/');
    std::string folder = bytesOfName(dialog.lpstrInitialDir);
    std::string name = text;
    if (slash != std::string::npos) {
        folder = slash == 0 ? std::string("/") : text.substr(0, slash);
        name = text.substr(slash + 1);
    }
    folder = absolutePath(folder);
    if (!folder.empty() && isFolder(folder))
        gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    if (name.empty())
        return {};
    if (save) {
        const std::string shown = winapi::display::dialogText(winapi::readableFileName(name).c_str());
        gtk_file_chooser_set_current_name(chooser, shown.c_str());
        gchar* shownBytes = g_filename_from_utf8(shown.c_str(), -1, nullptr, nullptr, nullptr);
        SProposedName proposed{name, shownBytes ? shownBytes : std::string()};
        g_free(shownBytes);
        return proposed;
    }
    const std::string path = (folder.empty() ? absolutePath(".") : folder) + "/" + name;
    if (exists(path))
        gtk_file_chooser_select_filename(chooser, path.c_str());
    return {};
}

std::vector<std::u16string> chosenPaths(GtkFileChooser* chooser, const SProposedName& proposed)
{
    std::vector<std::u16string> paths;
    GSList* names = gtk_file_chooser_get_filenames(chooser);
    for (GSList* entry = names; entry; entry = entry->next) {
        std::string path = static_cast<const char*>(entry->data);
        const size_t slash = path.rfind('/');
        if (!proposed.bytesOfShown.empty() && path.compare(slash + 1, std::string::npos, proposed.bytesOfShown) == 0)
            path = path.substr(0, slash + 1) + proposed.bytes;
        paths.push_back(winapi::utf16FromFileName(path));
    }
    g_slist_free_full(names, g_free);
    return paths;
}

bool mayReplace(GtkWindow* chooser, const std::string& path)
{
    const std::u16string shown = winapi::readableFileName(std::string_view(path).substr(path.rfind('/') + 1));
    const std::string name = winapi::display::dialogText(shown.c_str());
    GtkWidget* question = gtk_message_dialog_new(
        chooser, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), GTK_MESSAGE_QUESTION,
        GTK_BUTTONS_NONE, g_dgettext("gtk30", "A file named “%s” already exists.  Do you want to replace it?"),
        name.c_str());
    gtk_dialog_add_button(GTK_DIALOG(question), g_dgettext("gtk30", "_Cancel"), GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(question), g_dgettext("gtk30", "_Replace"), GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
    // Over the chooser, with the keyboard, as the chooser itself runs.
    const int response = winapi::display::runModalDialog(GTK_DIALOG(question), nullptr);
    gtk_widget_destroy(question);
    return response == GTK_RESPONSE_ACCEPT;
}

bool anyExists(const std::vector<std::u16string>& paths, std::string& existing)
{
    for (const std::u16string& path : paths) {
        const std::optional<std::string> bytes = winapi::fileNameFromUtf16(path.c_str());
        if (bytes && exists(*bytes)) {
            existing = *bytes;
            return true;
        }
    }
    return false;
}

// Runs the chooser until the user chooses or cancels: the chosen paths, or
// nothing when cancelled. The owner stays disabled and behind the chooser
// while the question is asked and the chooser runs again.
std::optional<std::vector<std::u16string>> choose(GtkFileChooser* chooser, const OPENFILENAMEW& dialog, bool save,
                                                  const SProposedName& proposed, HWND topLevel)
{
    winapi::display::ModalRun modal(GTK_DIALOG(chooser), topLevel);
    for (;;) {
        if (modal.run() != GTK_RESPONSE_ACCEPT)
            return std::nullopt;
        std::vector<std::u16string> paths = chosenPaths(chooser, proposed);
        if (!save)
            return paths;
        for (std::u16string& path : paths)
            path = winapi::withDefaultExtension(path, dialog.lpstrDefExt);
        std::string existing;
        if ((dialog.Flags & OFN_OVERWRITEPROMPT) == 0 || !anyExists(paths, existing)
            || mayReplace(GTK_WINDOW(chooser), existing))
            return paths;
    }
}

int indexOf(const std::vector<GtkFileFilter*>& filters, GtkFileFilter* filter)
{
    for (size_t i = 0; i < filters.size(); ++i) {
        if (filters[i] == filter)
            return static_cast<int>(i);
    }
    return -1;
}

BOOL runFileDialog(OPENFILENAMEW* dialog, bool save)
{
    lastDialogError = 0;
    if (!dialog
        || (dialog->lStructSize != sizeof(OPENFILENAMEW) && dialog->lStructSize != OPENFILENAME_SIZE_VERSION_400W))
        return failDialog(CDERR_STRUCTSIZE);
    if (!dialog->lpstrFile || dialog->nMaxFile == 0)
        return failDialog(FNERR_INVALIDFILENAME);
    HWND topLevel = nullptr;
    if (!winapi::display::dialogOwnerOf(dialog->hwndOwner, topLevel) || !winapi::display::startDialogDisplay())
        return failDialog(CDERR_INITIALIZATION);
    const std::string title = dialog->lpstrTitle ? winapi::display::dialogText(dialog->lpstrTitle)
                                                 : std::string(save ? "Save As" : "Open");
    const GtkFileChooserAction action = save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkWidget* widget = gtk_file_chooser_dialog_new(
        title.c_str(), nullptr, action, g_dgettext("gtk30", "_Cancel"), GTK_RESPONSE_CANCEL,
        g_dgettext("gtk30", save ? "_Save" : "_Open"), GTK_RESPONSE_ACCEPT, nullptr);
    g_object_ref_sink(widget);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(widget);
    gtk_dialog_set_default_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_select_multiple(chooser, !save && (dialog->Flags & OFN_ALLOWMULTISELECT) != 0);
    const std::vector<GtkFileFilter*> filters = addFilters(chooser, *dialog);
    const SProposedName proposed = placeInitialName(chooser, *dialog, save);
    DWORD error = 0;
    const auto paths = choose(chooser, *dialog, save, proposed, topLevel);
    BOOL result = FALSE;
    if (paths && winapi::writeChosenFiles(*paths, *dialog, error)) {
        const int filter = indexOf(filters, gtk_file_chooser_get_filter(chooser));
        if (filter >= 0)
            dialog->nFilterIndex = static_cast<DWORD>(filter + 1);
        result = TRUE;
    }
    gtk_widget_destroy(widget);
    g_object_unref(widget);
    if (!result)
        return failDialog(error);
    return TRUE;
}

}

BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW dialog)
{
    return runFileDialog(dialog, false);
}

BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW dialog)
{
    return runFileDialog(dialog, true);
}

DWORD WINAPI CommDlgExtendedError()
{
    return lastDialogError;
}
