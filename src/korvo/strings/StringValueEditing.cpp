// The editing shortcuts of the string value.
#include "korvo/String.h"

namespace korvo {

// The shared object is not edited in place: this handle is pointed at the result of concat, and
// other handles on the old object keep it. Passing the string to itself works, as the result
// exists before the assignment.
void String::append(const String& other)
{
    *this = concat(*this, other);
}

void String::appendLatin1(const char* text)
{
    *this = concatLatin1(*this, text);
}

void String::appendWide(const char16_t* text)
{
    *this = concatWide(*this, text);
}

String String::replace(const String& from, const String& to) const
{
    // The IString methods used for editing answer with a counted pointer. fromP takes over its
    // reference and turns an empty pointer into the null UTF-8 string, so the result can be
    // dereferenced.
    return fromP(m_string->replace(from, to));
}

String String::replaceLatin1(const char* from, const char* to) const
{
    return fromP(m_string->replaceLatin1(from, to));
}

String String::replaceIgnoreCase(const String& from, const String& to) const
{
    return fromP(m_string->replaceIgnoreCase(from, to));
}

String String::replaceCharsByUnderscore(const char* chars) const
{
    return fromP(m_string->replaceChars(TCharSet<char>(chars), '_'));
}

String String::substring(int32_t fromIndex, int32_t toIndex) const
{
    // A toIndex of -1 reaches to the end, as CURI::getQueryValue uses it.
    return fromP(m_string->substring(fromIndex, toIndex));
}

String String::substringBetween(SStringPosition from, SStringPosition to) const
{
    return fromP(m_string->substringBetween(from, to));
}

SStringPosition String::positionAt(SStringPosition from, int32_t offset) const
{
    return m_string->positionAt(from, offset);
}

String String::trim() const
{
    // Asks for spaces only; tabs and line breaks are not named.
    return fromP(m_string->trim(' '));
}

// The position is read and moved on, so repeated calls with the same variable walk through the
// tokens until a null string comes back, as in CURI::getQueryValue.
String String::nextTokenChar(SStringPosition& position, int32_t delimiter) const
{
    return fromP(m_string->nextTokenChar(position, delimiter));
}

int32_t String::charAt(SStringPosition position) const
{
    return m_string->charAt(position);
}

bool String::regionMatchesLatin1(const char* text, SStringPosition at) const
{
    return m_string->regionMatchesLatin1(text, at);
}

SStringPosition String::findLatin1(const char* text, SStringPosition from) const
{
    return m_string->findLatin1(text, from);
}

SStringPosition String::findCharFromPosition(int32_t codePoint, SStringPosition from) const
{
    return m_string->findCharFromPosition(codePoint, from);
}

String String::replaceFrom(SStringPosition position, const String& other) const
{
    // The count -1 covers the rest of the string, so nothing after the position is kept.
    return fromP(m_string->splice(position, -1, other));
}

String String::remove(SStringPosition position, int32_t count) const
{
    return fromP(m_string->spliceWide(position, count, u""));
}

String String::toLowerCase() const
{
    return fromP(m_string->toLowerCase());
}

String concat(const String& a, const String& b)
{
    return String::fromP(a->concat(b));
}

String concatLatin1(const String& a, const char* text)
{
    return String::fromP(a->concatLatin1(text));
}

String concatWide(const String& a, const char16_t* text)
{
    return String::fromP(a->concatWide(text));
}

// The string is the receiver although its text comes second, because the raw text has no methods:
// "ab" and "cd" give "abcd".
String prependLatin1(const char* text, const String& a)
{
    return String::fromP(a->prependLatin1(text));
}

String prependWide(const char16_t* text, const String& a)
{
    return String::fromP(a->prependWide(text));
}

String replaceString(const String& string, const char16_t* from, const char16_t* to)
{
    return String::fromP(string->replaceWide(from, to));
}

}
