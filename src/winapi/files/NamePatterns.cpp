/*
 * Matches names against wildcard patterns by code points, so that "?" takes a whole character and
 * not one byte of it. The pattern is tried as written first, and only then without a final ".*".
 */
#include "winapi/files/NamePatterns.h"

#include "winapi/support/Utf.h"

namespace winapi {

namespace {

char32_t foldCase(char32_t c)
{
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

bool matchesExactly(std::u32string_view pattern, std::u32string_view name)
{
    size_t p = 0;
    size_t n = 0;
    // Where the last "*" was and the name position it was tried with.
    size_t starPattern = std::u32string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == U'*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == U'?' || foldCase(pattern[p]) == foldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starPattern != std::u32string_view::npos) {
            // Backtracks: the last "*" takes one more character and the rest of the pattern starts
            // over. For "*ab" and "aab", "b" fails against the second "a", so the star takes the
            // first "a" and "ab" then matches.
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

}

bool matchesNamePattern(std::u32string_view pattern, std::u32string_view name)
{
    if (matchesExactly(pattern, name))
        return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == U".*")
        return name.find(U'.') == std::u32string_view::npos
            && matchesExactly(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

std::optional<std::u32string> decodeUtf8(std::string_view text)
{
    std::u32string out;
    char32_t c = 0;
    for (size_t i = 0; i < text.size();) {
        if (!readUtf8(text, i, c))
            return std::nullopt;
        out += c;
    }
    return out;
}

}
