/*
 * Builds, copies, releases and converts the String value, a handle that holds one counted
 * reference to an IString. Constructors given a borrowed pointer retain it, while the factories
 * wrap each object they create through adopted, which is meant for a pointer that already carries
 * its reference. A null pointer is replaced by a null string object, so the handle can be
 * dereferenced without a test. The encoding conversions run through convert, which copies only
 * when the string at hand does not fit.
 */
#include "korvo/String.h"

#include "korvo/CharEncodings.h"
#include "korvo/StringClasses.h"

#include <cstring>

namespace korvo {

namespace {

IString* retained(IString* string)
{
    string->retain();
    return string;
}

IString* retainedOrNullUTF8(IString* string)
{
    return retained(string ? string : nullUTF8String().get());
}

// The steps every conversion takes: the same string when it already has the
// wanted encoding (terminated unless any form will do), the wanted null
// string for a null string, else a transcoded copy.
template <class Target>
String convert(const String& string, uint32_t tag, const P<IString>& nullString, bool needsTerminator = true)
{
    if (string->hasEncoding(tag)) {
        // Code that reads up to a terminator needs one, so a string in the right encoding but
        // without it goes through toTerminated.
        if (!needsTerminator || string->isTerminated())
            return string;
        return String(string->toTerminated());
    }
    // Tested after the encoding, so this line replaces only null strings of another encoding.
    // Nullness survives the conversion instead of turning into a transcoded copy.
    if (string->isNull())
        return String(nullString);
    return String(adopt<IString>(new Target(*string)));
}

}

String::String() : m_string(retained(nullUTF8String().get()))
{
}

String::String(const String& other) noexcept : m_string(retained(other.m_string))
{
}

String::String(const char* latin1) : String(fromLatin1(latin1))
{
}

String::String(const char16_t* wide) : String(fromWide(wide))
{
}

String::String(IString* string) : m_string(retainedOrNullUTF8(string))
{
}

String::String(const P<IString>& string) : String(string.get())
{
}

String::~String()
{
    m_string->release();
}

String& String::operator=(const String& other) noexcept
{
    // Retaining first keeps self-assignment working: if both sides share an object with a single
    // reference, releasing first would destroy it before it is retained again.
    other.m_string->retain();
    m_string->release();
    m_string = other.m_string;
    return *this;
}

String String::adopted(IString* string)
{
    return String(string, SAdopt{});
}

String String::emptyUTF8()
{
    return String(staticEmptyUTF8String());
}

String String::fromLatin1Literal(const char* text)
{
    // Null text gives the null UTF-8 string here, whereas fromLatin1 gives the null Latin-1
    // string.
    if (!text)
        return String();
    // MODE_REFERENCE instead of MODE_COPY: the text has to outlive the string, as a literal does.
    return adopted(new CLatin1String(text, -1, CString::MODE_REFERENCE));
}

String String::fromLatin1(const char* text)
{
    if (!text)
        return String(nullLatin1String());
    return adopted(new CLatin1String(text, -1, CString::MODE_COPY));
}

String String::fromLatin1Count(const char* text, int32_t byteCount)
{
    if (!text)
        return String(nullLatin1String());
    return adopted(new CLatin1String(text, byteCount, CString::MODE_COPY));
}

String String::fromCodePage(const char* text)
{
    if (!text)
        return String(nullCPString());
    return adopted(new CCPString(text, -1, -1));
}

String String::fromWideLiteral(const char16_t* text)
{
    if (!text)
        return String(nullWCharString());
    return adopted(new CWCharString(text, -1, -1, CString::MODE_REFERENCE));
}

String String::fromWide(const char16_t* text)
{
    if (!text)
        return String(nullWCharString());
    return adopted(new CWCharString(text, -1, -1, CString::MODE_COPY));
}

String String::fromWideCount(const char16_t* text, int32_t unitCount)
{
    if (!text)
        return String(nullWCharString());
    // The caller counts 16-bit units and the constructor bytes, so 5 units become 10. The -1 for
    // terminated text is passed on as it is, since doubling would make it -2.
    return adopted(new CWCharString(text, unitCount == -1 ? -1 : 2 * unitCount, -1, CString::MODE_COPY));
}

String String::fromUTF8Count(const uint8_t* bytes, int32_t byteCount)
{
    if (!bytes)
        return String();
    return adopted(new CUTF8String(bytes, byteCount, -1, CString::MODE_COPY));
}

String String::fromUTF32(const uint32_t* units)
{
    if (!units)
        return String(nullUTF32String());
    return adopted(new CUTF32String(units, -1));
}

String String::adoptWide(char16_t* text)
{
    return adopted(new CWCharString(text, -1, -1, CString::MODE_ADOPT));
}

String String::adoptLatin1(char* text)
{
    return adopted(new CLatin1String(text, -1, CString::MODE_ADOPT));
}

String String::adoptUTF8(uint8_t* bytes, int32_t byteCount)
{
    return adopted(new CUTF8String(bytes, byteCount, -1, CString::MODE_ADOPT));
}

String String::fromP(P<IString>& string)
{
    // detach hands over the reference held by the caller's pointer, so nothing is retained here.
    // An empty pointer gives the null UTF-8 string.
    IString* taken = string.detach();
    return taken ? adopted(taken) : String();
}

String String::fromRaw(IString* string)
{
    return String(string);
}

void String::assignRaw(String& target, IString* string)
{
    // The temporary retains the new object before the old one is released, so string may be the
    // very object target holds.
    target = String(string);
}

String String::toWChar() const
{
    // Shares its tag with toUTF16, so either method returns a terminated string with that tag
    // unchanged, whatever its class.
    return convert<CWCharString>(*this, CUTF16CharEncoding::tag, nullWCharString());
}

String String::toUTF16() const
{
    return convert<CUTF16String>(*this, CUTF16CharEncoding::tag, nullUTF16String());
}

String String::toUTF8() const
{
    return convert<CUTF8String>(*this, CUTF8CharEncoding::tag, nullUTF8String());
}

String String::asUTF8() const
{
    // The false drops the need for a terminator, so read the result by its length.
    return convert<CUTF8String>(*this, CUTF8CharEncoding::tag, nullUTF8String(), false);
}

String String::toCodePage() const
{
    return convert<CCPString>(*this, CCPCharEncoding::tag, nullCPString());
}

String String::toLatin1() const
{
    return convert<CLatin1String>(*this, CLatin1CharEncoding::tag, nullLatin1String());
}

}
