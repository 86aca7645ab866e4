/*
 * Loads small icons from addresses of several schemes and wraps them as IIcon objects. loadIcon()
 * lets loadHandle() choose the source by scheme and turns a null handle into an error; the system
 * image list is fetched once, at construction.
 */
#include "korvo/gui/native/draw/IconFactory.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/native/draw/Win32Icon.h"
#include "korvo/windows/IconAddress.h"
#include "korvo/windows/WideText.h"

#include "winapi/shell32.h"

namespace korvo::gui::win32 {

namespace {

constexpr DWORD programPathSize = 2000;

HIMAGELIST findSmallSystemIcons()
{
    char programPath[programPathSize] = {};
    GetModuleFileNameA(nullptr, programPath, programPathSize);
    SHFILEINFOA info{};
    // With SHGFI_SYSICONINDEX the return value is the system's shared image list, which is not
    // ours to destroy. The program's own path serves merely as a file to ask about, and `info` is
    // not used.
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA(programPath, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

}

CIconFactory::CIconFactory() : m_systemIcons(findSmallSystemIcons())
{
}

P<IIcon> CIconFactory::loadIcon(const IURI* uri)
{
    // A null address takes the same way to the error as a failed load, with an empty text for the
    // address.
    HICON icon = uri ? loadHandle(*uri) : nullptr;
    if (!icon)
        throw CError(localize(String::fromLatin1Literal("korvo.gui.win32.CIconFactory.loadIcon"),
                              String::fromLatin1Literal("Error loading icon '%URI%'."))
                         .replace(String::fromLatin1Literal("%URI%"), uri ? uri->getText() : String()));
    return adopt(new CIcon(icon, true));
}

HICON CIconFactory::loadHandle(const IURI& uri) const
{
    const int width = GetSystemMetrics(SM_CXSMICON);
    const int height = GetSystemMetrics(SM_CYSMICON);
    // Creates a new icon from the list's image, so the CIcon can own it.
    if (uri.hasScheme("winsysicon"))
        return ImageList_GetIcon(m_systemIcons, korvo::win32::getSystemIconIndexOfURI(uri), ILD_TRANSPARENT);
    if (uri.hasScheme("iconfile")) {
        const std::u16string path = korvo::win32::wideTextOf(korvo::win32::getIconFilePathOfURI(uri));
        const int32_t index = korvo::win32::getIconFileIndexOfURI(uri);
        if (index < 0)
            return static_cast<HICON>(
                LoadImageW(nullptr, path.c_str(), IMAGE_ICON, width, height, LR_LOADFROMFILE | LR_SHARED));
        HICON small = nullptr;
        // One icon is asked for and the large one is declined with nullptr; a result other than 1
        // means there is no icon to use.
        return ExtractIconExW(path.c_str(), index, nullptr, &small, 1) == 1 ? small : nullptr;
    }
    HICON icon = korvo::win32::loadIconFromURI(&uri, width, height);
    // A handle address names someone else's icon: the new CIcon owns a copy.
    if (icon && uri.hasScheme("winHandle"))
        return CopyIcon(icon);
    return icon;
}

}
