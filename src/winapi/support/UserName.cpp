// The user's name, from the password database entry of the effective user.
#include "winapi/support/Utf.h"

#include "winapi/advapi32.h"
#include "winapi/secur32.h"

#include <cerrno>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Looks up the effective user, growing the buffer until the entry fits. Nothing is returned for a
// failed lookup, a user without an entry or an empty name; the callers set the last error.
std::optional<std::string> loginName()
{
    std::vector<char> buffer(1024);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
        // The buffer doubles from 1024 bytes up to 1 MiB; ERANGE at that size ends the search as a
        // failure, so the loop is bounded.
        if (error == ERANGE && buffer.size() < (size_t{1} << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found || !found->pw_name || !*found->pw_name)
            return std::nullopt;
        // The name points into `buffer`, so it is copied before the buffer goes away.
        return std::string(found->pw_name);
    }
}

// The host name up to its first dot, as a machine name.
std::string machineName()
{
    char name[256] = {};
    // The last byte is held back and stays zero, so the name is terminated even if gethostname
    // cuts it.
    if (gethostname(name, sizeof name - 1) != 0 || !name[0])
        return "localhost";
    std::string text(name);
    const size_t dot = text.find('.');
    // "host.example" becomes "host". A name that starts with a dot is kept whole, as cutting it
    // would leave nothing.
    if (dot != std::string::npos && dot > 0)
        text.resize(dot);
    return text;
}

}

BOOLEAN WINAPI GetUserNameExW(EXTENDED_NAME_FORMAT nameFormat, LPWSTR nameBuffer, PULONG size)
{
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (nameFormat != NameSamCompatible) {
        SetLastError(ERROR_NONE_MAPPED);
        return FALSE;
    }
    const std::optional<std::string> user = loginName();
    if (!user) {
        SetLastError(ERROR_NONE_MAPPED);
        return FALSE;
    }
    const std::u16string name = winapi::utf16FromUtf8Replacing(machineName() + "\\" + *user);
    // Equality is too small as well, since the terminator needs one more unit. A null buffer is
    // thus a way to ask for the size.
    if (!nameBuffer || *size <= name.size()) {
        *size = static_cast<ULONG>(name.size() + 1);
        SetLastError(ERROR_MORE_DATA);
        return FALSE;
    }
    name.copy(nameBuffer, name.size());
    nameBuffer[name.size()] = 0;
    *size = static_cast<ULONG>(name.size());
    return TRUE;
}

// Gives the bare user name in Latin-1. Unlike GetUserNameExW, it counts the terminator on success
// too: "anna" reports 5 both when it asks for room and when it has copied.
BOOL WINAPI GetUserNameA(LPSTR buffer, LPDWORD size)
{
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::optional<std::string> user = loginName();
    if (!user) {
        SetLastError(ERROR_NONE_MAPPED);
        return FALSE;
    }
    std::string name;
    for (char16_t c : winapi::utf16FromUtf8Replacing(*user)) {
        if (winapi::isLowSurrogate(c))
            continue; // the second half of a pair already gave its "?"
        // U+00E9 becomes the byte 0xE9, while U+20AC, beyond Latin-1, becomes "?".
        name += c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c)) : '?';
    }
    if (!buffer || *size <= name.size()) {
        *size = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    name.copy(buffer, name.size());
    buffer[name.size()] = 0;
    *size = static_cast<DWORD>(name.size() + 1);
    return TRUE;
}
