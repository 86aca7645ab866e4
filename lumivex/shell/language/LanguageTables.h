// The code tables that turn the first two parts of a language tag into
// English names: the ISO 639-2 languages ordered by English name, the
// ISO 3166-1 countries in code order (with the withdrawn codes CS, YU and ZR
// and ZZ for an unknown country). Texts are Latin-1; the rows are generated
// (LanguageTableData.cpp) and serve display only.
#pragma once

#include "lumivex/shell/language/LanguageID.h"

#include <span>
#include <string>
#include <string_view>

namespace langid {

struct SLanguageRow {
    // The terminology and the bibliographic form, joined by "/" where they
    // differ ("fra/fre").
    const char* threeLetterCodes;
    // The ISO 639-1 codes, "/"-separated where there are two; "" for none.
    const char* twoLetterCodes;
    const char* englishName;
};

struct SCountryRow {
    const char* code;
    const char* englishName;
};

extern const std::span<const SLanguageRow> languageTable;
extern const std::span<const SCountryRow> countryTable;

// Whether a two- or three-letter code (case ignored) is one of the row's
// codes of that length; codes of other lengths never are.
bool isLanguageCode(const SLanguageRow& row, std::u16string_view code);

// The English name of the first language row to which the code belongs, of
// the first country row whose code equals it (case ignored); null for none.
const char* findLanguageName(std::u16string_view code);
const char* findCountryName(std::u16string_view code);

// The tag as the language list shows it: the language's English name (else
// the first part itself), and for a tag of more parts " - " and the English
// name of the country of the second part (else that part itself). de-ch gives
// "German - Switzerland", x-klingon gives "x-klingon".
std::u16string describeLanguage(const CLanguageID& tag);

}
