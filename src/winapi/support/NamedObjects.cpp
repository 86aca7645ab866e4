/*
 * Turns an object's name into a file path in the user's runtime folder. The name is checked in
 * full before the folder is asked for, so a bad name is reported first.
 */
#include "winapi/support/NamedObjects.h"

#include "winapi/kernel32.h"
#include "winapi/linux.h"

namespace winapi {

namespace {

// Leaves out "/" and "\", so an accepted name stays a single path component.
bool isNameCharacter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'{' || c == u'}'
        || c == u'-' || c == u'_' || c == u'.';
}

}

std::optional<std::string> namedObjectPath(LPCWSTR name, const char* suffix)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    std::string fileName;
    for (LPCWSTR at = name; *at; ++at) {
        if (!isNameCharacter(*at)) {
            SetLastError(ERROR_INVALID_NAME);
            return std::nullopt;
        }
        // Accepted characters are ASCII, so the cast loses nothing.
        fileName += static_cast<char>(*at);
    }
    // "." and ".." would name folders.
    if (fileName.empty() || fileName.find_first_not_of('.') == std::string::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    const std::optional<std::string> folder = userRuntimeFolder();
    if (!folder)
        return std::nullopt;
    return *folder + "/" + fileName + suffix;
}

}
