// The system image list of small icons and SHGetFileInfoA, which hands it
// out.
#include "winapi/shell/ImageLists.h"
#include "winapi/shell/SystemIcons.h"
#include "winapi/support/Utf.h"

#include "winapi/shell32.h"

#include <string>

namespace winapi {

namespace {

// Made on first use; lives as long as the process.
HIMAGELIST smallSystemImageList()
{
    // The initializer of a local static runs once, even when several threads arrive together, so
    // all callers share one handle.
    static HIMAGELIST const list = [] {
        ImageListObject object;
        object.width = GetSystemMetrics(SM_CXSMICON);
        object.height = GetSystemMetrics(SM_CYSMICON);
        object.images = smallSystemIcons();
        // Gives each image the list's own size. Only these fields change; the DIB bytes keep their
        // 16 by 16 header and pixels.
        for (IconImage& image : object.images) {
            image.width = object.width;
            image.height = object.height;
        }
        object.system = true;
        return addImageList(std::move(object));
    }();
    return list;
}

// Narrow text is Latin-1: "?" for a character outside it.
void copyLatin1(const char16_t* text, char* out, size_t size)
{
    size_t at = 0;
    // One place is kept for the terminator, so longer text is cut and size must be at least 1. A
    // surrogate pair becomes two question marks.
    for (; text[at] && at + 1 < size; ++at)
        out[at] = text[at] <= 0xFF ? static_cast<char>(static_cast<unsigned char>(text[at])) : '?';
    out[at] = 0;
}

}

}

using namespace winapi;

DWORD_PTR WINAPI SHGetFileInfoA(LPCSTR path, DWORD fileAttributes, SHFILEINFOA* info, UINT infoSize, UINT flags)
{
    // With SHGFI_PIDL the pointer leads to an item-ID list, which cannot be converted as text.
    if (!path || (flags & SHGFI_PIDL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (info && infoSize < sizeof(SHFILEINFOA))
        return 0;
    const std::u16string widePath = utf16FromLatin1(path);
    SHFILEINFOW wide{};
    // dwAttributes is also an input: with SHGFI_ATTR_SPECIFIED it names the attributes wanted.
    if (info)
        wide.dwAttributes = info->dwAttributes;
    const DWORD_PTR answer =
        SHGetFileInfoW(widePath.c_str(), fileAttributes, info ? &wide : nullptr, sizeof wide, flags);
    // On failure the caller's structure stays untouched.
    if (!answer)
        return 0;
    if (info) {
        info->hIcon = wide.hIcon;
        info->iIcon = wide.iIcon;
        info->dwAttributes = wide.dwAttributes;
        copyLatin1(wide.szDisplayName, info->szDisplayName, sizeof info->szDisplayName);
        copyLatin1(wide.szTypeName, info->szTypeName, sizeof info->szTypeName);
    }
    const UINT smallIcons = SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
    // Both flags must be set for the small list's handle to replace the wide call's answer.
    if ((flags & smallIcons) == smallIcons)
        return reinterpret_cast<DWORD_PTR>(smallSystemImageList());
    return answer;
}
