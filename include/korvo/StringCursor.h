// Walks the code points of an encoded byte range forward or backward,
// decoding them in batches of up to 16 and keeping each one's byte offset.
//
//     SStringCursor cursor(string, from);
//     while (cursor.advance())
//         use(cursor.current(), cursor.position());
//
// A stack object of one operation; the bytes must outlive it.
#pragma once

#include "korvo/CharEncoding.h"
#include "korvo/StringPosition.h"
#include "korvo/TextArguments.h"

namespace korvo {

class IString;

class SStringCursor {
public:
    enum EDirection { FORWARD, BACKWARD };
    static constexpr int32_t batchSize = 16;

    // Over a string from `start` (START when omitted).
    explicit SStringCursor(const IString& string, SStringPosition start = SStringPosition::START,
                           EDirection direction = FORWARD);
    // Over a byte range; `total` is the character count, -1 when not known.
    SStringCursor(const uint8_t* data, int32_t byteLength, const ICharEncoding& encoding, int32_t total,
                  SStringPosition start = SStringPosition::START, EDirection direction = FORWARD);
    // Over a Latin-1 text and over a wide text.
    explicit SStringCursor(const char* latin1);
    explicit SStringCursor(const char16_t* wide);
    // Over the members of a set; a position's byte offset divided by the
    // member size is the member's index.
    explicit SStringCursor(const TCharSet<char>& set);
    explicit SStringCursor(const TCharSet<char16_t>& set);
    explicit SStringCursor(const TCharSet<uint32_t>& set);

    // Places the cursor so that advancing yields the character at `position`
    // (forward) or the one before it (backward). END stands for the end.
    void seek(SStringPosition position);
    // Moves to the next character; false when none is left.
    bool advance();
    int32_t current() const { return m_codePoints[m_batchIndex]; }
    // The place of the current character; END before the first advance and
    // after the last.
    SStringPosition position() const;
    int32_t total();

private:
    bool refill();

    const uint8_t* m_data;
    int32_t m_byteLength;
    const ICharEncoding* m_encoding;
    SStringPosition m_start;
    int32_t m_total;
    int32_t m_remaining = -1;
    EDirection m_direction;
    int32_t m_codePoints[batchSize] = {};
    int32_t m_startOffsets[batchSize + 1] = {};
    int32_t m_nextDecodeOffset = 0;
    int32_t m_batchIndex = 0;
    int32_t m_batchCount = 0;
    int32_t m_edgeIndex = 0;
    bool m_started = false;
    bool m_exhausted = false;
};

}
