// Builds a String from a printf-like format and arguments pushed one at a
// time, one per field plus one per "*":
//
//     String key = CStringFormat(String("%%%02x")).pushUnsigned(10).toString();   // "%0a"
//
// Fields: %[flags][width][.precision][length]conversion with the flags
// " #+-0" (at most five), a width or precision of digits or "*", a length
// prefix (I64 hh h ll l L j t z) that is read and ignored, and the
// conversions c C, d i o u x X, e E f g G, s S. Integers print their sign
// outside the width ("%05d" of -42 is "-00042") and take their signedness from
// the push; numbers use "." and three-digit exponents whatever the locale.
// Strings and characters are padded with blanks, or with zeros for the 0 flag
// unless left-aligned; a precision cuts a string and then nothing is padded.
// Widths and precisions above maxFieldSize make the format invalid.
//
// Usually a local object, used by one thread. Every fault throws
// CInvalidArgError, except toString while a field still waits
// (CInvalidObjectStateError); none takes back text already formatted.
#pragma once

#include "korvo/Object.h"
#include "korvo/String.h"

#include <cstdint>
#include <string>

namespace korvo {

class CStringFormat : public CObject {
public:
    static constexpr int32_t maxFieldSize = 65536;

    // Formats the literal text up to the first field at once.
    explicit CStringFormat(const String& format);
    ~CStringFormat() override;

    CStringFormat(const CStringFormat&) = delete;
    CStringFormat& operator=(const CStringFormat&) = delete;

    // A value for a waiting "*", else the pending field's argument: integer
    // fields format it, floating-point fields take it as a double, character
    // fields as a code point.
    CStringFormat& pushInteger(int64_t value, bool isSigned);
    CStringFormat& pushInt(int32_t value);
    CStringFormat& pushUnsigned(uint32_t value);
    CStringFormat& pushDouble(double value);
    CStringFormat& pushString(const String& value);
    CStringFormat& pushStringValue(String value);

    // The text so far, once every field has its argument.
    String toString() const override;

private:
    enum EFieldKind { KIND_NONE, KIND_INTEGER, KIND_FLOAT, KIND_CHARACTER, KIND_STRING };

    struct SField {
        EFieldKind kind = KIND_NONE;
        char conversion = 0;
        int32_t width = -1;
        int32_t precision = -1;
        bool widthFromArgument = false;
        bool precisionFromArgument = false;
        bool leftAlign = false;
        bool plusSign = false;
        bool blankSign = false;
        bool alternate = false;
        bool zeroPad = false;
    };

    static constexpr size_t endOfFormat = std::u32string::npos;

    // Appends the literal text up to the next field and reads that field;
    // methodName names the caller in errors.
    void scan(const char* methodName);
    void readField(const char* methodName);
    int32_t readNumber(size_t& index, const char* methodName) const;
    // The code point at the index, -1 past the end.
    int32_t at(size_t index) const;
    // A waiting "*" takes the value; false when none waits.
    bool serveStar(int64_t value, bool isSigned, const char* methodName);
    void refuseStar(const char* methodName) const;
    void formatInteger(int64_t value, bool isSigned, const char* methodName);
    void formatCharacter(uint32_t code, const char* methodName);
    void formatString(const std::u32string& text, const char* methodName);
    std::u32string padded(const std::u32string& text) const;
    // Appends the field's text and scans on.
    void completeField(const std::u32string& text, const char* methodName);
    void appendCodePoints(const char32_t* from, size_t count);
    [[noreturn]] void fail(const char* description, const char* methodName) const;

    std::u32string m_format;
    size_t m_position = 0;
    std::u16string m_result;
    SField m_field;
};

}
