/*
 * Turns Windows error codes into text and exceptions. The two not-found codes become
 * CFileNotFoundError, with the URI if the object is one, and ignore the template; other codes
 * become a CError.
 */
#include "korvo/corewin32/Win32Error.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/URI.h"
#include "winapi/kernel32.h"

#include <memory>

namespace korvo::win32 {

namespace {

struct SLocalFree {
    void operator()(WCHAR* buffer) const { LocalFree(buffer); }
};

}

String getWin32ErrorText(DWORD code)
{
    WCHAR* text = nullptr;
    // With the allocate flag the system stores the address of its own buffer in text, hence the
    // cast and the LocalFree() later.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                                        0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const std::unique_ptr<WCHAR, SLocalFree> buffer(text);
    if (length == 0 || !text)
        return String::emptyUTF8();
    // Drops one closing line break: "Denied.\r\n" has length 9 and keeps 7.
    DWORD kept = length;
    if (kept >= 2 && text[kept - 2] == u'\r' && text[kept - 1] == u'\n')
        kept -= 2;
    else if (text[kept - 1] == u'\n')
        kept -= 1;
    return String::fromWideCount(text, static_cast<int32_t>(kept));
}

void throwWin32Error(DWORD code, const String& messageTemplate, IBase* object)
{
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
        if (const IURI* uri = cast<IURI>(object))
            throw CFileNotFoundError(*uri);
        throw CFileNotFoundError();
    }
    const String text = getWin32ErrorText(code);
    // A null template gives the system's text alone.
    const String description =
        messageTemplate.isNull() ? text : messageTemplate.replace(String::fromLatin1Literal("%ERRORDESC%"), text);
    throw CError(description, String());
}

}
