/*
 * Builds a text from a printf-style format and values pushed one after another. The constructor
 * copies the literal text up to the first field and parses that field into m_field. A push checks
 * its value against the pending field, formats it and hands the text to completeField, which
 * appends it and scans on to the next field. Values must therefore arrive in the order of the
 * fields, with an integer for a star before the value it belongs to. toString refuses to answer
 * while a field is still waiting.
 */
#include "korvo/StringFormat.h"

#include "FloatText.h"
#include "StringText.h"
#include "korvo/Errors.h"

#include <algorithm>
#include <charconv>

namespace korvo {

namespace {

const char invalidFormat[] = "CStringFormat: invalid format string.";
const char tooManyFlags[] = "CStringFormat: too many field flags specified.";
const char widthExpected[] = "CStringFormat: expected integer value (field width).";
const char precisionExpected[] = "CStringFormat: expected integer value (field precision).";
const char argumentMismatch[] = "CStringFormat: argument does not match the field's format.";
const char argumentsMissing[] = "CStringFormat: not all parameters have been pushed in yet.";

// Widens char by char without decoding, so it fits ASCII text such as formatted numbers.
std::u32string widen(const std::string& text)
{
    return std::u32string(text.begin(), text.end());
}

}

CStringFormat::CStringFormat(const String& format) : m_format(codePointsOf(format))
{
    scan("CStringFormat::CStringFormat");
}

CStringFormat::~CStringFormat() = default;

CStringFormat& CStringFormat::pushInteger(int64_t value, bool isSigned)
{
    // A pending star takes the integer first, and the field itself stays open for the next push.
    if (serveStar(value, isSigned, "CStringFormat::pushInteger"))
        return *this;
    switch (m_field.kind) {
    case KIND_FLOAT:
        // The detour over uint64_t keeps an unsigned value with its top bit set positive; a direct
        // cast from int64_t would make it negative.
        return pushDouble(isSigned ? static_cast<double>(value) : static_cast<double>(static_cast<uint64_t>(value)));
    case KIND_CHARACTER:
        formatCharacter(static_cast<uint32_t>(value), "CStringFormat::pushInteger");
        return *this;
    case KIND_INTEGER:
        formatInteger(value, isSigned, "CStringFormat::pushInteger");
        return *this;
    default:
        // fail throws in every case, so no return is needed after the switch.
        fail(argumentMismatch, "CStringFormat::pushInteger");
    }
}

CStringFormat& CStringFormat::pushInt(int32_t value)
{
    return pushInteger(value, true);
}

CStringFormat& CStringFormat::pushUnsigned(uint32_t value)
{
    return pushInteger(static_cast<int64_t>(value), false);
}

CStringFormat& CStringFormat::pushDouble(double value)
{
    // A floating-point value cannot serve as a width or precision. When pushInteger forwards to
    // this method, serveStar has already found no star pending, so the check passes.
    refuseStar("CStringFormat::pushDouble");
    if (m_field.kind != KIND_FLOAT)
        fail(argumentMismatch, "CStringFormat::pushDouble");
    SFloatField field;
    field.conversion = m_field.conversion;
    field.width = m_field.width;
    field.precision = m_field.precision;
    field.leftAlign = m_field.leftAlign;
    field.plusSign = m_field.plusSign;
    field.blankSign = m_field.blankSign;
    field.alternate = m_field.alternate;
    field.zeroPad = m_field.zeroPad;
    completeField(widen(formatFloat(value, field)), "CStringFormat::pushDouble");
    return *this;
}

CStringFormat& CStringFormat::pushString(const String& value)
{
    refuseStar("CStringFormat::pushString");
    if (m_field.kind != KIND_STRING)
        fail(argumentMismatch, "CStringFormat::pushString");
    formatString(codePointsOf(value), "CStringFormat::pushString");
    return *this;
}

CStringFormat& CStringFormat::pushStringValue(String value)
{
    return pushString(value);
}

String CStringFormat::toString() const
{
    // No object in the error: describing this one would call toString again.
    if (m_field.kind != KIND_NONE)
        throw CInvalidObjectStateError(String(argumentsMissing), nullptr);
    return String::fromWideCount(m_result.data(), static_cast<int32_t>(m_result.size()));
}

void CStringFormat::scan(const char* methodName)
{
    if (m_position == endOfFormat)
        return;
    // Clearing the field before the search matters at the end of the format: with no field
    // pending, toString answers and further pushes fail as a mismatch.
    m_field = SField();
    size_t from = m_position;
    for (;;) {
        const size_t percent = m_format.find(U'%', from);
        if (percent == std::u32string::npos) {
            appendCodePoints(m_format.data() + from, m_format.size() - from);
            m_position = endOfFormat;
            return;
        }
        // at answers -1 past the end, so a lone percent sign at the end of the format also leaves
        // the loop here, and readField then refuses it.
        if (at(percent + 1) != '%') {
            appendCodePoints(m_format.data() + from, percent - from);
            m_position = percent + 1;
            break;
        }
        // "%%": the text and one percent sign.
        appendCodePoints(m_format.data() + from, percent + 1 - from);
        from = percent + 2;
    }
    // A broken field leaves no field pending: later pushes are refused and
    // the text before it stays.
    readField(methodName);
}

void CStringFormat::readField(const char* methodName)
{
    // The field is parsed into locals and stored in m_field and m_position at the very end, so a
    // failure halfway leaves no partly read field behind.
    SField field;
    size_t index = m_position;
    for (int32_t flags = 0;; ++index) {
        bool* flag = nullptr;
        switch (at(index)) {
        case ' ':
            flag = &field.blankSign;
            break;
        case '#':
            flag = &field.alternate;
            break;
        case '+':
            flag = &field.plusSign;
            break;
        case '-':
            flag = &field.leftAlign;
            break;
        case '0':
            flag = &field.zeroPad;
            break;
        }
        if (!flag)
            break;
        // Repeated flags count as well, so five flags in a row pass and a sixth fails, even if it
        // is the same character.
        if (++flags > 5)
            fail(tooManyFlags, methodName);
        *flag = true;
    }

    if (at(index) == '*') {
        field.widthFromArgument = true;
        ++index;
    } else if (at(index) >= '1' && at(index) <= '9') {
        field.width = readNumber(index, methodName);
    }
    if (at(index) == '.') {
        ++index;
        if (at(index) == '*') {
            field.precisionFromArgument = true;
            ++index;
        } else {
            // A point without digits gives precision 0, because readNumber answers 0 when no digit
            // follows. Without a point the precision keeps the default of SField.
            field.precision = readNumber(index, methodName);
        }
    }

    // Size prefixes are checked and skipped but not stored, since integers reach the formatter as
    // 64-bit values anyway. In "lld" the two equal letters move the index by 2, in "ld" by 1; both
    // end at the conversion letter.
    switch (at(index)) {
    case 'I':
        if (at(index + 1) != '6' || at(index + 2) != '4')
            fail(invalidFormat, methodName);
        index += 3;
        break;
    case 'h':
    case 'l':
        index += at(index + 1) == at(index) ? 2 : 1;
        break;
    case 'L':
    case 'j':
    case 't':
    case 'z':
        ++index;
        break;
    }

    const int32_t conversion = at(index);
    switch (conversion) {
    case 'c':
    case 'C':
        field.kind = KIND_CHARACTER;
        break;
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        field.kind = KIND_INTEGER;
        break;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
        field.kind = KIND_FLOAT;
        break;
    case 's':
    case 'S':
        field.kind = KIND_STRING;
        break;
    default:
        // The end of the format arrives here too, as -1 matches no case.
        fail(invalidFormat, methodName);
    }
    field.conversion = static_cast<char>(conversion);
    m_field = field;
    m_position = index + 1;
}

int32_t CStringFormat::readNumber(size_t& index, const char* methodName) const
{
    int32_t value = 0;
    for (; at(index) >= '0' && at(index) <= '9'; ++index) {
        value = value * 10 + (at(index) - '0');
        // Checked per digit, so the value never overflows.
        if (value > maxFieldSize)
            fail(invalidFormat, methodName);
    }
    return value;
}

int32_t CStringFormat::at(size_t index) const
{
    // The answer -1 equals no character, which lets the parser look one or two places ahead
    // without checking the length.
    return index < m_format.size() ? static_cast<int32_t>(m_format[index]) : -1;
}

bool CStringFormat::serveStar(int64_t value, bool isSigned, const char* methodName)
{
    if (!m_field.widthFromArgument && !m_field.precisionFromArgument)
        return false;
    int32_t size = 0;
    // An unsigned value with its top bit set is negative as int64_t. It still enters this branch,
    // where the unsigned comparison finds it above the limit.
    if (!isSigned || value >= 0) {
        // A size beyond the limit would only build a huge text.
        if (static_cast<uint64_t>(value) > static_cast<uint64_t>(maxFieldSize))
            fail(invalidFormat, methodName);
        size = static_cast<int32_t>(value);
    }
    // The width is served before the precision, as the stars stand in the format. For "%*.*f" the
    // pushes 8 and 2 set width 8 and precision 2, and the third push fills the field.
    if (m_field.widthFromArgument) {
        m_field.width = size;
        m_field.widthFromArgument = false;
    } else {
        m_field.precision = size;
        m_field.precisionFromArgument = false;
    }
    return true;
}

void CStringFormat::refuseStar(const char* methodName) const
{
    if (m_field.widthFromArgument)
        fail(widthExpected, methodName);
    if (m_field.precisionFromArgument)
        fail(precisionExpected, methodName);
}

void CStringFormat::formatInteger(int64_t value, bool isSigned, const char* methodName)
{
    const char conversion = m_field.conversion;
    const int base = conversion == 'x' || conversion == 'X' ? 16 : conversion == 'o' ? 8 : 10;
    // Hexadecimal and octal show the 64-bit two's complement, never a sign.
    const bool signedValue = isSigned && base == 10;
    const bool negative = signedValue && value < 0;
    // Negating in unsigned arithmetic is defined for the smallest int64_t too: 0 - 2^63 gives
    // 2^63, where negating the signed value would overflow.
    uint64_t magnitude = static_cast<uint64_t>(value);
    if (negative)
        magnitude = 0 - magnitude;

    char digits[64];
    size_t digitCount = 0;
    // Zero produces no digits here. The default of one place supplies its "0" below, and an
    // explicit precision of 0 leaves the digits empty.
    if (magnitude != 0) {
        const auto result = std::to_chars(digits, digits + sizeof digits, magnitude, base);
        digitCount = static_cast<size_t>(result.ptr - digits);
    }
    const size_t prefixLength = !m_field.alternate ? 0 : base == 16 ? 2 : base == 8 ? 1 : 0;
    size_t places = m_field.precision >= 0 ? static_cast<size_t>(m_field.precision) : 1;
    // places covers the prefix, the zeros and the digits. For "%#06x" and 255 there are 2 digits
    // and 2 prefix characters, so places is 4; zero padding raises it to 6, which leaves 2 zeros
    // and gives "0x00ff".
    places = std::max(places, digitCount) + prefixLength;

    size_t leading = 0;
    size_t trailing = 0;
    const size_t width = m_field.width > 0 ? static_cast<size_t>(m_field.width) : 0;
    if (places < width) {
        if (m_field.leftAlign)
            trailing = width - places;
        else if (m_field.zeroPad)
            places = width;
        else
            leading = width - places;
    }

    std::u32string text(leading, U' ');
    if (negative)
        text += U'-';
    else if (signedValue && m_field.plusSign)
        text += U'+';
    else if (signedValue && m_field.blankSign)
        text += U' ';
    if (prefixLength > 0)
        text += U'0';
    if (prefixLength > 1)
        text += static_cast<char32_t>(conversion);
    text.append(places - prefixLength - digitCount, U'0');
    for (size_t i = 0; i < digitCount; ++i) {
        const char digit = digits[i];
        // std::to_chars writes lowercase letters, so a conversion of 'X' has to raise them here.
        // Decimal and octal digits lie below 'a' and pass unchanged.
        text += static_cast<char32_t>(conversion == 'x' || digit < 'a' ? digit : digit - 'a' + 'A');
    }
    text.append(trailing, U' ');
    completeField(text, methodName);
}

void CStringFormat::formatCharacter(uint32_t code, const char* methodName)
{
    if (code > 127) {
        // Served as a one-character string from here on.
        m_field.kind = KIND_STRING;
        formatString(std::u32string(1, static_cast<char32_t>(code)), methodName);
        return;
    }
    completeField(padded(std::u32string(1, static_cast<char32_t>(code))), methodName);
}

void CStringFormat::formatString(const std::u32string& text, const char* methodName)
{
    // The precision counts code points, so a cut cannot split a character that takes two units in
    // the result.
    if (m_field.precision >= 0 && static_cast<size_t>(m_field.precision) < text.size())
        completeField(text.substr(0, static_cast<size_t>(m_field.precision)), methodName);
    else
        completeField(padded(text), methodName);
}

std::u32string CStringFormat::padded(const std::u32string& text) const
{
    const size_t width = m_field.width > 0 ? static_cast<size_t>(m_field.width) : 0;
    // This test also guards the unsigned subtraction below, which would wrap to a huge count if
    // the text were longer than the width.
    if (width <= text.size())
        return text;
    // As for numbers, a left-aligned text is followed by blanks, never zeros.
    const std::u32string fill(width - text.size(), m_field.zeroPad && !m_field.leftAlign ? U'0' : U' ');
    return m_field.leftAlign ? text + fill : fill + text;
}

void CStringFormat::completeField(const std::u32string& text, const char* methodName)
{
    // The order matters: the finished text is appended before scan reads on. If the next field is
    // broken, the error comes out of the push that completed this one, and its text stays in the
    // result.
    appendCodePoints(text.data(), text.size());
    m_field = SField();
    scan(methodName);
}

void CStringFormat::appendCodePoints(const char32_t* from, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const char32_t c = from[i];
        // Characters above U+FFFF become a surrogate pair. For U+1F600 the rest is 0xF600; its
        // upper bits give 0xD800 + 0x3D = 0xD83D and its lower ten bits 0xDC00 + 0x200 = 0xDE00.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            m_result += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            m_result += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else if (c < 0xD800 || (c > 0xDFFF && c < 0x10000)) {
            m_result += static_cast<char16_t>(c);
        } else {
            // Surrogates and values beyond Unicode cannot be written.
            m_result += u'\uFFFD';
        }
    }
}

void CStringFormat::fail(const char* description, const char* methodName) const
{
    throw CInvalidArgError(String(description), String(methodName));
}

}
