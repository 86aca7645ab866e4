// The one implementation of IString, and the slice that shows a range of
// another string's bytes.
//
// Construction modes: MODE_COPY copies the bytes and terminates them;
// MODE_ADOPT takes over a buffer from allocateTextBuffer; MODE_REFERENCE
// points at bytes that stay the caller's. A byte length of -1 is measured by
// the encoding, a character count of -1 is counted by it, once.
#pragma once

#include "korvo/Object.h"
#include "korvo/String.h"

namespace korvo {

class CString : public CObject, public IString {
public:
    enum EMode { MODE_COPY = 0, MODE_ADOPT = 1, MODE_REFERENCE = 2 };

    CString(const uint8_t* data, int32_t byteLength, int32_t length, bool terminated, const P<ICharEncoding>& encoding,
            EMode mode);
    // A Latin-1 text; terminated when the byte length is -1.
    CString(const char* latin1, int32_t byteLength, EMode mode);
    // The code points of `source` in `encoding`, owned and terminated; code
    // points the encoding cannot hold are dropped.
    CString(const P<ICharEncoding>& encoding, const IString& source);
    CString(const CString& other);
    ~CString() override;

    CString& operator=(const CString&) = delete;

    int32_t compareTo(IBase* other) override;

    SStringPosition positionOf(int32_t index) const override;
    SStringPosition positionAt(SStringPosition from, int32_t offset) const override;
    bool canIterateBackward() const override;
    int32_t nextChar(SStringPosition& position) const override;
    int32_t previousChar(SStringPosition& position) const override;
    int32_t codePointAt(int32_t index) const override;
    int32_t codePointAt(SStringPosition position) const override;
    int32_t charAt(int32_t index) const override;
    int32_t charAt(SStringPosition position) const override;
    int32_t hashCode() const override;

    int32_t compareWide(const char16_t* text, SStringPosition from, int32_t count) const override;
    int32_t compareWide(const char16_t* text, int32_t fromIndex, int32_t count) const override;
    int32_t compareLatin1(const char* text, SStringPosition from, int32_t count) const override;
    int32_t compareLatin1(const char* text, int32_t fromIndex, int32_t count) const override;
    int32_t compare(const String& text, SStringPosition from, int32_t count) const override;
    int32_t compare(const String& text, int32_t fromIndex, int32_t count) const override;
    int32_t compareIgnoreCaseWide(const char16_t* text, SStringPosition from, int32_t count) const override;
    int32_t compareIgnoreCaseWide(const char16_t* text, int32_t fromIndex, int32_t count) const override;
    int32_t compareIgnoreCaseLatin1(const char* text, SStringPosition from, int32_t count) const override;
    int32_t compareIgnoreCaseLatin1(const char* text, int32_t fromIndex, int32_t count) const override;
    int32_t compareIgnoreCase(const String& text, SStringPosition from, int32_t count) const override;
    int32_t compareIgnoreCase(const String& text, int32_t fromIndex, int32_t count) const override;

    int32_t collateWide(const char16_t* text) const override;
    int32_t collateLatin1(const char* text) const override;
    int32_t collate(const String& text) const override;
    int32_t collateIgnoreCaseWide(const char16_t* text) const override;
    int32_t collateIgnoreCaseLatin1(const char* text) const override;
    int32_t collateIgnoreCase(const String& text) const override;

    bool equalsWide(const char16_t* text, SStringPosition from, int32_t count) const override;
    bool equalsWide(const char16_t* text, int32_t fromIndex, int32_t count) const override;
    bool equalsLatin1(const char* text, SStringPosition from, int32_t count) const override;
    bool equalsLatin1(const char* text, int32_t fromIndex, int32_t count) const override;
    bool equals(const String& text, SStringPosition from, int32_t count) const override;
    bool equals(const String& text, int32_t fromIndex, int32_t count) const override;
    bool equalsIgnoreCaseWide(const char16_t* text, SStringPosition from, int32_t count) const override;
    bool equalsIgnoreCaseWide(const char16_t* text, int32_t fromIndex, int32_t count) const override;
    bool equalsIgnoreCaseLatin1(const char* text, SStringPosition from, int32_t count) const override;
    bool equalsIgnoreCaseLatin1(const char* text, int32_t fromIndex, int32_t count) const override;
    bool equalsIgnoreCase(const String& text, SStringPosition from, int32_t count) const override;
    bool equalsIgnoreCase(const String& text, int32_t fromIndex, int32_t count) const override;

    bool regionMatchesWide(const char16_t* text, SStringPosition at) const override;
    bool regionMatchesWide(const char16_t* text, int32_t atIndex) const override;
    bool regionMatchesLatin1(const char* text, SStringPosition at) const override;
    bool regionMatchesLatin1(const char* text, int32_t atIndex) const override;
    bool regionMatches(const String& text, SStringPosition at) const override;
    bool regionMatches(const String& text, int32_t atIndex) const override;
    bool regionMatchesIgnoreCaseWide(const char16_t* text, SStringPosition at) const override;
    bool regionMatchesIgnoreCaseWide(const char16_t* text, int32_t atIndex) const override;
    bool regionMatchesIgnoreCaseLatin1(const char* text, SStringPosition at) const override;
    bool regionMatchesIgnoreCaseLatin1(const char* text, int32_t atIndex) const override;
    bool regionMatchesIgnoreCase(const String& text, SStringPosition at) const override;
    bool regionMatchesIgnoreCase(const String& text, int32_t atIndex) const override;

    bool endsWithWide(const char16_t* text) const override;
    bool endsWithLatin1(const char* text) const override;
    bool endsWith(const String& text) const override;
    bool endsWithIgnoreCaseWide(const char16_t* text) const override;
    bool endsWithIgnoreCaseLatin1(const char* text) const override;
    bool endsWithIgnoreCase(const String& text) const override;

    bool isNull() const override;
    uint32_t getEncodingTag() const override;
    bool hasEncoding(uint32_t tag) const override;
    P<ICharEncoding> getEncoding() const override;
    int32_t length() const override;
    bool isEmpty() const override;
    bool isTerminated() const override;
    P<IString> toTerminated() const override;
    const uint8_t* getData() const override;
    int32_t byteLength() const override;

    const ICharEncoding& encoding() const { return *m_pEncoding; }

protected:
    // Checks a position argument against this string; END is refused.
    void checkPosition(SStringPosition position, const char* method) const;

private:
    void construct(const uint8_t* data, int32_t byteLength, int32_t length, bool terminated, EMode mode);

    const uint8_t* m_pData = nullptr;
    int32_t m_nByteLength = 0;
    bool m_bTerminated = false;
    bool m_bOwnsData = false;
    P<ICharEncoding> m_pEncoding;
    int32_t m_nLength = 0;
};

class CStringSlice : public CString {
public:
    CStringSlice(const P<IString>& parent, const uint8_t* data, int32_t byteLength, int32_t length,
                 const P<ICharEncoding>& encoding);

private:
    P<IString> m_pParent;
};

}
