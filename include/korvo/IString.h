// The interface of immutable strings.
//
// A string stores encoded bytes with its encoding and a character count fixed
// at construction. Every operation works on code points, whatever the
// encoding, so strings with the same code points compare equal and hash alike.
// Indexes and counts are characters; a count of -1 stands for all characters.
// Places outside the string throw CInvalidArgError.
//
// Text arguments come in three kinds: wide text (`const char16_t*`, UTF-16,
// NUL-terminated), Latin-1 text (`const char*`, NUL-terminated, never read in
// the code page) and String.
#pragma once

#include "korvo/CharEncoding.h"
#include "korvo/IComparable.h"
#include "korvo/P.h"
#include "korvo/StringPosition.h"

#include <cstdint>

namespace korvo {

class String;

class IString : public IComparable, public virtual IBase {
public:
    virtual SStringPosition positionOf(int32_t index) const = 0;
    virtual SStringPosition positionAt(SStringPosition from, int32_t offset) const = 0;
    virtual bool canIterateBackward() const = 0;
    // The code point at the position, which moves past it; 0 at the end.
    virtual int32_t nextChar(SStringPosition& position) const = 0;
    // The code point before the position, which moves onto it; 0 at the start.
    virtual int32_t previousChar(SStringPosition& position) const = 0;
    virtual int32_t codePointAt(int32_t index) const = 0;
    virtual int32_t codePointAt(SStringPosition position) const = 0;
    // As codePointAt, and 0 for an index outside the string.
    virtual int32_t charAt(int32_t index) const = 0;
    virtual int32_t charAt(SStringPosition position) const = 0;
    virtual int32_t hashCode() const = 0;

    // Ordering of this string from the place against the text: -1, 0 or 1.
    virtual int32_t compareWide(const char16_t* text, SStringPosition from, int32_t count) const = 0;
    virtual int32_t compareWide(const char16_t* text, int32_t fromIndex, int32_t count) const = 0;
    virtual int32_t compareLatin1(const char* text, SStringPosition from, int32_t count) const = 0;
    virtual int32_t compareLatin1(const char* text, int32_t fromIndex, int32_t count) const = 0;
    virtual int32_t compare(const String& text, SStringPosition from, int32_t count) const = 0;
    virtual int32_t compare(const String& text, int32_t fromIndex, int32_t count) const = 0;
    virtual int32_t compareIgnoreCaseWide(const char16_t* text, SStringPosition from, int32_t count) const = 0;
    virtual int32_t compareIgnoreCaseWide(const char16_t* text, int32_t fromIndex, int32_t count) const = 0;
    virtual int32_t compareIgnoreCaseLatin1(const char* text, SStringPosition from, int32_t count) const = 0;
    virtual int32_t compareIgnoreCaseLatin1(const char* text, int32_t fromIndex, int32_t count) const = 0;
    virtual int32_t compareIgnoreCase(const String& text, SStringPosition from, int32_t count) const = 0;
    virtual int32_t compareIgnoreCase(const String& text, int32_t fromIndex, int32_t count) const = 0;

    // Collation of the whole texts: negative, 0 or positive.
    virtual int32_t collateWide(const char16_t* text) const = 0;
    virtual int32_t collateLatin1(const char* text) const = 0;
    virtual int32_t collate(const String& text) const = 0;
    // Collation of the lower-case mappings.
    virtual int32_t collateIgnoreCaseWide(const char16_t* text) const = 0;
    virtual int32_t collateIgnoreCaseLatin1(const char* text) const = 0;
    virtual int32_t collateIgnoreCase(const String& text) const = 0;

    virtual bool equalsWide(const char16_t* text, SStringPosition from, int32_t count) const = 0;
    virtual bool equalsWide(const char16_t* text, int32_t fromIndex, int32_t count) const = 0;
    virtual bool equalsLatin1(const char* text, SStringPosition from, int32_t count) const = 0;
    virtual bool equalsLatin1(const char* text, int32_t fromIndex, int32_t count) const = 0;
    virtual bool equals(const String& text, SStringPosition from, int32_t count) const = 0;
    virtual bool equals(const String& text, int32_t fromIndex, int32_t count) const = 0;
    virtual bool equalsIgnoreCaseWide(const char16_t* text, SStringPosition from, int32_t count) const = 0;
    virtual bool equalsIgnoreCaseWide(const char16_t* text, int32_t fromIndex, int32_t count) const = 0;
    virtual bool equalsIgnoreCaseLatin1(const char* text, SStringPosition from, int32_t count) const = 0;
    virtual bool equalsIgnoreCaseLatin1(const char* text, int32_t fromIndex, int32_t count) const = 0;
    virtual bool equalsIgnoreCase(const String& text, SStringPosition from, int32_t count) const = 0;
    virtual bool equalsIgnoreCase(const String& text, int32_t fromIndex, int32_t count) const = 0;

    // The text occurs at the place; an empty text matches everywhere.
    virtual bool regionMatchesWide(const char16_t* text, SStringPosition at) const = 0;
    virtual bool regionMatchesWide(const char16_t* text, int32_t atIndex) const = 0;
    virtual bool regionMatchesLatin1(const char* text, SStringPosition at) const = 0;
    virtual bool regionMatchesLatin1(const char* text, int32_t atIndex) const = 0;
    virtual bool regionMatches(const String& text, SStringPosition at) const = 0;
    virtual bool regionMatches(const String& text, int32_t atIndex) const = 0;
    virtual bool regionMatchesIgnoreCaseWide(const char16_t* text, SStringPosition at) const = 0;
    virtual bool regionMatchesIgnoreCaseWide(const char16_t* text, int32_t atIndex) const = 0;
    virtual bool regionMatchesIgnoreCaseLatin1(const char* text, SStringPosition at) const = 0;
    virtual bool regionMatchesIgnoreCaseLatin1(const char* text, int32_t atIndex) const = 0;
    virtual bool regionMatchesIgnoreCase(const String& text, SStringPosition at) const = 0;
    virtual bool regionMatchesIgnoreCase(const String& text, int32_t atIndex) const = 0;

    virtual bool endsWithWide(const char16_t* text) const = 0;
    virtual bool endsWithLatin1(const char* text) const = 0;
    virtual bool endsWith(const String& text) const = 0;
    virtual bool endsWithIgnoreCaseWide(const char16_t* text) const = 0;
    virtual bool endsWithIgnoreCaseLatin1(const char* text) const = 0;
    virtual bool endsWithIgnoreCase(const String& text) const = 0;

    // True only for the shared null strings.
    virtual bool isNull() const = 0;
    virtual uint32_t getEncodingTag() const = 0;
    virtual bool hasEncoding(uint32_t tag) const = 0;
    virtual P<ICharEncoding> getEncoding() const = 0;
    virtual int32_t length() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool isTerminated() const = 0;
    // This string when it is terminated, else a terminated copy.
    virtual P<IString> toTerminated() const = 0;
    virtual const uint8_t* getData() const = 0;
    virtual int32_t byteLength() const = 0;
};

}
