// The five encodings: a string made from the raw input bytes in one of them
// is walked forward and backward, counted, searched, sliced, spliced, split
// into tokens and converted to the others. Invalid bytes are no characters:
// every walk must yield length() characters, the same ones in the same
// order, and a conversion that keeps every character keeps the text equal.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "FuzzText.h"
#include "korvo/Errors.h"
#include "korvo/StringCursor.h"

#include <algorithm>
#include <vector>

using namespace korvo;

namespace {

struct SWalk {
    std::vector<int32_t> codePoints;
    std::vector<SStringPosition> positions;
};

SWalk walkWithCursor(const String& text)
{
    SWalk walk;
    SStringCursor cursor(*text);
    while (cursor.advance()) {
        walk.codePoints.push_back(cursor.current());
        walk.positions.push_back(cursor.position());
    }
    return walk;
}

void checkForwardWalks(const String& text, const SWalk& walk)
{
    const int32_t length = text.length();
    FUZZ_CHECK(static_cast<int32_t>(walk.codePoints.size()) == length);
    FUZZ_CHECK(text->getEncoding()->countChars(text->getData(), text->byteLength(), 0) == length);
    SStringPosition position = SStringPosition::START;
    for (int32_t i = 0; i < length; ++i) {
        FUZZ_CHECK(walk.positions[i].m_nIndex == i);
        FUZZ_CHECK(text->codePointAt(walk.positions[i]) == walk.codePoints[i]);
        const SStringPosition before = position;
        const int32_t c = text->nextChar(position);
        FUZZ_CHECK(c == walk.codePoints[i]);
        FUZZ_CHECK(position.m_nIndex == i + 1 && position.m_nByteOffset > before.m_nByteOffset);
    }
    FUZZ_CHECK(position.m_nByteOffset <= text->byteLength());
    // positionOf finds the walk's places, spot-checked.
    for (int32_t i = 0; i < length; i += 1 + length / 8)
        FUZZ_CHECK(text->positionOf(i) == walk.positions[i]);
}

// A forward place lies before the invalid bytes skipped to reach its
// character, a backward place on the character itself: both name the same
// character.
void checkBackwardPosition(const String& text, const SWalk& walk, int32_t index, SStringPosition position)
{
    FUZZ_CHECK(position.m_nIndex == index);
    FUZZ_CHECK(position.m_nByteOffset >= walk.positions[index].m_nByteOffset);
    if (index + 1 < static_cast<int32_t>(walk.positions.size()))
        FUZZ_CHECK(position.m_nByteOffset < walk.positions[index + 1].m_nByteOffset);
    FUZZ_CHECK(text->codePointAt(position) == walk.codePoints[index]);
}

void checkBackwardWalks(const String& text, const SWalk& walk)
{
    const int32_t length = text.length();
    if (!text->canIterateBackward()) {
        SStringPosition position = text->positionOf(length);
        try {
            text->previousChar(position);
            FUZZ_CHECK(length == 0);
        } catch (const CMethodNotImplementedError&) {
        }
        return;
    }
    SStringCursor cursor(*text, SStringPosition::END, SStringCursor::BACKWARD);
    for (int32_t i = length - 1; i >= 0; --i) {
        FUZZ_CHECK(cursor.advance());
        FUZZ_CHECK(cursor.current() == walk.codePoints[i]);
        checkBackwardPosition(text, walk, i, cursor.position());
    }
    FUZZ_CHECK(!cursor.advance());
    SStringPosition position = text->positionOf(length);
    for (int32_t i = length - 1; i >= 0; --i) {
        FUZZ_CHECK(text->previousChar(position) == walk.codePoints[i]);
        checkBackwardPosition(text, walk, i, position);
    }
}

// A copy made from the code points.
String convertedTo(const String& text, const P<ICharEncoding>& encoding)
{
    return String::fromP(adopt<IString>(new CString(encoding, *text)));
}

// Whether the encoding writes each character so that it reads back as itself.
bool holdsEvery(const ICharEncoding& encoding, const SWalk& walk)
{
    for (const int32_t c : walk.codePoints) {
        uint8_t bytes[8];
        const int32_t size = encoding.encode(static_cast<uint32_t>(c), bytes, sizeof bytes, 0);
        int32_t decoded = -1;
        if (size <= 0 || encoding.decode(decoded, bytes, size, 0) != size || decoded != c)
            return false;
    }
    return true;
}

void checkConversions(const String& text, const SWalk& walk)
{
    const int32_t length = text.length();
    const String utf32 = convertedTo(text, utf32Encoding());
    FUZZ_CHECK(utf32.length() == length);
    FUZZ_CHECK(utf32 == text && text == utf32);
    FUZZ_CHECK(utf32.hashCode() == text.hashCode());
    FUZZ_CHECK(text->compare(utf32, 0, -1) == 0);
    const String back = convertedTo(utf32, text->getEncoding());
    FUZZ_CHECK(back.length() == length && back == text);

    // Each encoding drops or replaces what it cannot hold; a copy in an
    // encoding that holds every character is equal.
    const String copies[] = {text.toLatin1(), text.toCodePage(), text.toUTF8(), text.toUTF16(), text.toWChar()};
    for (const String& copy : copies) {
        FUZZ_CHECK(copy.length() <= length);
        FUZZ_CHECK(copy->isTerminated());
        if (holdsEvery(*copy->getEncoding(), walk))
            FUZZ_CHECK(copy == text && copy.hashCode() == text.hashCode());
    }
}

void checkSearches(const String& text, const SWalk& walk, int32_t from, int32_t to,
                   const P<ICharEncoding>& otherEncoding)
{
    const String slice = text.substring(from, to);
    FUZZ_CHECK(slice.length() == to - from);
    // Conversions are checked apart; search only for an exact copy.
    const String needle = convertedTo(slice, otherEncoding);
    if (!(needle == slice))
        return;

    const SStringPosition found = text->find(needle, 0);
    FUZZ_CHECK(!found.isEnd() && found.m_nIndex <= from);
    FUZZ_CHECK(text->regionMatches(needle, found));
    FUZZ_CHECK(text->findIgnoreCase(needle, 0).m_nIndex <= found.m_nIndex);
    const SStringPosition last = text->findLast(needle, SStringPosition::END);
    FUZZ_CHECK(!last.isEnd() && last.m_nIndex >= from);
    if (to == text.length())
        FUZZ_CHECK(text->endsWith(needle));
    if (!needle.isEmpty())
        FUZZ_CHECK(text->countOccurrences(needle) >= 1);
    if (from < text.length()) {
        const int32_t c = walk.codePoints[from];
        FUZZ_CHECK(text->findChar(c, 0).m_nIndex <= from);
        FUZZ_CHECK(text->findLastChar(c, SStringPosition::END).m_nIndex >= from);
        FUZZ_CHECK(text->countChar(c) >= 1);
    }
}

// The text with [from, to) replaced by `insert`, checked piece by piece.
void checkSplice(const String& text, int32_t from, int32_t to, const String& insert)
{
    const int32_t length = text.length();
    const String spliced = String::fromP(text->splice(from, to - from, insert));
    FUZZ_CHECK(spliced.length() == length - (to - from) + insert.length());
    FUZZ_CHECK(spliced.substring(0, from) == text.substring(0, from));
    FUZZ_CHECK(spliced.substring(from, from + insert.length()) == insert);
    FUZZ_CHECK(spliced.substring(from + insert.length(), -1) == text.substring(to, -1));
    FUZZ_CHECK(String::fromP(text->concat(insert)).length() == length + insert.length());
    FUZZ_CHECK(String::fromP(text->prepend(insert)).length() == length + insert.length());
}

// Every non-overlapping occurrence replaced: the length changes by the
// difference for each; replacing a text by itself changes nothing. An empty
// text to replace is refused.
void checkReplace(const String& text, const String& from, const String& to)
{
    if (from.isEmpty())
        return;
    FUZZ_CHECK(String::fromP(text->replace(from, from)) == text);
    const int32_t occurrences = text->countOccurrences(from);
    const String replaced = String::fromP(text->replace(from, to));
    FUZZ_CHECK(int64_t{replaced.length()}
               == int64_t{text.length()} + int64_t{occurrences} * (to.length() - from.length()));
}

void checkTokens(const String& text, int32_t delimiter)
{
    int32_t tokens = 0;
    int32_t characters = 0;
    SStringPosition position = SStringPosition::START;
    for (String token = text.nextTokenChar(position, delimiter); token.isNotNull();
         token = text.nextTokenChar(position, delimiter)) {
        ++tokens;
        characters += token.length();
    }
    const int32_t delimiters = text->countChar(delimiter);
    FUZZ_CHECK(tokens == delimiters + 1);
    FUZZ_CHECK(characters + delimiters == text.length());
}

void checkCaseMapping(const String& text)
{
    const String lower = String::fromP(text->toLowerCase());
    const String upper = String::fromP(text->toUpperCase());
    FUZZ_CHECK(lower.length() == text.length() && upper.length() == text.length());
    FUZZ_CHECK(String::fromP(lower->toLowerCase()) == lower);
    FUZZ_CHECK(text->equalsIgnoreCase(upper, 0, -1) == upper->equalsIgnoreCase(text, 0, -1));
    FUZZ_CHECK(text->equalsIgnoreCase(lower, 0, -1));
    FUZZ_CHECK(text->collateIgnoreCase(lower) == 0);
    FUZZ_CHECK(String::fromP(text->trim(' ')).length() <= text.length());
}

}

