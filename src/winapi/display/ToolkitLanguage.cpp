// The toolkit translates its dialogs through gettext (its domain "gtk30"),
// which reads the languages from LANGUAGE, except under the C locale.
#include "winapi/linux.h"

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" {
extern int _nl_msg_cat_cntr;
}

namespace {

// "de-ch" as gettext's list "de_CH:de"; script and other subtags are left
// out. Empty for a tag that names no language.
std::string gettextLanguagesOf(const char16_t* tag)
{
    std::string language;
    std::string region;
    std::string* part = &language;
    int index = 0;
    for (const char16_t* at = tag; at && *at; ++at) {
        const char16_t c = *at;
        if (c == u'-' || c == u'_') {
            ++index;
            part = index == 1 ? &region : nullptr;
            continue;
        }
        if (!part)
            continue;
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return std::string();
        part->push_back(static_cast<char>(c | 0x20));
    }
    if (language.size() < 2 || language.size() > 3)
        return std::string();
    if (region.size() != 2)
        return language;
    for (char& c : region)
        c = static_cast<char>(c & ~0x20);
    return language + "_" + region + ":" + language;
}

// LANGUAGE as the process started; nothing when it was not set.
const std::optional<std::string>& startLanguage()
{
    static const std::optional<std::string> start = [] {
        const char* value = std::getenv("LANGUAGE");
        return value ? std::optional<std::string>(value) : std::nullopt;
    }();
    return start;
}

}

void winapi::setToolkitLanguage(const char16_t* tag)
{
    const std::optional<std::string>& start = startLanguage();
    const std::string languages = gettextLanguagesOf(tag);
    if (!languages.empty())
        ::setenv("LANGUAGE", languages.c_str(), 1);
    else if (start)
        ::setenv("LANGUAGE", start->c_str(), 1);
    else
        ::unsetenv("LANGUAGE");
    const char* current = std::setlocale(LC_MESSAGES, nullptr);
    // C.UTF-8 keeps the C locale's messages but lets LANGUAGE choose.
    if (!languages.empty() && current && (std::string_view(current) == "C" || std::string_view(current) == "POSIX"))
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    // gettext keeps the translations it found until this count changes, as
    // GNU gettext's manual says to do after a change of LANGUAGE.
    ++_nl_msg_cat_cntr;
}
