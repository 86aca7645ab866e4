// SHBrowseForFolderW over GtkFileChooserDialog choosing a folder. The
// callback gets a hidden window of the dialog, whose text is the chooser's
// title ("Select Folder" until the callback sets it, as programs set the
// browser's), and which takes BFFM_SETSELECTIONW and opens the chooser in
// that folder; without one the chooser opens in the home folder, never in
// its list of recent files, where a typed path is not taken.
#include "winapi/display/ModalDialogs.h"
#include "winapi/shell/ItemIdList.h"
#include "winapi/shell/ShellNamespace.h"
#include "winapi/shell32.h"
#include "winapi/support/Utf.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>

namespace {

constexpr char16_t browserClass[] = u"winapi.FolderBrowser";

// The bytes of a wide path; empty for one that has none.
std::string bytesOfPath(LPCWSTR path)
{
    return winapi::fileNameFromUtf16(path).value_or(std::string());
}

std::string pathOfList(PCIDLIST_ABSOLUTE list)
{
    WCHAR path[MAX_PATH] = {};
    return list && SHGetPathFromIDListW(list, path) ? bytesOfPath(path) : std::string();
}

void openIn(GtkFileChooser* chooser, const std::string& folder)
{
    struct stat facts {};
    if (!folder.empty() && ::stat(folder.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode))
        gtk_file_chooser_set_current_folder(chooser, folder.c_str());
}

LRESULT browserProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* chooser = reinterpret_cast<GtkFileChooser*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_SETTEXT && chooser)
        gtk_window_set_title(GTK_WINDOW(chooser),
                             winapi::display::dialogText(reinterpret_cast<LPCWSTR>(lParam)).c_str());
    if (message != BFFM_SETSELECTIONW)
        return DefWindowProcW(window, message, wParam, lParam);
    if (chooser && lParam)
        openIn(chooser,
               wParam ? bytesOfPath(reinterpret_cast<LPCWSTR>(lParam))
                      : pathOfList(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam)));
    return 0;
}

// The dialog's window for the callback: message-only, so it never shows.
HWND newBrowserWindow(GtkFileChooser* chooser)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = browserProcedure;
    windowClass.lpszClassName = browserClass;
    // A second registration fails harmlessly: the class is there.
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, browserClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(chooser));
    return window;
}

void addTitle(GtkDialog* dialog, LPCWSTR title)
{
    if (!title || !*title)
        return;
    GtkWidget* label = gtk_label_new(winapi::display::dialogText(title).c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    GtkWidget* area = gtk_dialog_get_content_area(dialog);
    gtk_box_pack_start(GTK_BOX(area), label, FALSE, FALSE, 6);
    gtk_box_reorder_child(GTK_BOX(area), label, 0);
    gtk_widget_show(label);
}

// The absolute list of the folder, with its display name in `name` (MAX_PATH
// units); null when the path names nothing.
PIDLIST_ABSOLUTE listOf(const char* path, LPWSTR name)
{
    std::string run;
    if (!path || FAILED(winapi::shell::parseDiskPath(path, run)))
        return nullptr;
    if (name) {
        const std::string folder(path);
        const std::string last = folder == "/" ? folder : folder.substr(folder.rfind('/') + 1);
        const std::u16string wide = winapi::readableFileName(last);
        const size_t count = std::min<size_t>(wide.size(), MAX_PATH - 1);
        std::copy_n(wide.begin(), count, name);
        name[count] = 0;
    }
    return winapi::newItemList(run.data(), run.size());
}

}

PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderW(LPBROWSEINFOW info)
{
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND topLevel = nullptr;
    if (!winapi::display::dialogOwnerOf(info->hwndOwner, topLevel))
        return nullptr;
    if (!winapi::display::startDialogDisplay()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    GtkWidget* widget = gtk_file_chooser_dialog_new("Select Folder", nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
                                                    g_dgettext("gtk30", "_Cancel"), GTK_RESPONSE_CANCEL,
                                                    g_dgettext("gtk30", "_Select"), GTK_RESPONSE_ACCEPT, nullptr);
    g_object_ref_sink(widget);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(widget);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
    addTitle(GTK_DIALOG(widget), info->lpszTitle);
    openIn(chooser, g_get_home_dir());
    HWND window = newBrowserWindow(chooser);
    if (info->lpfn)
        info->lpfn(window, BFFM_INITIALIZED, 0, info->lParam);
    PIDLIST_ABSOLUTE chosen = nullptr;
    if (winapi::display::runModalDialog(GTK_DIALOG(widget), topLevel) == GTK_RESPONSE_ACCEPT) {
        gchar* path = gtk_file_chooser_get_filename(chooser);
        chosen = listOf(path, info->pszDisplayName);
        g_free(path);
        info->iImage = SIID_FOLDER;
    }
    if (window)
        DestroyWindow(window);
    gtk_widget_destroy(widget);
    g_object_unref(widget);
    return chosen;
}
