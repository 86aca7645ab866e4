/*
 * Lists the entries of one folder whose names carry a tag related to the requested language, best
 * match first. The system search narrows the names by a wildcard pattern; each hit then has its
 * tag cut out, parsed and compared, and goes in at its sorted place, so the list is in order after
 * every insertion.
 */
#include "lumivex/shell/language/LangPackSearch.h"

#include "winapi/kernel32.h"

#include <algorithm>

namespace lvx {

namespace {

char16_t foldAsciiCase(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// Compares folded code units; when one text is the start of the other, the shorter sorts first, as
// "ab" before "abc".
int compareIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const char16_t x = foldAsciiCase(a[i]);
        const char16_t y = foldAsciiCase(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Equal entries give false both ways, which is what puts a new entry behind its equals. For the
// request de-AT the order is de-AT with two agreeing parts, then de, then de-DE: the last two
// agree in one part each, and de has fewer parts.
bool sortsBefore(const SLangPackMatch& a, const SLangPackMatch& b)
{
    if (a.matchingParts != b.matchingParts)
        return a.matchingParts > b.matchingParts;
    if (a.language.getPartCount() != b.language.getPartCount())
        return a.language.getPartCount() < b.language.getPartCount();
    return compareIgnoringCase(a.fileName, b.fileName) < 0;
}

// The tag between prefix and extension of a found name; empty when nothing
// is left of the name.
std::u16string_view tagOfName(std::u16string_view name, std::u16string_view extension, std::u16string_view prefix)
{
    // Also keeps substr() below within the name. "Lumivex-de.quilLang" has 19 units against 8 + 9
    // for prefix and extension, so "de" is left.
    if (name.size() < prefix.size() + extension.size())
        return {};
    std::u16string_view rest = name.substr(prefix.size());
    if (endsWithIgnoringCase(rest, extension))
        rest.remove_suffix(extension.size());
    return rest;
}

}

std::u16string joinNativePath(std::u16string_view folderPath, std::u16string_view name)
{
    // The folder "/" becomes empty here and gets its separator back below, so "/" and "a" give
    // "/a".
    if (!folderPath.empty() && folderPath.back() == nativePathSeparator)
        folderPath.remove_suffix(1);
    std::u16string path(folderPath);
    path += nativePathSeparator;
    path += name;
    return path;
}

bool endsWithIgnoringCase(std::u16string_view text, std::u16string_view suffix)
{
    return text.size() >= suffix.size()
        && compareIgnoringCase(text.substr(text.size() - suffix.size()), suffix) == 0;
}

void addLangPackListEntry(std::vector<SLangPackMatch>& list, SLangPackMatch entry)
{
    const auto place = std::find_if(list.begin(), list.end(),
                                    [&entry](const SLangPackMatch& listed) { return sortsBefore(entry, listed); });
    list.insert(place, std::move(entry));
}

std::vector<SLangPackMatch> scanLangPackFolder(std::u16string_view extension,
                                               const langid::CLanguageID& requestedTag,
                                               std::u16string_view folderPath, std::u16string_view prefix,
                                               ELocalizedEntry kind)
{
    std::vector<SLangPackMatch> list;
    // The request de-AT gives "Lumivex-de*.quilLang", which finds de and de-DE but also longer
    // first parts that merely begin with de; the count of agreeing parts drops those below.
    std::u16string pattern(prefix);
    pattern += requestedTag.getPart(0);
    pattern += u'*';
    pattern += extension;

    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(joinNativePath(folderPath, pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return list;
    do {
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // In a do-while loop, continue goes to the condition, so a skipped entry still moves the
        // search on.
        if (isFolder != (kind == ELocalizedEntry::folder))
            continue;
        const std::u16string_view name(found.cFileName);
        const std::u16string_view tagText = tagOfName(name, extension, prefix);
        if (tagText.empty())
            continue;
        SLangPackMatch match;
        langid::parseLanguageTag(match.language, tagText);
        match.matchingParts = langid::countMatchingParts(match.language, requestedTag);
        if (match.matchingParts == 0)
            continue;
        // Copied here because the view points into the find data, which the next search step
        // overwrites.
        match.fileName = name;
        match.fullPath = joinNativePath(folderPath, name);
        addLangPackListEntry(list, std::move(match));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return list;
}

}
