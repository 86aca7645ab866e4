/*
 * Answers a profile string query by reading the whole ini file anew on each call, decoding it and
 * looking up one key. A missing section or key name gives an empty result; a file that can't be
 * opened or a key that isn't found gives the default text. One helper truncates and terminates
 * what goes into the caller's buffer.
 */
#include "winapi/kernel32/errors.h"
#include "winapi/kernel32/profile.h"

#include "winapi/profile/IniText.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

namespace {

std::u16string_view defaultText(LPCWSTR defaultValue)
{
    std::u16string_view text = defaultValue ? std::u16string_view(defaultValue) : std::u16string_view();
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

DWORD copyOut(std::u16string_view text, LPWSTR buffer, DWORD size)
{
    // Size 0 must return early, since size - 1 would wrap around and the buffer may be null. With
    // size 5, "abcdef" is cut to "abcd" and 4 is returned.
    if (size == 0)
        return 0;
    const size_t count = std::min<size_t>(text.size(), size - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = u'\0';
    return static_cast<DWORD>(count);
}

}

DWORD WINAPI GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue, LPWSTR returnedString,
                                      DWORD size, LPCWSTR fileName)
{
    if (!returnedString && size > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!appName || !keyName) {
        copyOut(std::u16string_view(), returnedString, size);
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string_view fallback = defaultText(defaultValue);
    const std::optional<std::string> path = winapi::nativePathFromWide(fileName);
    if (!path)
        return copyOut(fallback, returnedString, size);
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        // ENOENT stands in when the failed open left errno at 0.
        SetLastError(winapi::win32ErrorFromErrno(errno != 0 ? errno : ENOENT));
        return copyOut(fallback, returnedString, size);
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::u16string text = winapi::decodeIniText(bytes);
    const std::optional<std::u16string> value = winapi::findIniValue(text, appName, keyName);
    // A key with an empty value counts as found.
    SetLastError(value ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    return copyOut(value ? std::u16string_view(*value) : fallback, returnedString, size);
}
