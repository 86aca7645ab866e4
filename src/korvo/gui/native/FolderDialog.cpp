// The folder dialog over the layer's SHBrowseForFolderW; its callback gives
// the browser the running language's title and opens it at the kept folder.
#include "korvo/gui/native/Dialogs.h"

#include "korvo/Cast.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/windows/WideText.h"
#include "korvo/windows/Win32System.h"
#include "winapi/shell32.h"

namespace korvo::gui::win32 {

namespace {

// 522 bytes at two bytes a unit give 261 units, which covers the MAX_PATH (260) characters the
// shell expects room for behind pszDisplayName.
constexpr size_t displayNameUnits = 522 / sizeof(char16_t);

// Runs inside SHBrowseForFolderW; data is the CFolderDialog that show() put into lParam. Messages
// other than BFFM_INITIALIZED are answered with 0, which leaves the browser's own handling in
// place.
int browseCallback(HWND window, UINT message, LPARAM, LPARAM data)
{
    if (message != BFFM_INITIALIZED)
        return 0;
    const std::u16string title =
        korvo::win32::wideTextOf(localize(String::fromLatin1Literal("korvo.gui.win32.CFolderDialog.title"),
                                          String::fromLatin1Literal("Select Folder")));
    SetWindowTextW(window, title.c_str());
    const P<IURI> folder = reinterpret_cast<CFolderDialog*>(data)->getFolder();
    if (!folder)
        return 0;
    const std::u16string path = korvo::win32::wideTextOf(uriToNativePath(folder.get(), true));
    // TRUE tells the browser that the last argument is a path string and not an item ID list.
    // SendMessageW returns after the message is handled, so the local string lives long enough.
    SendMessageW(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
    return 0;
}

}

void CFolderDialog::setFolder(const IURI* folder)
{
    // Keeps a clone, not the caller's object. Null clears the folder, and the browser then opens
    // without a preselection.
    m_folder = folder ? folder->clone() : P<IURI>();
}

bool CFolderDialog::show()
{
    const P<ISystem> system = requireSystem();
    auto* win32System = mustCast<korvo::win32::IWin32System>(system.get());
    std::vector<char16_t> displayName(displayNameUnits, u'\0');
    // info holds raw pointers into this string and into displayName, so both must outlive the
    // browse call.
    const std::u16string title = korvo::win32::wideTextOf(m_title);
    BROWSEINFOW info{};
    info.hwndOwner = m_owner.handle();
    info.pszDisplayName = displayName.data();
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    if (win32System->isShell32VersionAtLeast(5, 0))
        info.ulFlags |= BIF_NEWDIALOGSTYLE;
    info.lpfn = browseCallback;
    info.lParam = reinterpret_cast<LPARAM>(this);
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (!chosen)
        return false;
    P<IURI> folder;
    // The item ID list belongs to the caller of SHBrowseForFolderW, so it is freed on the throwing
    // path as well as on the normal one.
    try {
        folder = win32System->getURIFromItemIDList(chosen, true);
    } catch (...) {
        win32System->freeShellMemory(chosen);
        throw;
    }
    win32System->freeShellMemory(chosen);
    // A folder without a path keeps the one held before.
    if (!folder)
        return false;
    m_folder = folder;
    return true;
}

}
