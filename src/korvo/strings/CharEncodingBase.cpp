/*
 * Builds the general text operations of an encoding from a few primitives. The base class counts
 * characters and decodes batches through getCharSize, findNextCharStart, decodeNext and
 * decodePrevious. The stepping class derives its searching and sizing from a strict decode at one
 * offset, moving on by searchStep wherever that fails. Offsets are in bytes, and a negative result
 * means that no character was found.
 */
#include "korvo/CharEncodings.h"

namespace korvo {

namespace {

enum class EDecodeDirection { forward, backward };

// The one batch loop of decodeForward and decodeBackward. Forward, the start
// stored for a character is where its search began (before any skipped
// invalid bytes); backward, it is the start decodePrevious found.
int32_t decodeBatch(const ICharEncoding& encoding, EDecodeDirection direction, int32_t* codePoints, int32_t maxCount,
                    int32_t& count, const uint8_t* data, int32_t byteLength, int32_t offset, int32_t* startOffsets)
{
    count = 0;
    while (count < maxCount) {
        int32_t next;
        if (direction == EDecodeDirection::forward) {
            // Stored before decoding, so a failing last attempt also writes an entry, at index
            // count. That index is still below maxCount.
            if (startOffsets)
                startOffsets[count] = offset;
            next = encoding.decodeNext(codePoints[count], data, byteLength, offset);
        } else {
            next = encoding.decodePrevious(codePoints[count], data, byteLength, offset);
            if (next >= 0 && startOffsets)
                startOffsets[count] = next;
        }
        if (next < 0)
            break;
        ++count;
        offset = next;
    }
    // The offset after the last decoded character, from which a further call can continue. Invalid
    // bytes that ended the batch are not skipped.
    return offset;
}

}

int32_t CCharEncodingBase::countChars(const uint8_t* data, int32_t byteLength, int32_t offset) const
{
    int32_t count = 0;
    while (offset < byteLength) {
        int32_t size = getCharSize(data, byteLength, offset);
        // Invalid bytes are jumped over without being counted. If 0xFF is invalid and the search
        // steps by one byte, 'A' FF 'B' counts as 2.
        if (size < 0) {
            offset = findNextCharStart(data, byteLength, offset);
            if (offset < 0)
                break;
            size = getCharSize(data, byteLength, offset);
        }
        ++count;
        offset += size;
    }
    return count;
}

int32_t CCharEncodingBase::decodeForward(int32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* data,
                                         int32_t byteLength, int32_t offset, int32_t* startOffsets) const
{
    return decodeBatch(*this, EDecodeDirection::forward, codePoints, maxCount, count, data, byteLength, offset,
                       startOffsets);
}

int32_t CCharEncodingBase::decodeBackward(int32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* data,
                                          int32_t byteLength, int32_t offset, int32_t* startOffsets) const
{
    return decodeBatch(*this, EDecodeDirection::backward, codePoints, maxCount, count, data, byteLength, offset,
                       startOffsets);
}

int32_t CSteppingCharEncoding::getCharSize(const uint8_t* data, int32_t byteLength, int32_t offset) const
{
    int32_t codePoint;
    const int32_t end = decode(codePoint, data, byteLength, offset);
    return end < 0 ? -1 : end - offset;
}

// Returns the byte offset just after the nth character, or -1 when the data holds fewer. Invalid
// bytes before a character are passed along with it; those after the nth stay ahead of the offset.
// An n of 0 gives 0.
int32_t CSteppingCharEncoding::advanceChars(const uint8_t* data, int32_t byteLength, int32_t n) const
{
    int32_t offset = 0;
    int32_t codePoint;
    for (int32_t i = 0; i < n && offset >= 0; ++i)
        offset = decodeNext(codePoint, data, byteLength, offset);
    return offset;
}

int32_t CSteppingCharEncoding::findNextCharStart(const uint8_t* data, int32_t byteLength, int32_t offset) const
{
    int32_t codePoint;
    for (; offset < byteLength; offset += searchStep()) {
        if (decode(codePoint, data, byteLength, offset) >= 0)
            return offset;
    }
    return -1;
}

// Searches like findNextCharStart, but returns the end of the character found and not its start,
// so the result can serve directly as the next offset.
int32_t CSteppingCharEncoding::decodeNext(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                                          int32_t offset) const
{
    for (; offset < byteLength; offset += searchStep()) {
        const int32_t end = decode(codePoint, data, byteLength, offset);
        if (end >= 0)
            return end;
    }
    return -1;
}

}