// Bytes: the encoding of the text, of the copies searched for and spliced
// in, two places in the text and a delimiter; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SFuzzInput input(data, size);
    const fuzz::ETextEncoding encoding = fuzz::textEncodingFrom(input.takeByte());
    const P<ICharEncoding> otherEncoding = fuzz::charEncodingOf(fuzz::textEncodingFrom(input.takeByte()));
    const uint8_t firstPlace = input.takeByte();
    const uint8_t secondPlace = input.takeByte();
    const int32_t delimiter = input.takeByte();
    const String text = fuzz::textOf(input.takeRest(), encoding);

    const SWalk walk = walkWithCursor(text);
    checkForwardWalks(text, walk);
    checkBackwardWalks(text, walk);
    checkConversions(text, walk);

    const int32_t length = text.length();
    const int32_t from = std::min<int32_t>(firstPlace, length);
    const int32_t to = std::min<int32_t>(from + secondPlace, length);
    checkSearches(text, walk, from, to, otherEncoding);
    checkSplice(text, from, to, convertedTo(text.substring(to, -1), otherEncoding));
    checkReplace(text, text.substring(from, to), convertedTo(text.substring(0, from), otherEncoding));
    checkTokens(text, delimiter);
    checkCaseMapping(text);
    return 0;
}
