// Finds the files of a folder that suit a language tag: language packs
// ("Lumivex-" + tag + ".quilLang") and other localized files such as help
// files. Opens no file; an unreadable folder gives an empty list.
#pragma once

#include "lumivex/shell/language/LanguageID.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lvx {

// Native paths are POSIX paths.
constexpr char16_t nativePathSeparator = u'/';

// The folder path, without one trailing separator, a separator and the name.
std::u16string joinNativePath(std::u16string_view folderPath, std::u16string_view name);

struct SLangPackMatch {
    std::u16string fullPath;
    std::u16string fileName;
    // Parsed from the file name between prefix and extension.
    langid::CLanguageID language;
    // Leading parts that agree with the requested tag; at least 1.
    int32_t matchingParts = 0;
};

// Inserts the entry at its sorted place: more agreeing parts first, then the
// tag of fewer parts, then file names in ascending order ignoring the case of
// A to Z; after the entries equal to it.
void addLangPackListEntry(std::vector<SLangPackMatch>& list, SLangPackMatch entry);

// What a localized entry of a folder is: a file (language packs) or a
// folder of pages (help).
enum class ELocalizedEntry { file, folder };

// The entries of the kind folder + "/" + prefix + the requested tag's first
// part + "*" + extension whose tag agrees with the requested one in at least
// one part, sorted (best first).
std::vector<SLangPackMatch> scanLangPackFolder(std::u16string_view extension,
                                               const langid::CLanguageID& requestedTag,
                                               std::u16string_view folderPath, std::u16string_view prefix,
                                               ELocalizedEntry kind = ELocalizedEntry::file);

// Whether the text ends with the suffix, letters A to Z in either case.
bool endsWithIgnoringCase(std::u16string_view text, std::u16string_view suffix);

}
