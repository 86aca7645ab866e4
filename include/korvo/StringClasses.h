// The string classes that fix an encoding, the null strings and the shared
// strings. Lengths of -1 are measured up to the terminator; the string is
// then marked terminated.
#pragma once

#include "korvo/CString.h"

namespace korvo {

class CLatin1String : public CString {
public:
    CLatin1String(const char* text, int32_t byteLength, EMode mode);
    explicit CLatin1String(const IString& source);
};

// Always copies.
class CCPString : public CString {
public:
    CCPString(const char* text, int32_t byteLength, int32_t charCount);
    explicit CCPString(const IString& source);
};

class CUTF8String : public CString {
public:
    CUTF8String(const uint8_t* bytes, int32_t byteLength, int32_t charCount, EMode mode);
    explicit CUTF8String(const IString& source);
};

// Copies a NUL-terminated UTF-16 text.
class CUTF16String : public CString {
public:
    explicit CUTF16String(const char16_t* text);
    explicit CUTF16String(const IString& source);
};

// Copies 32-bit units.
class CUTF32String : public CString {
public:
    CUTF32String(const uint32_t* units, int32_t unitCount);
    explicit CUTF32String(const IString& source);
};

// Wide text; the same encoding as CUTF16String.
class CWCharString : public CString {
public:
    CWCharString(const char16_t* text, int32_t byteLength, int32_t charCount, EMode mode);
    explicit CWCharString(const IString& source);
};

// A string class's null string: empty, terminated, and isNull answers true.
template <class C, class S>
class TNullString : public S {
public:
    template <class... Args>
    explicit TNullString(Args&&... args) : S(std::forward<Args>(args)...)
    {
    }
    bool isNull() const override { return true; }
};

// The shared strings, made on first use and kept until the program ends.
const P<IString>& nullUTF8String();
const P<IString>& nullWCharString();
const P<IString>& nullUTF16String();
const P<IString>& nullUTF32String();
const P<IString>& nullLatin1String();
const P<IString>& nullCPString();
const P<IString>& staticEmptyUTF8String();

}
