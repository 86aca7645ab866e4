/*
 * Converts numbers, booleans and bytes to text and back. The number parsers read through
 * SCodePointReader, which stops at invalid bytes where a cursor would skip them. Prefix parsers
 * take as much as fits the grammar and report the characters used; whole-text parsers call them
 * and then insist that nothing remains. Integer overflow wraps around, while a double out of range
 * becomes an infinity or zero. Text that does not fit raises CParseError.
 */
#include "korvo/NumberText.h"

#include "FloatText.h"
#include "korvo/Errors.h"
#include "korvo/IString.h"
#include "korvo/MemoryBlock.h"
#include "korvo/StringLocalizer.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace korvo {

namespace {

// Reads a string's code points with one character of look-ahead; -1 past the
// end. Bytes that are no character (cursors skip them, so "1\xFF2" would
// read as 12) end the reading as `invalid`.
class SCodePointReader {
public:
    static constexpr int32_t invalid = -2;

    // The reader keeps a reference to the string's object, so the text has to outlive it. The
    // first character is loaded here, which makes peek valid at once.
    explicit SCodePointReader(const String& text) : m_text(*text), m_encoding(text->getEncoding()) { next(); }

    int32_t peek() const { return m_current; }
    void next()
    {
        // Invalid bytes are final: the offset stays before them, and further calls change nothing.
        if (m_current == invalid)
            return;
        if (m_byteOffset >= m_text.byteLength()) {
            m_current = -1;
            return;
        }
        // decode looks only at this offset, whereas decodeNext could search on to a later valid
        // character.
        const int32_t end = m_encoding->decode(m_current, m_text.getData(), m_text.byteLength(), m_byteOffset);
        if (end < 0)
            m_current = invalid;
        else
            m_byteOffset = end;
    }

private:
    const IString& m_text;
    P<ICharEncoding> m_encoding;
    int32_t m_byteOffset = 0;
    int32_t m_current = 0;
};

// Whether a text is read to its end without meeting bytes that are no
// character; a whole-text parse needs this, as the length counts only valid
// characters.
bool readsToItsEnd(const String& text)
{
    SCodePointReader reader(text);
    while (reader.peek() >= 0)
        reader.next();
    return reader.peek() == -1;
}

bool isDecimalDigit(int32_t c)
{
    return c >= '0' && c <= '9';
}

// The digit's value when it is a digit of the base, else -1.
int32_t digitValue(int32_t c, int32_t base)
{
    int32_t value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'Z')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'z')
        value = c - 'a' + 10;
    // The comparison also rejects digits too large for the base: 'f' is 15, valid in base 16 but
    // not in base 10. Characters that are no digit, and the reader's negative end marks, leave -1,
    // which passes through unchanged.
    return value < base ? value : -1;
}

CParseError integerError()
{
    return CParseError(String::fromLatin1Literal("Error parsing integer."));
}

CParseError doubleError()
{
    return CParseError(localize(String::fromLatin1Literal("korvo.CDouble.parseError"),
                                String::fromLatin1Literal("Error parsing floating point value.")));
}

String latin1Text(const char* text, size_t length)
{
    return String::fromLatin1Count(text, static_cast<int32_t>(length));
}

// Digits of the base, accumulated in the unsigned type so that an overflow
// wraps around; adds the number of digits to `count`.
template <class Unsigned>
Unsigned readDigits(SCodePointReader& reader, int32_t base, int32_t& count)
{
    Unsigned value = 0;
    int32_t digits = 0;
    for (int32_t digit = digitValue(reader.peek(), base); digit >= 0; digit = digitValue(reader.peek(), base)) {
        // Wrapping is modulo the width of the type, so "4294967296" gives 0 as a uint32_t and
        // raises no error.
        value = static_cast<Unsigned>(value * static_cast<Unsigned>(base) + static_cast<Unsigned>(digit));
        ++digits;
        reader.next();
    }
    // Covers an empty text, a lone sign and a text that starts with something else. The callers
    // store their count only after this, so it stays untouched on failure.
    if (digits == 0)
        throw integerError();
    count += digits;
    return value;
}

// No sign is accepted here, not even "+", as readDigits meets it first and throws.
template <class Unsigned>
Unsigned readUnsignedPrefix(const String& text, int32_t* count, int32_t base)
{
    SCodePointReader reader(text);
    int32_t read = 0;
    const Unsigned value = readDigits<Unsigned>(reader, base, read);
    if (count)
        *count = read;
    return value;
}

