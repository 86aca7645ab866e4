// The user's language as a tag, from the POSIX locale variables in place of
// the Windows locale: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty names the locale of the messages.
#pragma once

#include "lumivex/shell/language/LanguageID.h"

#include <string_view>

namespace langid {

// The tag of a locale name "language[_territory][.codeset][@modifier]": the
// codeset and modifier dropped, "_" turned into "-" and A to Z into lower
// case, so "de_CH.UTF-8@euro" gives de-ch. "C", "POSIX" and "" give the
// empty tag.
CLanguageID languageTagFromLocaleName(std::string_view localeName);

// The tag of the user's locale; the empty tag when none is set.
CLanguageID userDefaultLanguageTag();

}
