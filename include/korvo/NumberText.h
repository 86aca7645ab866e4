// Text forms of numbers, booleans and bytes, as settings files, addresses,
// skins and colour values store them.
//
// Numbers are written and read by our own code, never through the C
// library's locale: "." is always the decimal point. Parsing is strict: the
// whole-text parsers accept a text only when every character belongs to the
// value, and every failure throws CParseError. Integers that outgrow their
// type wrap around instead of failing. All functions may be called from any
// thread.
#pragma once

#include "korvo/String.h"

#include <cstdint>

namespace korvo {

class IMemoryBlock;

// String::fromInt and fromInt64 write decimal text: a "-" for negative
// values, no other sign or blank. String::fromDouble writes the %g form: six
// significant digits without trailing zeros, the exponent form below 1e-4 and
// from 1e6 on, with exponents of at least three digits (1e+006, 1e-005);
// "inf", "-inf" and "nan" for the values without digits.

// The longest run of leading digits of the base (2 to 36; digits 0-9, then
// A-Z or a-z for 10 to 35), wrapping around on overflow. `count` (when not
// null) receives the number of characters read. No digit: CParseError.
uint32_t parseUnsignedPrefix(const String& text, int32_t* count, int32_t base);
// An optional "-" or "+" and decimal digits; the count includes the sign.
int32_t parseIntPrefix(const String& text, int32_t* count);
// The same two with 64-bit results, decimal only.
uint64_t parseUnsignedInt64Prefix(const String& text, int32_t* count);
int64_t parseInt64Prefix(const String& text, int32_t* count);

// The whole text is one decimal number: signed forms allow a leading "-" or
// "+", unsigned forms no sign.
int32_t parseInt(const String& text);
uint32_t parseUnsigned(const String& text);
int64_t parseInt64(const String& text);
uint64_t parseUnsignedInt64(const String& text);

// An optional sign, digits with an optional fraction (at least one digit in
// all), then an optional exponent marked with e, E, d or D whose sign and
// digits may be missing. No blank before, no hex, no inf or nan. Values
// beyond the range of double give an infinity, values too small for it zero.
double parseDoublePrefix(const String& text, int32_t* count);
double parseDouble(const String& text);

// "true" or "false" in any letter case, nothing else, no blanks.
bool parseBool(const String& text);

// Two lower-case hexadecimal digits per byte, high half first (0A FF: "0aff").
String toHexText(int32_t length, const uint8_t* bytes);
// Sets the block's size to length / 2 + 2 and writes the decoded bytes from
// offset 2 on; the first two bytes are left to the caller. An odd last
// character is ignored. Accepts both letter cases.
void fromHexText(IMemoryBlock& block, const String& text);

}
