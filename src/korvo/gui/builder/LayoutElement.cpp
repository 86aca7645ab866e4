/*
 * Reads typed values from the attributes of one TinyXML element. The getters for numbers and
 * booleans return the caller's default when an attribute is absent or unreadable, by way of read
 * functions that leave their output alone on failure. Texts come back as a null String when the
 * attribute is missing. Numbers are parsed from the start of the text after leading blanks.
 */
#include "korvo/gui/builder/LayoutElement.h"

#include "korvo/Errors.h"
#include "korvo/NumberText.h"
#include "korvo/StringLocalizer.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <strings.h>

namespace korvo::gui {

namespace {

// The blanks the C library's number scanning skips.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* withoutLeadingBlanks(const char* text)
{
    // The terminating zero is not a blank, so the loop stops at the end of the text.
    while (isBlank(*text))
        ++text;
    return text;
}

// How many digits of the decimal integer of `length` characters at the
// start of the text count, leading zeros and the sign left out.
int32_t significantDigits(const char* text, int32_t length)
{
    // For "-0042" with length 5 the sign and two zeros are passed over, leaving 2.
    int32_t index = text[0] == '-' || text[0] == '+' ? 1 : 0;
    while (index < length && text[index] == '0')
        ++index;
    return length - index;
}

}

String layoutText(const char* utf8)
{
    const size_t length = std::strlen(utf8);
    // Plain ASCII reads the same as Latin-1, which needs no decoding.
    for (size_t i = 0; i < length; ++i) {
        // A single byte outside ASCII sends the whole text through UTF-8 decoding.
        if (static_cast<unsigned char>(utf8[i]) >= 0x80)
            return String::fromUTF8Count(reinterpret_cast<const uint8_t*>(utf8), static_cast<int32_t>(length));
    }
    return String::fromLatin1Count(utf8, static_cast<int32_t>(length));
}

bool readLayoutInt(const char* utf8, int32_t& value)
{
    // Parsing and digit counting must start at the same character, because the parsed length is
    // measured from there.
    const char* number = withoutLeadingBlanks(utf8);
    try {
        int32_t length = 0;
        // The 64-bit result allows a range check: "3000000000" is read correctly and then refused.
        // Any 18-digit number fits in 64 bits, and leading zeros do not count towards the 18.
        const int64_t wide = parseInt64Prefix(layoutText(number), &length);
        // Beyond 18 digits the 64-bit reading may have wrapped around.
        if (significantDigits(number, length) > 18 || wide < std::numeric_limits<int32_t>::min()
            || wide > std::numeric_limits<int32_t>::max())
            return false;
        value = static_cast<int32_t>(wide);
        return true;
    } catch (const CParseError&) {
        return false;
    }
}

bool readLayoutNumber(const char* utf8, double& value)
{
    try {
        const double read = parseDoublePrefix(layoutText(withoutLeadingBlanks(utf8)), nullptr);
        // Refuses infinities and NaN, so layout arithmetic receives only finite numbers.
        if (!std::isfinite(read))
            return false;
        value = read;
        return true;
    } catch (const CParseError&) {
        return false;
    }
}

String CLayoutElement::getName() const
{
    return layoutText(m_element->Value());
}

int32_t CLayoutElement::getLine() const
{
    return m_element->Row();
}

// The name must be given in lower case, as the document has lowered its attribute names. The
// returned text belongs to the TinyXML element and is valid only as long as the attribute is.
const char* CLayoutElement::rawValue(const char* name) const
{
    return m_element->Attribute(name);
}

bool CLayoutElement::hasAttribute(const char* name) const
{
    return rawValue(name) != nullptr;
}

String CLayoutElement::getText(const char* name) const
{
    const char* value = rawValue(name);
    return value ? layoutText(value) : String();
}

String CLayoutElement::getLowerCaseText(const char* name) const
{
    const String text = getText(name);
    // Null is passed through, so an absent attribute stays distinct from an empty one.
    return text.isNull() ? text : text.toLowerCase();
}

bool CLayoutElement::readInt(const char* name, int32_t& value) const
{
    const char* raw = rawValue(name);
    return raw && readLayoutInt(raw, value);
}

bool CLayoutElement::readNumber(const char* name, double& value) const
{
    const char* raw = rawValue(name);
    return raw && readLayoutNumber(raw, value);
}

int32_t CLayoutElement::getInt(const char* name, int32_t absent) const
{
    int32_t value = absent;
    // The result can be ignored: on failure the value still holds the default, so width="abc"
    // gives `absent`.
    readInt(name, value);
    return value;
}

double CLayoutElement::getNumber(const char* name, double absent) const
{
    double value = absent;
    readNumber(name, value);
    return value;
}

bool CLayoutElement::readBool(const char* name, bool& value) const
{
    const char* raw = rawValue(name);
    if (!raw)
        return false;
    // The whole value must match, in any letter case; "1", "yes" or "true" with a blank after it
    // count as unreadable.
    if (strcasecmp(raw, "true") == 0) {
        value = true;
        return true;
    }
    if (strcasecmp(raw, "false") == 0) {
        value = false;
        return true;
    }
    return false;
}

bool CLayoutElement::getBool(const char* name, bool absent) const
{
    bool value = absent;
    readBool(name, value);
    return value;
}

bool CLayoutElement::readColor(const char* name, CColor& color) const
{
    const char* raw = rawValue(name);
    if (!raw)
        return false;
    // True means only that the attribute is present; what a malformed color does is left to
    // CColor::parse.
    color = CColor::parse(layoutText(raw));
    return true;
}

String CLayoutElement::getTextPair(const char* textName, const char* keyName) const
{
    // A key takes precedence, and the plain text then serves as the default for the localizer.
    const String key = getText(keyName);
    if (key.isNull()) {
        const char* raw = rawValue(textName);
        if (!raw)
            return String();
        const String text = layoutText(raw);
        // The search for a carriage return spares texts without one the replacement.
        return std::strchr(raw, '\r') ? text.replaceLatin1("\r\n", "\n") : text;
    }
    const String text = localize(key, getText(textName));
    // A translation may bring its own CR LF line ends, so they are reduced to LF here as well.
    return text.isNull() ? text : text.replaceLatin1("\r\n", "\n");
}

}