// The two's complement of the magnitude for a "-".
template <class Unsigned>
Unsigned readSignedPrefix(const String& text, int32_t* count)
{
    SCodePointReader reader(text);
    int32_t read = 0;
    bool negative = false;
    if (reader.peek() == '-' || reader.peek() == '+') {
        negative = reader.peek() == '-';
        read = 1;
        reader.next();
    }
    const Unsigned magnitude = readDigits<Unsigned>(reader, 10, read);
    if (count)
        *count = read;
    // For "-42" the magnitude 42 becomes 0xFFFFFFD6, which is -42 once cast to int32_t, and count
    // is 3 with the sign. Working unsigned also lets "-2147483648" through without signed
    // overflow.
    return negative ? static_cast<Unsigned>(Unsigned(0) - magnitude) : magnitude;
}

// A prefix parser's value when it read the whole text.
template <class Value>
Value parseWhole(const String& text, Value (*parsePrefix)(const String&, int32_t*))
{
    int32_t count = 0;
    const Value value = parsePrefix(text, &count);
    // Both tests are needed. "12x" fails the first, with 2 characters read out of 3. "12" followed
    // by an invalid byte can pass it, since that byte is not part of the length, and fails the
    // second.
    if (count != text.length() || !readsToItsEnd(text))
        throw integerError();
    return value;
}

// Fixes the base at 10, which gives the two-parameter signature that parseWhole expects.
uint32_t parseDecimalUnsignedPrefix(const String& text, int32_t* count)
{
    return parseUnsignedPrefix(text, count, 10);
}

// Exponents beyond this already give an infinity or zero with any mantissa a
// string can hold.
constexpr int64_t exponentLimit = 4000000000;

// The value of validated digits; `exponent` is the power of ten.
double decimalValue(const std::string& integerDigits, const std::string& fractionDigits, int64_t exponent)
{
    // Rebuilds a plain number for from_chars, which ignores the locale. For "12", "5" and -3 it is
    // "12.5e-3"; an empty integer part becomes "0".
    std::string number = integerDigits.empty() ? std::string("0") : integerDigits;
    if (!fractionDigits.empty())
        number += '.' + fractionDigits;
    number += 'e' + std::to_string(exponent);
    double value = 0;
    const auto result =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    // from_chars does not change value when the result is out of range and does not say in which
    // direction, so the lines below must work that out.
    if (result.ec != std::errc::result_out_of_range)
        return value;
    // Out of range: decide by the place of the first significant digit.
    const size_t firstInteger = integerDigits.find_first_not_of('0');
    int64_t magnitude;
    if (firstInteger != std::string::npos) {
        // The number of integer digits from the first nonzero one, plus the exponent: "1" with
        // exponent 400 gives 401, so the result is infinite.
        magnitude = static_cast<int64_t>(integerDigits.size() - firstInteger) + exponent;
    } else {
        const size_t firstFraction = fractionDigits.find_first_not_of('0');
        // Zeros after the point lower the magnitude: fraction "001" with exponent -400 gives -402,
        // so the result is zero.
        magnitude = exponent - static_cast<int64_t>(firstFraction);
    }
    return magnitude > 0 ? HUGE_VAL : 0.0;
}

}

String String::fromInt(int32_t value)
{
    return String::fromInt64(value);
}

String String::fromInt64(int64_t value)
{
    // Enough for any value, as the longest, INT64_MIN, takes 20 characters.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return latin1Text(digits, static_cast<size_t>(result.ptr - digits));
}

// The default field is %g with six significant digits, so the text may not parse back to the same
// value: 1234567 becomes "1.23457e+006".
String String::fromDouble(double value)
{
    const std::string text = formatFloat(value, SFloatField{});
    return latin1Text(text.data(), text.size());
}

uint32_t parseUnsignedPrefix(const String& text, int32_t* count, int32_t base)
{
    // digitValue knows the ten digits and 26 letters, so 36 is the largest base it can serve.
    if (base < 2 || base > 36)
        throw CInvalidArgError(String("base outside 2 to 36"), String("korvo::parseUnsignedPrefix"));
    return readUnsignedPrefix<uint32_t>(text, count, base);
}

int32_t parseIntPrefix(const String& text, int32_t* count)
{
    return static_cast<int32_t>(readSignedPrefix<uint32_t>(text, count));
}

uint64_t parseUnsignedInt64Prefix(const String& text, int32_t* count)
{
    return readUnsignedPrefix<uint64_t>(text, count, 10);
}

int64_t parseInt64Prefix(const String& text, int32_t* count)
{
    return static_cast<int64_t>(readSignedPrefix<uint64_t>(text, count));
}

int32_t parseInt(const String& text)
{
    return parseWhole(text, parseIntPrefix);
}

uint32_t parseUnsigned(const String& text)
{
    return parseWhole(text, parseDecimalUnsignedPrefix);
}

