/*
 * Looks up folder paths from environment variables, the password database and the user-dirs.dirs
 * file, and reads them again on each call, since nothing is cached. specialFolderPath strips the
 * flags, tries the user folders through userDirectory with a fallback below the home folder, then
 * handles the profile and data folders. homeFolder has already trimmed its result, so callers
 * append "/..." to it directly. The two Win32 calls at the end use none of these lookups and share
 * only copyFolderText for the buffer size rule.
 */
#include "winapi/shell/SpecialFolders.h"

#include "winapi/support/Utf.h"

#include "winapi/shell32.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace winapi {

namespace {

std::optional<std::string> absoluteEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value starts with its terminator, so it fails this test and counts as unset, just
    // like a relative path.
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::string(value);
}

// The environment value comes back untrimmed, so a caller that hands it out as a folder path trims
// it first.
std::optional<std::string> configHome()
{
    if (auto config = absoluteEnvironment("XDG_CONFIG_HOME"))
        return config;
    if (auto home = homeFolder())
        return *home + "/.config";
    return std::nullopt;
}

std::string withoutTrailingSlashes(std::string path)
{
    // Stopping at one character keeps the root: "/home/me//" becomes "/home/me", while "//"
    // becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The text between the double quotes of a user-dirs value, unescaped;
// nothing when the quotes are unbalanced or text follows them.
std::optional<std::string> quotedValue(const std::string& text)
{
    if (text.empty() || text.front() != '"')
        return std::nullopt;
    std::string value;
    size_t i = 1;
    for (; i < text.size() && text[i] != '"'; ++i) {
        // Stepping over the backslash here takes the next character as it is, so an escaped quote
        // never reaches the loop's end test.
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        value += text[i];
    }
    if (i >= text.size())
        return std::nullopt;
    // After the closing quote only blanks or a # comment may follow: "/a" # x gives /a, but "/a"b
    // gives nothing.
    for (++i; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\t') {
            if (text[i] == '#')
                break;
            return std::nullopt;
        }
    return value;
}

}

std::optional<std::string> homeFolder()
{
    if (auto home = absoluteEnvironment("HOME"))
        return withoutTrailingSlashes(*home);
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, and then leaves found null, so both
    // are tested. pw_dir points into buffer and must be copied before that goes out of scope.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir
        && found->pw_dir[0] == '/')
        return withoutTrailingSlashes(found->pw_dir);
    return std::nullopt;
}

std::optional<std::string> userDirectory(const char* key)
{
    const auto config = configHome();
    if (!config)
        return std::nullopt;
    std::ifstream file(*config + "/user-dirs.dirs");
    if (!file)
        return std::nullopt;
    // With the "=" in the prefix, a longer key that starts with this one does not match, nor does
    // a blank before the "=".
    const std::string prefix = std::string(key) + "=";
    std::optional<std::string> result;
    for (std::string line; std::getline(file, line);) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0)
            continue;
        const auto value = quotedValue(line.substr(start + prefix.size()));
        // A malformed line is skipped and leaves an earlier good value in place.
        if (!value)
            continue;
        // The last good assignment wins, as when the file is sourced.
        if (value->rfind("$HOME", 0) == 0 && (value->size() == 5 || (*value)[5] == '/')) {
            // With the home /home/me, "$HOME/Music" loses its first five characters and gives
            // /home/me/Music; a bare "$HOME" gives the home folder itself.
            if (auto home = homeFolder())
                result = withoutTrailingSlashes(*home + value->substr(5));
        } else if (!value->empty() && value->front() == '/') {
            result = withoutTrailingSlashes(*value);
        }
    }
    // A NUL would cut the path short at the system's edge.
    if (result && result->find('\0') != std::string::npos)
        return std::nullopt;
    return result;
}

std::optional<SSpecialFolder> specialFolderPath(int csidl)
{
    struct SUserFolder {
        int csidl;
        const char* key;
        const char* fallback;
    };
    static const SUserFolder userFolders[] = {
        {CSIDL_PERSONAL, "XDG_DOCUMENTS_DIR", "Documents"},  {CSIDL_MYMUSIC, "XDG_MUSIC_DIR", "Music"},
        {CSIDL_MYVIDEO, "XDG_VIDEOS_DIR", "Videos"},         {CSIDL_DESKTOPDIRECTORY, "XDG_DESKTOP_DIR", "Desktop"},
        {CSIDL_TEMPLATES, "XDG_TEMPLATES_DIR", "Templates"}, {CSIDL_MYPICTURES, "XDG_PICTURES_DIR", "Pictures"},
    };
    // Must come before the comparisons: a number combined with a flag such as CSIDL_FLAG_CREATE
    // would match no entry.
    csidl &= ~CSIDL_FLAG_MASK;
    for (const SUserFolder& folder : userFolders) {
        if (folder.csidl != csidl)
            continue;
        if (auto path = userDirectory(folder.key))
            return SSpecialFolder{*path, false};
        // Reached when user-dirs.dirs gives no usable value; the fallback path is not checked for
        // existence.
        if (auto home = homeFolder())
            return SSpecialFolder{*home + "/" + folder.fallback, false};
        return std::nullopt;
    }
    switch (csidl) {
    case CSIDL_PROFILE:
        if (auto home = homeFolder())
            return SSpecialFolder{*home, false};
        return std::nullopt;
    case CSIDL_APPDATA:
        if (auto config = configHome())
            return SSpecialFolder{withoutTrailingSlashes(*config), true};
        return std::nullopt;
    case CSIDL_LOCAL_APPDATA:
        if (auto data = absoluteEnvironment("XDG_DATA_HOME"))
            return SSpecialFolder{withoutTrailingSlashes(*data), true};
        if (auto home = homeFolder())
            return SSpecialFolder{*home + "/.local/share", true};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

}

namespace {

// The result has two meanings, as Win32 callers expect: the size needed with the terminator when
// nothing was written, else the length without it. For "/tmp/", size 5 returns 6 and leaves the
// buffer alone, while size 6 copies and returns 5.
DWORD copyFolderText(const std::u16string& text, LPWSTR buffer, DWORD size)
{
    if (!buffer || size <= text.size())
        return static_cast<DWORD>(text.size() + 1);
    std::char_traits<char16_t>::copy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

}

DWORD WINAPI GetTempPathW(DWORD size, LPWSTR buffer)
{
    std::u16string path = u"/tmp/";
    const char* folder = std::getenv("TMPDIR");
    // A TMPDIR that is no UTF-8 text cannot be handed out.
    if (folder && folder[0] == '/') {
        if (auto wide = winapi::utf16FromUtf8(folder)) {
            // The text is not empty here, as it begins with "/". Callers append a file name
            // directly, so the path must end in a slash.
            if (wide->back() != u'/')
                *wide += u'/';
            path = *wide;
        }
    }
    return copyFolderText(path, buffer, size);
}

UINT WINAPI GetWindowsDirectoryW(LPWSTR buffer, UINT size)
{
    return copyFolderText(u"/usr/", buffer, size);
}
