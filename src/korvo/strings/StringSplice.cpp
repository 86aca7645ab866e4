// Splicing: count characters at a place replaced by a text. Concatenation
// and prepending are splices at the end and at the start.
#include "StringBuilding.h"
#include "korvo/Errors.h"

namespace korvo {

namespace {

// `at` is a checked position of `string`. Always builds a new string.
P<IString> spliceText(const IString& string, SStringPosition at, int32_t count, const SText& text,
                      const char* method)
{
    // The characters from `at` to the end, which is the most that can be replaced. A count of -1
    // takes them all; at the very end this is 0, so only 0 or -1 passes the check below.
    const int32_t following = string.length() - at.m_nIndex;
    if (count == -1)
        count = following;
    if (count < 0 || count > following)
        throw CInvalidArgError(String("count outside the string"), String(method));

    const P<ICharEncoding> encoding = string.getEncoding();
    const STextSize inserted = measureInsertedText(*encoding, text);
    if (needsUTF8Fallback(string, inserted)) {
        const P<IString> copy = utf8CopyOf(string);
        // A character index stays the same in the UTF-8 copy but a byte offset may not: é is one
        // byte in Latin-1 and two in UTF-8. The place is therefore looked up again by index. By
        // now `count` is a real number, no longer -1.
        return spliceText(*copy, copy->positionOf(at.m_nIndex), count, text, method);
    }

    const SStringPosition end = string.positionAt(at, count);
    const uint8_t* data = string.getData();
    // Sizes are summed in 64 bits, since two 32-bit lengths can add up to more than 32 bits hold.
    // Replacing 2 characters at index 1 of the Latin-1 text "hello" with "XYZ" gives 5 - 2 + 3 = 6
    // bytes, "hXYZlo".
    STextBuilder builder(
        encoding, int64_t{string.byteLength()} - (end.m_nByteOffset - at.m_nByteOffset) + inserted.byteLength);
    builder.appendBytes(data, at.m_nByteOffset);
    builder.appendText(text);
    builder.appendBytes(data + end.m_nByteOffset, string.byteLength() - end.m_nByteOffset);
    return builder.finish(int64_t{string.length()} - (end.m_nIndex - at.m_nIndex) + inserted.length);
}

}

// The end is given as the real lengths and not as END, because spliceText calculates with the
// index and the offset. Both places are valid by construction, so no checkPosition is needed.
#define KORVO_CONCAT_FORMS(SUFFIX, TEXT_TYPE)                                                                       \
    P<IString> CString::concat##SUFFIX(TEXT_TYPE text) const                                                        \
    {                                                                                                               \
        return spliceText(*this, {m_nLength, m_nByteLength}, 0, SText::of(text), "concat" #SUFFIX);                 \
    }                                                                                                               \
    P<IString> CString::prepend##SUFFIX(TEXT_TYPE text) const                                                       \
    {                                                                                                               \
        return spliceText(*this, SStringPosition::START, 0, SText::of(text), "prepend" #SUFFIX);                    \
    }

// The position form checks `at` first, as spliceText relies on it. The index form turns its index
// into a position and goes through the same check.
#define KORVO_SPLICE_FORMS(SUFFIX, TEXT_TYPE)                                                                       \
    P<IString> CString::splice##SUFFIX(SStringPosition at, int32_t count, TEXT_TYPE text) const                     \
    {                                                                                                               \
        checkPosition(at, "splice" #SUFFIX);                                                                        \
        return spliceText(*this, at, count, SText::of(text), "splice" #SUFFIX);                                     \
    }                                                                                                               \
    P<IString> CString::splice##SUFFIX(int32_t atIndex, int32_t count, TEXT_TYPE text) const                        \
    {                                                                                                               \
        return splice##SUFFIX(positionOf(atIndex), count, text);                                                    \
    }

// The forms for String leave SUFFIX empty, which gives the plain names concat, prepend and splice,
// in the error texts as well.
KORVO_CONCAT_FORMS(Wide, const char16_t*)
KORVO_CONCAT_FORMS(Latin1, const char*)
KORVO_CONCAT_FORMS(, const String&)
KORVO_SPLICE_FORMS(Wide, const char16_t*)
KORVO_SPLICE_FORMS(Latin1, const char*)
KORVO_SPLICE_FORMS(, const String&)

}
