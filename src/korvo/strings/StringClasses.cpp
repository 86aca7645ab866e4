/*
 * Ties the concrete string classes to their encodings. The constructors only choose arguments for
 * CString, which does the work: those taking a buffer pass its size and whether it is terminated,
 * those taking an IString pass the source on for the class's own encoding. A size of -1 stands for
 * text that ends at a 0.
 */
#include "korvo/StringClasses.h"

namespace korvo {

namespace {

// The given count, or for -1 the units up to the terminating 0; a counted
// buffer need not be terminated, so it is not scanned.
int32_t unitCountOf(const uint32_t* units, int32_t count)
{
    if (count != -1)
        return count;
    count = 0;
    while (units[count])
        ++count;
    return count;
}

}

CLatin1String::CLatin1String(const char* text, int32_t byteLength, EMode mode) : CString(text, byteLength, mode)
{
}

CLatin1String::CLatin1String(const IString& source) : CString(latin1Encoding(), source)
{
}

CCPString::CCPString(const char* text, int32_t byteLength, int32_t charCount)
    : CString(reinterpret_cast<const uint8_t*>(text), byteLength, charCount, byteLength == -1, codePageEncoding(),
              MODE_COPY)
{
}

CCPString::CCPString(const IString& source) : CString(codePageEncoding(), source)
{
}

CUTF8String::CUTF8String(const uint8_t* bytes, int32_t byteLength, int32_t charCount, EMode mode)
    : CString(bytes, byteLength, charCount, byteLength == -1, utf8Encoding(), mode)
{
}

CUTF8String::CUTF8String(const IString& source) : CString(utf8Encoding(), source)
{
}

// There is no length parameter, so the text must end with a 0 unit.
CUTF16String::CUTF16String(const char16_t* text)
    : CString(reinterpret_cast<const uint8_t*>(text), -1, -1, true, utf16Encoding(), MODE_COPY)
{
}

CUTF16String::CUTF16String(const IString& source) : CString(utf16Encoding(), source)
{
}

// Three units give 12 bytes and 3 characters, one unit being one code point. With -1 the units are
// scanned once for each of the two sizes.
CUTF32String::CUTF32String(const uint32_t* units, int32_t count)
    : CString(reinterpret_cast<const uint8_t*>(units), 4 * unitCountOf(units, count), unitCountOf(units, count),
              count == -1, utf32Encoding(), MODE_COPY)
{
}

CUTF32String::CUTF32String(const IString& source) : CString(utf32Encoding(), source)
{
}

CWCharString::CWCharString(const char16_t* text, int32_t byteLength, int32_t charCount, EMode mode)
    : CString(reinterpret_cast<const uint8_t*>(text), byteLength, charCount, byteLength == -1, utf16Encoding(), mode)
{
}

CWCharString::CWCharString(const IString& source) : CString(utf16Encoding(), source)
{
}

}
