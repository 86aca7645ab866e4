#include "winapi/htmlhelp.h"

#include "winapi/shell32.h"
#include "winapi/support/NativePath.h"
#include "winapi/support/PercentEncoding.h"

#include <string>
#include <sys/stat.h>

namespace {

constexpr char pageSeparator[] = "::/";
constexpr char startPage[] = "index.htm";

HWND failed(DWORD error)
{
    SetLastError(error);
    return nullptr;
}

}

HWND WINAPI HtmlHelpW(HWND hwndCaller, LPCWSTR file, UINT command, DWORD_PTR)
{
    if (command != HH_DISPLAY_TOPIC)
        return failed(ERROR_INVALID_PARAMETER);
    const auto text = file ? winapi::utf8FromUtf16(file) : std::nullopt;
    if (!text || text->empty())
        return failed(ERROR_FILE_NOT_FOUND);

    std::string folder = *text;
    std::string page = startPage;
    // "/opt/help::/intro.htm#top" splits into folder "/opt/help", page "intro.htm" and anchor
    // "#top". Without a separator the whole text is the folder and the start page is used.
    const size_t separator = folder.rfind(pageSeparator);
    if (separator != std::string::npos) {
        page = folder.substr(separator + sizeof pageSeparator - 1);
        folder.erase(separator);
    }
    std::string anchor;
    if (const size_t hash = page.find('#'); hash != std::string::npos) {
        anchor = page.substr(hash);
        page.erase(hash);
    }
    // The page must lie directly in the folder, so a "/" in it is refused, as is a relative
    // folder.
    if (folder.empty() || folder[0] != '/' || page.empty() || page.find('/') != std::string::npos)
        return failed(ERROR_FILE_NOT_FOUND);
    const std::string path = folder + "/" + page;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return failed(ERROR_FILE_NOT_FOUND);

    std::string address = "file://" + winapi::percentEncodePath(path);
    // The "#" is added outside the encoding so that it still separates the anchor from the path.
    if (!anchor.empty())
        address += "#" + winapi::percentEncodePath(anchor.substr(1));
    const std::u16string units = winapi::utf16FromUtf8Replacing(address);
    const auto opened = reinterpret_cast<uintptr_t>(
        ShellExecuteW(hwndCaller, u"open", units.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (opened <= 32)
        return nullptr;
    SetLastError(ERROR_SUCCESS);
    // A null caller gets null on success too, so the last error cleared above tells success from
    // failure.
    return hwndCaller;
}
