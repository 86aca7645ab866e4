// shell32's special folders, disk paths and item information over the
// namespace of ShellNamespace.h.
#include "winapi/shell/ItemIdList.h"
#include "winapi/shell/ShellNamespace.h"
#include "winapi/shell/SpecialFolders.h"
#include "winapi/support/NativePath.h"
#include "winapi/support/Utf.h"

using namespace winapi::shell;

namespace {

// Copies the run into task memory with a terminator; the caller owns the list.
HRESULT newList(const std::string& run, PIDLIST_ABSOLUTE* list)
{
    *list = winapi::newItemList(run.data(), run.size());
    return *list ? S_OK : E_OUTOFMEMORY;
}

}

HRESULT WINAPI SHGetSpecialFolderLocation(HWND, int folder, PIDLIST_ABSOLUTE* list)
{
    if (!list)
        return E_POINTER;
    *list = nullptr;
    std::string run;
    // Flag bits such as CSIDL_FLAG_CREATE share the value with the folder's id, so they are masked
    // off before the comparison.
    switch (folder & ~CSIDL_FLAG_MASK) {
    case CSIDL_DESKTOP:
        // The run is still empty here, which makes the desktop a list of nothing but the
        // terminator.
        return newList(run, list);
    case CSIDL_DRIVES:
        winapi::appendItem(run, computerItem());
        return newList(run, list);
    case CSIDL_PROFILE:
        // The home item carries no path; resolve looks the folder up each time. Without a home
        // folder the list could not be resolved later, so the call fails now.
        if (!winapi::homeFolder())
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        winapi::appendItem(run, homeItem());
        return newList(run, list);
    default:
        break;
    }
    const auto special = winapi::specialFolderPath(folder);
    if (!special)
        return E_INVALIDARG;
    if (special->createWhenMissing || (folder & CSIDL_FLAG_CREATE))
        winapi::makeFolders(special->path, 0700); // parseDiskPath reports a failure.
    // Needs the folder to exist, which is why any creation comes first.
    const HRESULT result = parseDiskPath(special->path, run);
    if (FAILED(result))
        return result;
    return newList(run, list);
}

BOOL WINAPI SHGetPathFromIDListEx(PCIDLIST_ABSOLUTE list, LPWSTR path, DWORD size, int)
{
    if (!path || size == 0)
        return FALSE;
    // Set before anything can fail, so that a FALSE below leaves an empty string.
    path[0] = 0;
    const auto location = resolve(list);
    // The desktop and the computer resolve, but have no path on disk to give. A null list reads as
    // the desktop and fails the same way.
    if (!location || location->path.empty())
        return FALSE;
    const std::u16string wide = winapi::utf16FromFileName(location->path);
    // Size counts the terminator: a buffer of 260 units takes a path of at most 259. A longer path
    // is refused, not cut.
    if (wide.size() >= size)
        return FALSE;
    std::char_traits<char16_t>::copy(path, wide.c_str(), wide.size() + 1);
    return TRUE;
}

BOOL WINAPI SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path)
{
    return SHGetPathFromIDListEx(list, path, MAX_PATH, GPFIDL_DEFAULT);
}

HRESULT WINAPI StrRetToStrW(STRRET* name, PCUITEMID_CHILD item, LPWSTR* text)
{
    if (!name || !text)
        return E_INVALIDARG;
    *text = nullptr;
    switch (name->uType) {
    case STRRET_WSTR:
        *text = name->pOleStr;
        // Ownership of the text moves to the caller. Clearing the field keeps the STRRET from
        // handing out the same block twice.
        name->pOleStr = nullptr;
        return *text ? S_OK : E_FAIL;
    case STRRET_CSTR:
    // The offset counts bytes from the start of the item, so that form needs the item, while the
    // other carries its text inside the STRRET.
    case STRRET_OFFSET: {
        const char* bytes = name->uType == STRRET_CSTR ? name->cStr
            : item                                     ? reinterpret_cast<const char*>(item) + name->uOffset
                                                       : nullptr;
        if (!bytes)
            return E_INVALIDARG;
        // Narrow names are Latin-1.
        *text = newTaskText(winapi::utf16FromLatin1(bytes));
        return *text ? S_OK : E_OUTOFMEMORY;
    }
    default:
        return E_INVALIDARG;
    }
}

DWORD_PTR WINAPI SHGetFileInfoW(LPCWSTR path, DWORD, SHFILEINFOW* info, UINT infoSize, UINT flags)
{
    if (!path || (flags & SHGFI_ICON))
        return 0;
    std::string run;
    if (flags & SHGFI_PIDL) {
        // With SHGFI_PIDL the path argument is really a pointer to an absolute item list.
        run = runOf(reinterpret_cast<const ITEMIDLIST*>(path));
    } else {
        const auto native = winapi::nativePathFromWide(path);
        if (!native || FAILED(parseDiskPath(*native, run)))
            return 0;
    }
    const auto location = resolve(run);
    if (!location)
        return 0;
    SFGAOF attributes = 0;
    if ((flags & SHGFI_ATTRIBUTES) && FAILED(attributesOf(*location, attributes)))
        return 0;
    // Without a structure to fill, the call only tells whether the item could be resolved.
    if (!info)
        return 1;
    if (infoSize < sizeof(SHFILEINFOW))
        return 0;
    // With SHGFI_ATTR_SPECIFIED the field is also input: only the bits set there are reported.
    if (flags & SHGFI_ATTRIBUTES)
        info->dwAttributes = (flags & SHGFI_ATTR_SPECIFIED) ? info->dwAttributes & attributes : attributes;
    if (flags & SHGFI_DISPLAYNAME) {
        // The name is cut to MAX_PATH - 1 units, which leaves room for the terminator copied with
        // it.
        const std::u16string name = displayNameOf(*location, SHGDN_NORMAL).substr(0, MAX_PATH - 1);
        std::char_traits<char16_t>::copy(info->szDisplayName, name.c_str(), name.size() + 1);
    }
    if (flags & SHGFI_TYPENAME)
        info->szTypeName[0] = 0;
    if (flags & SHGFI_SYSICONINDEX)
        info->iIcon = iconIndexOf(*location, (flags & SHGFI_OPENICON) != 0);
    return 1;
}
