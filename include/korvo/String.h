// The string value: one never-null reference to an immutable IString.
//
// The default value is the shared null UTF-8 string, which answers isNull but
// otherwise behaves as an empty text; wherever an operation yields no string,
// the value holds that null string. Copying retains; assignment retains the
// new string before releasing the old one.
#pragma once

#include "korvo/IString.h"

#include <utility>

namespace korvo {

class String {
public:
    String();
    String(const String& other) noexcept;
    // A copy of a Latin-1 text; null gives the null Latin-1 string.
    String(const char* latin1);
    // A copy of a wide text; null gives the null wide string.
    String(const char16_t* wide);
    // Retains the string; null gives the null UTF-8 string.
    explicit String(IString* string);
    explicit String(const P<IString>& string);
    ~String();

    String& operator=(const String& other) noexcept;
    // Swaps, so no count changes; `other` keeps this value's old string.
    String& operator=(String&& other) noexcept
    {
        std::swap(m_string, other.m_string);
        return *this;
    }

    static String emptyUTF8();
    static String fromLatin1Literal(const char* text);
    static String fromLatin1(const char* text);
    static String fromLatin1Count(const char* text, int32_t byteCount);
    static String fromCodePage(const char* text);
    static String fromWideLiteral(const char16_t* text);
    static String fromWide(const char16_t* text);
    static String fromWideCount(const char16_t* text, int32_t unitCount);
    static String fromUTF8Count(const uint8_t* bytes, int32_t byteCount);
    static String fromUTF32(const uint32_t* units);
    // Take over a NUL-terminated buffer from allocateTextBuffer.
    static String adoptWide(char16_t* text);
    static String adoptLatin1(char* text);
    static String adoptUTF8(uint8_t* bytes, int32_t byteCount);
    // Takes the pointer's reference over and leaves it empty.
    static String fromP(P<IString>& string);
    static String fromP(P<IString>&& string) { return fromP(string); }
    static String fromRaw(IString* string);
    static void assignRaw(String& target, IString* string);
    // Decimal and "%g" texts of numbers, "." whatever the locale.
    static String fromInt(int32_t value);
    static String fromInt64(int64_t value);
    static String fromDouble(double value);

    // The same code points, terminated, in the wanted encoding; the same
    // object when it already is.
    String toWChar() const;
    String toUTF16() const;
    String toUTF8() const;
    // UTF-8, terminated or not.
    String asUTF8() const;
    String toCodePage() const;
    String toLatin1() const;

    IString* get() const noexcept { return m_string; }
    IString* operator->() const noexcept { return m_string; }
    IString& operator*() const noexcept { return *m_string; }

    bool isNull() const { return m_string->isNull(); }
    bool isNotNull() const { return !m_string->isNull(); }
    int32_t length() const { return m_string->length(); }
    bool isEmpty() const { return m_string->isEmpty(); }
    int32_t hashCode() const { return m_string->hashCode(); }
    bool equals(const String& other) const { return m_string->equals(other, 0, -1); }

    friend bool operator==(const String& a, const String& b) { return a.equals(b); }

    // This value now holds itself followed by the text.
    void append(const String& other);
    void appendLatin1(const char* text);
    void appendWide(const char16_t* text);

    String replace(const String& from, const String& to) const;
    String replaceLatin1(const char* from, const char* to) const;
    String replaceIgnoreCase(const String& from, const String& to) const;
    // Every character of the Latin-1 set replaced by "_".
    String replaceCharsByUnderscore(const char* chars) const;
    String substring(int32_t fromIndex, int32_t toIndex) const;
    String substringBetween(SStringPosition from, SStringPosition to) const;
    SStringPosition positionAt(SStringPosition from, int32_t offset) const;
    // Blanks removed from both ends.
    String trim() const;
    String nextTokenChar(SStringPosition& position, int32_t delimiter) const;
    int32_t charAt(SStringPosition position) const;
    bool regionMatchesLatin1(const char* text, SStringPosition at) const;
    SStringPosition findLatin1(const char* text, SStringPosition from) const;
    SStringPosition findCharFromPosition(int32_t codePoint, SStringPosition from) const;
    // Everything from the position on replaced by `other`.
    String replaceFrom(SStringPosition position, const String& other) const;
    // `count` characters removed at the position (-1: to the end).
    String remove(SStringPosition position, int32_t count) const;
    String toLowerCase() const;

private:
    struct SAdopt {};
    String(IString* string, SAdopt) noexcept : m_string(string) {}
    static String adopted(IString* string);

    IString* m_string;
};

String concat(const String& a, const String& b);
String concatLatin1(const String& a, const char* text);
String concatWide(const String& a, const char16_t* text);
String prependLatin1(const char* text, const String& a);
String prependWide(const char16_t* text, const String& a);
// Every occurrence of `from` in `string` replaced by `to`.
String replaceString(const String& string, const char16_t* from, const char16_t* to);

// Buffers that strings take over with the adopt factories.
void* allocateTextBuffer(size_t bytes);
void freeTextBuffer(void* buffer);

}
