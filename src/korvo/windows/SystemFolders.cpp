// The system service's well-known folders: special folders of the shell,
// the "Shell Folders" registry values as their fallback, the Windows folder
// and the temporary folder.
#include "korvo/windows/System.h"

#include "korvo/Errors.h"
#include "korvo/ValueStore.h"
#include "korvo/corewin32/Win32Error.h"
#include "korvo/windows/NativeSeparator.h"
#include "korvo/windows/RegistryValueStore.h"
#include "korvo/windows/ShellItemIDList.h"
#include "winapi/shell32.h"

#include <vector>

namespace korvo::win32 {

namespace {

// The string value `name` of the user's "Shell Folders" key; null when the
// key or value is missing, of another type, or cannot be read.
String shellFoldersValue(const char* name)
{
    try {
        CRegistryValueStore store(
            HKEY_CURRENT_USER,
            String::fromLatin1Literal("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            ValueStoreAccess::read);
        return store.getString(String::fromLatin1(name), String());
    } catch (const CException&) {
        return String();
    }
}

// The folder a "Shell Folders" value names; null for a missing or empty
// value (an empty one would name the file-system root).
P<IURI> folderOfValue(CSystem& system, const String& value)
{
    if (value.isNull() || value.isEmpty())
        return nullptr;
    return system.nativePathToURI(withTrailingSeparator(value));
}

}

P<IURI> CSystem::getSpecialFolder(int32_t csidl)
{
    ITEMIDLIST* list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list)
        return nullptr;
    const String path = getDiskPathOfItemIDList(list);
    freeShellMemory(list);
    if (path.isNull())
        return nullptr;
    try {
        return nativePathToURI(withTrailingSeparator(path));
    } catch (const CException&) {
        return nullptr;
    }
}

// The platform is always of the NT family, so the first-fixed-drive
// fallbacks of the older family never apply.
P<IURI> CSystem::getLocalAppDataFolder()
{
    if (P<IURI> folder = getSpecialFolder(CSIDL_LOCAL_APPDATA))
        return folder;
    const String value = shellFoldersValue("Local AppData");
    return folderOfValue(*this, value.isNull() ? shellFoldersValue("AppData") : value);
}

P<IURI> CSystem::getDesktopFolder()
{
    if (P<IURI> folder = getSpecialFolder(CSIDL_DESKTOPDIRECTORY))
        return folder;
    return folderOfValue(*this, shellFoldersValue("Desktop"));
}

P<IURI> CSystem::getUserFolder(int32_t kind)
{
    static const int32_t folderOfKind[] = {CSIDL_PERSONAL,   CSIDL_MYMUSIC,  CSIDL_MYVIDEO,
                                           CSIDL_MYPICTURES, CSIDL_PERSONAL, CSIDL_COMMON_PICTURES};
    if (kind >= 0 && kind < static_cast<int32_t>(std::size(folderOfKind)))
        if (P<IURI> folder = getSpecialFolder(folderOfKind[kind]))
            return folder;
    if (kind != 0 && kind != 4)
        if (P<IURI> folder = getSpecialFolder(CSIDL_PERSONAL))
            return folder;
    return folderOfValue(*this, shellFoldersValue("Personal"));
}

P<IURI> CSystem::getWindowsFolder()
{
    std::vector<char16_t> buffer(521, u'\0');
    const UINT length = GetWindowsDirectoryW(buffer.data(), 520);
    if (length == 0 || length >= 520)
        throwWin32Error(length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER);
    return nativePathToURI(
        withTrailingSeparator(String::fromWideCount(buffer.data(), static_cast<int32_t>(length))));
}

P<IURI> CSystem::getTempFolder()
{
    std::vector<char16_t> buffer;
    DWORD size = 200;
    DWORD length = 0;
    for (;;) {
        buffer.assign(size + 1, u'\0');
        length = GetTempPathW(size, buffer.data());
        if (length + 1 < size)
            break;
        size *= 2;
    }
    String path = String::fromWideCount(buffer.data(), static_cast<int32_t>(length));
    if (length > 0)
        path = withTrailingSeparator(path);
    return nativePathToURI(path);
}

}
