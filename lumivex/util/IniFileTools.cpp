/*
 * Reads ini values through the Win32 profile call, with section, key and default escaped on the
 * way in and the result decoded on the way out. Both number readers go through readNumber, which
 * calls readStringEntry, parses the text and turns a framework exception into a log entry and the
 * default.
 */
#include "lumivex/util/IniFileTools.h"

#include "lumivex/util/ExceptionLog.h"

#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "korvo/NumberText.h"
#include "korvo/URI.h"
#include "winapi/kernel32/profile.h"

#include <array>
#include <cmath>

namespace lvx {

using korvo::String;

namespace {

// The size given to the profile call includes the terminating null, which leaves 999 characters
// for the value.
constexpr DWORD valueCapacity = 1000;

// "%" is kept so that escapes already made by the URI encoding are not escaped a second time.
bool isKept(int32_t c)
{
    return c == '%' || c == '-' || c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')
        || (c >= 'a' && c <= 'z');
}

// The pointer borrows the String's buffer. The text must already be in wide form, and the String
// must outlive the pointer's use; callers therefore hold toWChar results in named locals.
const char16_t* wideText(const String& text)
{
    return reinterpret_cast<const char16_t*>(text->getData());
}

// An absent key reads as empty text and gives the default without a log entry. The step text
// begins with the closing quote of the key: "read 'Width' CIniFileTools::readIntEntry".
template <class Parse>
auto readNumber(const String& file, const String& section, const String& key, const char* step, Parse parse,
                decltype(parse(String())) defaultValue)
{
    auto result = defaultValue;
    try {
        const String text = CIniFileTools::readStringEntry(file, section, key, String());
        if (!text.isEmpty())
            result = parse(text);
    } catch (const korvo::CException& error) {
        logException(error, concatLatin1(concat(String("read '"), key), step));
    }
    return result;
}

}

String CIniFileTools::escapeName(const String& name)
{
    std::u16string escaped;
    // The profile call takes a null section or key as a request to list names, so an empty name
    // has to stay a real, empty text.
    if (name.isEmpty())
        return String::emptyUTF8();
    const String wide = korvo::CURI::encodeNonASCII(korvo::CURI::encode(name)).toWChar();
    for (const char16_t* c = wideText(wide); *c; ++c) {
        if (isKept(*c)) {
            escaped.push_back(*c);
            continue;
        }
        // Two digits hold only units up to 0xFF, so characters beyond ASCII have to be encoded
        // before this loop. "/" (0x2F) becomes "%2f".
        static constexpr char hexDigits[] = "0123456789abcdef";
        escaped.push_back(u'%');
        escaped.push_back(static_cast<char16_t>(hexDigits[(*c >> 4) & 0xF]));
        escaped.push_back(static_cast<char16_t>(hexDigits[*c & 0xF]));
    }
    return String::fromWideCount(escaped.data(), static_cast<int32_t>(escaped.size()));
}

String CIniFileTools::readStringEntry(const String& file, const String& section, const String& key,
                                      const String& defaultValue)
{
    const String escapedSection = escapeName(section).toWChar();
    const String escapedKey = escapeName(key).toWChar();
    // The result is decoded whether it comes from the file or from the default, so the default
    // must be escaped too, or a "%" in it would be misread.
    const String escapedDefault = escapeName(defaultValue).toWChar();
    const String path = file.toWChar();
    std::array<char16_t, valueCapacity + 1> buffer{};
    const DWORD count =
        GetPrivateProfileStringW(wideText(escapedSection), wideText(escapedKey), wideText(escapedDefault),
                                 buffer.data(), valueCapacity, wideText(path));
    return korvo::uriDecode(String::fromWideCount(buffer.data(), static_cast<int32_t>(count)));
}

int32_t CIniFileTools::readIntEntry(const String& file, const String& section, const String& key)
{
    return readNumber(
        file, section, key, "' CIniFileTools::readIntEntry",
        [](const String& text) { return korvo::parseInt(text); }, 0);
}

double CIniFileTools::readDoubleEntry(const String& file, const String& section, const String& key,
                                      double defaultValue)
{
    return readNumber(
        file, section, key, "' CIniFileTools::readDoubleEntry",
        [](const String& text) {
            const double value = korvo::parseDouble(text);
            // An infinite or NaN result becomes an exception here, so that it is logged and
            // replaced by the default like text that does not parse.
            if (!std::isfinite(value))
                throw korvo::CError(concatLatin1(prependLatin1("The number '", text), "' is out of range."));
            return value;
        },
        defaultValue);
}

}
