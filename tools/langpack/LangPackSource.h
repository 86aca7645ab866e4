// The plain source of a language pack, UTF-8 text of one entry per line:
//
//   # a comment; blank lines are skipped too
//   @language=de                  the pack's language tag (required)
//   @nativeName=Deutsch           further header fields, each optional:
//   @secondNativeName=Schweiz     @nativeName, @secondNativeName,
//   @comment=...                  @comment, @application (default Lumivex)
//   lvx.Error.Title=Fehler        a text key and its text
//
// A key runs up to the first "=" and holds no blank; the text is the rest of
// the line as it stands, with the escapes \n (line break), \t (tab) and a
// doubled backslash for one backslash. A header field given with nothing
// after "=" is empty; one not given at all is stored as absent.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace langpack {

struct SPackText {
    std::u16string key;
    std::u16string text;
};

struct SPackSource {
    std::u16string language;
    std::optional<std::u16string> nativeName;
    std::optional<std::u16string> secondNativeName;
    std::optional<std::u16string> comment;
    std::u16string application = u"Lumivex";
    // In source order.
    std::vector<SPackText> texts;
};

// Parses the source; every fault is added to `errors` as "line N: ..." and
// makes the result false (also a missing @language, a key given twice and
// text that is no UTF-8).
bool parseLangPackSource(std::string_view utf8, SPackSource& source, std::vector<std::string>& errors);

// The UTF-16 units of UTF-8 text; nothing for text that is no UTF-8.
std::optional<std::u16string> utf16FromUtf8(std::string_view utf8);

}