int64_t parseInt64(const String& text)
{
    return parseWhole(text, parseInt64Prefix);
}

uint64_t parseUnsignedInt64(const String& text)
{
    return parseWhole(text, parseUnsignedInt64Prefix);
}

// Accepts an optional sign, digits with an optional point, and an optional exponent. "5." and ".5"
// both work, but a point alone does not, nor do the "inf" and "nan" that fromDouble can produce.
// The count is in characters and is stored only on success.
double parseDoublePrefix(const String& text, int32_t* count)
{
    SCodePointReader reader(text);
    // Other white space is refused as well, by the test for missing digits below.
    if (reader.peek() == ' ' || reader.peek() == '\t')
        throw doubleError();
    int32_t read = 0;
    bool negative = false;
    if (reader.peek() == '-' || reader.peek() == '+') {
        negative = reader.peek() == '-';
        ++read;
        reader.next();
    }
    std::string integerDigits;
    std::string fractionDigits;
    for (; isDecimalDigit(reader.peek()); reader.next())
        integerDigits += static_cast<char>(reader.peek());
    if (reader.peek() == '.') {
        ++read;
        reader.next();
        for (; isDecimalDigit(reader.peek()); reader.next())
            fractionDigits += static_cast<char>(reader.peek());
    }
    if (integerDigits.empty() && fractionDigits.empty())
        throw doubleError();
    read += static_cast<int32_t>(integerDigits.size() + fractionDigits.size());

    int64_t exponent = 0;
    const int32_t mark = reader.peek();
    // The letter d marks an exponent just as e does, so "2.5d3" is 2500.
    if (mark == 'e' || mark == 'E' || mark == 'd' || mark == 'D') {
        ++read;
        reader.next();
        bool negativeExponent = false;
        if (reader.peek() == '-' || reader.peek() == '+') {
            negativeExponent = reader.peek() == '-';
            ++read;
            reader.next();
        }
        // Digits here are optional: "5e" reads as 5 with a count of 2.
        for (; isDecimalDigit(reader.peek()); reader.next()) {
            // Digits past the limit are still consumed and counted but no longer change the
            // exponent. It stays below 40000000000, so the multiplication cannot overflow.
            if (exponent < exponentLimit)
                exponent = exponent * 10 + (reader.peek() - '0');
            ++read;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (count)
        *count = read;
    const double magnitude = decimalValue(integerDigits, fractionDigits, exponent);
    // The sign is applied last, so "-0" gives negative zero.
    return negative ? -magnitude : magnitude;
}

double parseDouble(const String& text)
{
    int32_t count = 0;
    const double value = parseDoublePrefix(text, &count);
    if (count != text.length() || !readsToItsEnd(text))
        throw doubleError();
    return value;
}

// A text that matches neither word throws and is not taken as false.
bool parseBool(const String& text)
{
    if (text->equalsIgnoreCaseWide(u"true", 0, -1))
        return true;
    if (text->equalsIgnoreCaseWide(u"false", 0, -1))
        return false;
    throw CParseError(localize(String::fromLatin1Literal("korvo.CBool.parseError"),
                               String::fromLatin1Literal("Error parsing boolean value.")));
}

String toHexText(int32_t length, const uint8_t* bytes)
{
    // The upper limit keeps the doubled length within int32_t, which latin1Text casts to. Null
    // bytes are accepted only with a length of 0.
    if (length < 0 || length > INT32_MAX / 2 || (length > 0 && !bytes))
        throw CInvalidArgError(String("length or bytes"), String("korvo::toHexText"));
    static const char digits[] = "0123456789abcdef";
    std::string text(2 * static_cast<size_t>(length), '\0');
    for (int32_t i = 0; i < length; ++i) {
        // The high half of the byte comes first, so 0x3F gives "3f".
        text[2 * static_cast<size_t>(i)] = digits[bytes[i] >> 4];
        text[2 * static_cast<size_t>(i) + 1] = digits[bytes[i] & 0x0F];
    }
    return latin1Text(text.data(), text.size());
}

void fromHexText(IMemoryBlock& block, const String& text)
{
    const int32_t byteCount = text.length() / 2;
    block.setSize(byteCount + 2);
    uint8_t* bytes = block.getData() + 2;
    SCodePointReader reader(text);
    for (int32_t i = 0; i < byteCount; ++i) {
        // The end of the text, invalid bytes and characters that are no hex digit all give -1, so
        // a single test after both reads covers them.
        const int32_t high = digitValue(reader.peek(), 16);
        reader.next();
        const int32_t low = digitValue(reader.peek(), 16);
        reader.next();
        if (high < 0 || low < 0)
            throw CParseError(String::fromLatin1Literal("Error parsing hex data."));
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
}

}
