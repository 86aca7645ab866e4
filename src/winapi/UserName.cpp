// The user's name, from the password database entry of the effective user.
#include "winapi/advapi32.h"
#include "winapi/secur32.h"

#include <cerrno>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Looks up the effective user, not the one who started the process. A lookup error, a missing
// entry and an empty name all give nullopt, which both callers turn into ERROR_NONE_MAPPED.
std::optional<std::string> loginName()
{
    std::vector<char> buffer(1024);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the entry's strings did not fit, so the buffer doubles from 1024 bytes, at
        // most ten times, to 1 MiB. An ERANGE at that size falls through to the failure return,
        // which ends the loop.
        if (error == ERANGE && buffer.size() < (size_t{1} << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found || !found->pw_name || !*found->pw_name)
            return std::nullopt;
        // The name has to be copied here because pw_name points into buffer, which dies on return.
        return std::string(found->pw_name);
    }
}

// The host name up to its first dot, as a machine name.
std::string machineName()
{
    char name[256] = {};
    // One byte less than the array is offered, so the last zero stays in place and the text is
    // terminated even if the host name was cut.
    if (gethostname(name, sizeof name - 1) != 0 || !name[0])
        return "localhost";
    std::string text(name);
    const size_t dot = text.find('.');
    // "pc.example" becomes "pc", while a name that starts with a dot is kept whole rather than cut
    // to nothing.
    if (dot != std::string::npos && dot > 0)
        text.resize(dot);
    return text;
}

// Invalid bytes become U+FFFD.
std::u16string utf16FromUtf8(const std::string& text)
{
    std::u16string out;
    size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        // The lead byte's high bits give the sequence length. Zero marks a byte that can't start
        // one, such as a stray continuation byte.
        const size_t length = lead < 0x80            ? 1
                              : (lead >> 5) == 0x6   ? 2
                              : (lead >> 4) == 0xE   ? 3
                              : (lead >> 3) == 0x1E  ? 4
                                                     : 0;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        // Checked before the loop reads on, so a sequence cut off by the end of the text is never
        // read past it.
        bool valid = length > 0 && index + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[index + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        // The least value that needs this many bytes. The pair C0 80 decodes to 0, below 0x80, and
        // is refused as overlong.
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
        if (!valid || code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += u'\uFFFD';
            // Only one byte is skipped, so a valid character right after a bad lead byte is still
            // found. A text ending in E2 82 gives two U+FFFD.
            ++index;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction. Its upper bits, 0x3D, give D83D and its
            // lower ten, 0x200, give DE00.
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        index += length;
    }
    return out;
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
    const std::u16string name = utf16FromUtf8(machineName() + "\\" + *user);
    // The size counts UTF-16 units. For "pc\ann", six units long, a size of 6 is refused and 7 is
    // reported with room for the terminator; success reports 6, without it.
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

// Unlike GetUserNameExW, this gives the bare user name, reports a short buffer as
// ERROR_INSUFFICIENT_BUFFER and counts the terminator in the size on success too.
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
    for (char16_t c : utf16FromUtf8(*user)) {
        if (c >= 0xDC00 && c <= 0xDFFF)
            continue; // the second half of a pair already gave its "?"
        // Units up to 0xFF become one byte of the same value, so "é", two bytes in UTF-8, comes
        // out as the single byte E9.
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
