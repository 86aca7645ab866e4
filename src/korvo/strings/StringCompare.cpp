// Hashing, ordering, equality, prefix and suffix tests, collation.
#include "StringSearch.h"
#include "korvo/CString.h"
#include "korvo/Cast.h"
#include "korvo/CharEncodings.h"
#include "korvo/CharTables.h"
#include "korvo/Errors.h"

#include <cstring>
#include <typeinfo>
#include <vector>

namespace korvo {

namespace {

// Decides what compareText returns when the text runs out first: whole demands that the string
// ends there too, prefix accepts whatever follows.
enum class EEnd { whole, prefix };

// Expects unequal values, since equal ones would give 1. compareText calls it only after finding a
// difference.
int32_t orderOf(uint32_t a, uint32_t b)
{
    return a < b ? -1 : 1;
}

// Compares `string` from `from` with `text`; see compare and regionMatches.
int32_t compareText(const IString& string, SStringPosition from, const SText& text, int32_t count, ECase letterCase,
                    EEnd end)
{
    // Both sides are read through cursors that yield code points, so the string and the text may
    // be in different encodings.
    SStringCursor self(string, from);
    SStringCursor other = text.cursor();
    // A count of -1 sets no limit and the loop ends when one side does. A count of 0 skips the
    // loop, so the result is 0 whatever the two sides hold.
    for (int32_t compared = 0; count == -1 || compared < count; ++compared) {
        // The text has ended without a difference. For "abc" against "ab", prefix gives 0 at once,
        // while whole advances the string once more, finds "c" and gives 1. If the string ends
        // here as well, whole gives 0.
        if (!other.advance())
            return end == EEnd::prefix || !self.advance() ? 0 : 1;
        // The string ended while the text had another character, so it orders first. This holds
        // for prefix too: "ab" does not match the longer text "abc".
        if (!self.advance())
            return -1;
        const int32_t a = self.current();
        const int32_t b = other.current();
        if (a == b)
            continue;
        // Exact order is that of the code point values, so "B" (66) comes before "a" (97).
        if (letterCase == ECase::exact)
            return orderOf(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
        // Only characters that differ reach the case table. Ignoring case, "B" against "a" becomes
        // 98 against 97 and gives 1, the reverse of the exact order.
        const int32_t lowerA = toLowerCaseChar(a);
        const int32_t lowerB = toLowerCaseChar(b);
        // Characters with the same lower-case form count as equal, and the loop goes on to the
        // next pair.
        if (lowerA != lowerB)
            return orderOf(static_cast<uint32_t>(lowerA), static_cast<uint32_t>(lowerB));
    }
    // Reached once count pairs have matched. Anything beyond them, on either side, has no
    // influence.
    return 0;
}

// Lets through -1, meaning no limit, and 0 and above. Anything lower, such as -2, throws with the
// name of the method; compareText would otherwise take it for a limit already reached and report
// equality.
void checkCount(int32_t count, const char* method)
{
    if (count < -1)
        throw CInvalidArgError(String("negative count"), String(method));
}

// Compares tags, so the answer does not depend on which encoding object a string holds.
bool isLatin1(const ICharEncoding& encoding)
{
    return encoding.getTag() == CLatin1CharEncoding::tag;
}

// Tries two shortcuts before it falls back on compareText. Callers must have checked `from`,
// because its index and byte offset are used here directly.
bool equalsText(const IString& string, SStringPosition from, SText text, int32_t count, ECase letterCase)
{
    // With a known text length, too few remaining characters settle the answer without decoding:
    // from index 3 of a 5-character string, 2 are left and a text of 3 cannot match. A count rules
    // this out, since "abc" equals "abcd" over the first 3 characters. A negative text.length
    // skips the test.
    if (count == -1 && text.length >= 0 && string.length() - from.m_nIndex < text.length)
        return false;
    // Latin-1 has one byte per code point: the rest of the string equals the
    // text exactly when their bytes do.
    if (count == -1 && letterCase == ECase::exact && isLatin1(*text.encoding) && isLatin1(*string.getEncoding())) {
        // The sizes must agree before memcmp runs, so it reads the same number of bytes from both
        // sides and stays within them. An empty rest is answered without memcmp, which needs valid
        // pointers even for a size of 0.
        const int32_t rest = string.byteLength() - from.m_nByteOffset;
        return rest == text.byteLength
            && (rest == 0 || std::memcmp(string.getData() + from.m_nByteOffset, text.data, rest) == 0);
    }
    // Handles counted comparisons, those that ignore case and those where either side is not
    // Latin-1.
    return compareText(string, from, text, count, letterCase, EEnd::whole) == 0;
}

// Finds where the text would have to start and compares forward from there, so the string is not
// read backwards.
bool endsWithText(const IString& string, SText text, ECase letterCase)
{
    const int32_t n = text.countedLength();
    // Besides answering early, this keeps the start index below from going negative.
    if (string.length() < n)
        return false;
    // For "report.txt" and ".txt" the comparison starts at index 10 - 4 = 6 and covers 4
    // characters. An empty text starts at the end with a count of 0 and matches every string.
    return compareText(string, string.positionOf(string.length() - n), text, n, letterCase, EEnd::whole) == 0;
}

// The UTF-16 units of the text, of its lower-case mapping when ignoring case.
std::vector<uint16_t> utf16Units(const SText& text, ECase letterCase)
{
    const ICharEncoding& utf16 = *utf16Encoding();
    std::vector<uint16_t> units;
    SStringCursor cursor = text.cursor();
    while (cursor.advance()) {
        // Case is mapped on the whole code point before encoding, because half of a surrogate pair
        // could not be looked up in the case table.
        const int32_t codePoint = letterCase == ECase::ignore ? toLowerCaseChar(cursor.current()) : cursor.current();
        // Four bytes hold a surrogate pair, the longest UTF-16 form of one code point.
        uint8_t bytes[4];
        // encode returns the offset after what it wrote, as STextBuilder also relies on. Starting
        // from 0, that offset is the number of bytes written.
        const int32_t size = utf16.encode(static_cast<uint32_t>(codePoint), bytes, sizeof bytes, 0);
        // Joins two bytes to a unit, low byte first: 0x3D and 0xD8 give 0xD83D. A size of 0 adds
        // no unit.
        for (int32_t i = 0; i < size; i += 2)
            units.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    return units;
}

// Builds the units of both sides in full before comparing. The order can differ from that of
// compare: U+1F600 starts with the unit 0xD83D and so comes before U+FF21 here, although its code
// point is larger.
int32_t collateText(const IString& string, const SText& text, ECase letterCase)
{
    const std::vector<uint16_t> a = utf16Units(SText::of(string), letterCase);
    const std::vector<uint16_t> b = utf16Units(text, letterCase);
    const size_t common = std::min(a.size(), b.size());
    // The first differing unit decides, whatever the lengths are.
    for (size_t i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    // When one side is the start of the other, the shorter comes first: "ab" before "abc" gives
    // -1. Sizes are compared, not subtracted, because they are unsigned.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}

// Hashes code points, not stored bytes, so strings that compare as equal hash alike even in
// different encodings. Strings that are equal only when case is ignored may hash differently.
int32_t CString::hashCode() const
{
    // Unsigned, so that the left shift drops high bits in a defined way. An empty string keeps the
    // hash 0.
    uint32_t hash = 0;
    SStringCursor cursor(*this);
    // For "ab", the first step gives 97. The second combines 97 >> 2 = 24, the character 98 and 97
    // << 3 = 776 into 882. The mask clears the top bit each time, so the final cast cannot turn
    // negative.
    while (cursor.advance())
        hash = ((hash >> 2) ^ static_cast<uint32_t>(cursor.current()) ^ (hash << 3)) & 0x7FFFFFFFu;
    return static_cast<int32_t>(hash);
}

// Strings are ordered by their text, whatever their classes or encodings.
int32_t CString::compareTo(IBase* other)
{
    if (auto* string = cast<IString>(other))
        return compare(String(string), 0, -1);
    // A non-string is ordered by type and the result is never 0. The order that type_info::before
    // gives is up to the implementation and may change between runs of the program.
    return typeid(*this).before(typeid(*other)) ? -1 : 1;
}

// Defines six methods: wide, Latin-1 and String text, each with a start given as a position or as
// an index. The index forms convert through positionOf and forward, so the checks stand only in
// the position forms. They must run before compareText, which starts its cursor at `from`
// unchecked. Errors carry the bare NAME, without the Wide or Latin1 suffix.
#define KORVO_COMPARE_FORMS(NAME, CASE)                                                                             \
    int32_t CString::NAME##Wide(const char16_t* text, SStringPosition from, int32_t count) const                    \
    {                                                                                                               \
        checkPosition(from, #NAME);                                                                                 \
        checkCount(count, #NAME);                                                                                   \
        return compareText(*this, from, SText::of(text), count, CASE, EEnd::whole);                                 \
    }                                                                                                               \
    int32_t CString::NAME##Wide(const char16_t* text, int32_t fromIndex, int32_t count) const                       \
    {                                                                                                               \
        return NAME##Wide(text, positionOf(fromIndex), count);                                                      \
    }                                                                                                               \
    int32_t CString::NAME##Latin1(const char* text, SStringPosition from, int32_t count) const                      \
    {                                                                                                               \
        checkPosition(from, #NAME);                                                                                 \
        checkCount(count, #NAME);                                                                                   \
        return compareText(*this, from, SText::of(text), count, CASE, EEnd::whole);                                 \
    }                                                                                                               \
    int32_t CString::NAME##Latin1(const char* text, int32_t fromIndex, int32_t count) const                         \
    {                                                                                                               \
        return NAME##Latin1(text, positionOf(fromIndex), count);                                                    \
    }                                                                                                               \
    int32_t CString::NAME(const String& text, SStringPosition from, int32_t count) const                            \
    {                                                                                                               \
        checkPosition(from, #NAME);                                                                                 \
        checkCount(count, #NAME);                                                                                   \
        return compareText(*this, from, SText::of(text), count, CASE, EEnd::whole);                                 \
    }                                                                                                               \
    int32_t CString::NAME(const String& text, int32_t fromIndex, int32_t count) const                               \
    {                                                                                                               \
        return NAME(text, positionOf(fromIndex), count);                                                            \
    }

// "abc" against "abd" gives -1, but 0 with a count of 2.
KORVO_COMPARE_FORMS(compare, ECase::exact)
KORVO_COMPARE_FORMS(compareIgnoreCase, ECase::ignore)

#define KORVO_EQUALS_FORMS(NAME, CASE)                                                                              \
    bool CString::NAME##Wide(const char16_t* text, SStringPosition from, int32_t count) const                       \
    {                                                                                                               \
        checkPosition(from, #NAME);                                                                                 \
        checkCount(count, #NAME);                                                                                   \
        return equalsText(*this, from, SText::of(text), count, CASE);                                               \
    }                                                                                                               \
    bool CString::NAME##Wide(const char16_t* text, int32_t fromIndex, int32_t count) const                          \
    {                                                                                                               \
        return NAME##Wide(text, positionOf(fromIndex), count);                                                      \
    }                                                                                                               \
    bool CString::NAME##Latin1(const char* text, SStringPosition from, int32_t count) const                         \
    {                                                                                                               \
        checkPosition(from, #NAME);                                                                                 \
        checkCount(count, #NAME);                                                                                   \
        return equalsText(*this, from, SText::of(text), count, CASE);                                               \
    }                                                                                                               \
    bool CString::NAME##Latin1(const char* text, int32_t fromIndex, int32_t count) const                            \
    {                                                                                                               \
        return NAME##Latin1(text, positionOf(fromIndex), count);                                                    \
    }                                                                                                               \
    bool CString::NAME(const String& text, SStringPosition from, int32_t count) const                               \
    {                                                                                                               \
        checkPosition(from, #NAME);                                                                                 \
        checkCount(count, #NAME);                                                                                   \
        return equalsText(*this, from, SText::of(text), count, CASE);                                               \
    }                                                                                                               \
    bool CString::NAME(const String& text, int32_t fromIndex, int32_t count) const                                  \
    {                                                                                                               \
        return NAME(text, positionOf(fromIndex), count);                                                            \
    }

KORVO_EQUALS_FORMS(equals, ECase::exact)
KORVO_EQUALS_FORMS(equalsIgnoreCase, ECase::ignore)

#define KORVO_REGION_FORMS(NAME, CASE)                                                                              \
    bool CString::NAME##Wide(const char16_t* text, SStringPosition at) const                                        \
    {                                                                                                               \
        checkPosition(at, #NAME);                                                                                   \
        return compareText(*this, at, SText::of(text), -1, CASE, EEnd::prefix) == 0;                                \
    }                                                                                                               \
    bool CString::NAME##Wide(const char16_t* text, int32_t atIndex) const                                           \
    {                                                                                                               \
        return NAME##Wide(text, positionOf(atIndex));                                                               \
    }                                                                                                               \
    bool CString::NAME##Latin1(const char* text, SStringPosition at) const                                          \
    {                                                                                                               \
        checkPosition(at, #NAME);                                                                                   \
        return compareText(*this, at, SText::of(text), -1, CASE, EEnd::prefix) == 0;                                \
    }                                                                                                               \
    bool CString::NAME##Latin1(const char* text, int32_t atIndex) const                                             \
    {                                                                                                               \
        return NAME##Latin1(text, positionOf(atIndex));                                                             \
    }                                                                                                               \
    bool CString::NAME(const String& text, SStringPosition at) const                                                \
    {                                                                                                               \
        checkPosition(at, #NAME);                                                                                   \
        return compareText(*this, at, SText::of(text), -1, CASE, EEnd::prefix) == 0;                                \
    }                                                                                                               \
    bool CString::NAME(const String& text, int32_t atIndex) const                                                   \
    {                                                                                                               \
        return NAME(text, positionOf(atIndex));                                                                     \
    }

KORVO_REGION_FORMS(regionMatches, ECase::exact)
KORVO_REGION_FORMS(regionMatchesIgnoreCase, ECase::ignore)

bool CString::endsWithWide(const char16_t* text) const
{
    // The endsWith methods differ only in how SText::of wraps their argument; endsWithText does
    // the rest for all of them. They take neither a position nor a count, so nothing has to be
    // checked first.
    return endsWithText(*this, SText::of(text), ECase::exact);
}

bool CString::endsWithLatin1(const char* text) const
{
    return endsWithText(*this, SText::of(text), ECase::exact);
}

bool CString::endsWith(const String& text) const
{
    return endsWithText(*this, SText::of(text), ECase::exact);
}

bool CString::endsWithIgnoreCaseWide(const char16_t* text) const
{
    // The text is measured before any case mapping. That works because the mapping turns one code
    // point into exactly one, so the matching tail of the string has the same number of
    // characters.
    return endsWithText(*this, SText::of(text), ECase::ignore);
}

bool CString::endsWithIgnoreCaseLatin1(const char* text) const
{
    return endsWithText(*this, SText::of(text), ECase::ignore);
}

bool CString::endsWithIgnoreCase(const String& text) const
{
    return endsWithText(*this, SText::of(text), ECase::ignore);
}

// Collation in the default locale is the order of the UTF-16 units.
int32_t CString::collateWide(const char16_t* text) const
{
    // Always covers both texts from start to end, unlike compare, which can take a start and a
    // count.
    return collateText(*this, SText::of(text), ECase::exact);
}

int32_t CString::collateLatin1(const char* text) const
{
    return collateText(*this, SText::of(text), ECase::exact);
}

int32_t CString::collate(const String& text) const
{
    // Both sides are turned into UTF-16 first, so the encoding of the argument does not affect the
    // order.
    return collateText(*this, SText::of(text), ECase::exact);
}

int32_t CString::collateIgnoreCaseWide(const char16_t* text) const
{
    // Orders by the lower-case forms, which moves letters relative to signs: "_" (95) comes before
    // "B", taken as "b" (98), while the exact order puts "B" (66) first.
    return collateText(*this, SText::of(text), ECase::ignore);
}

int32_t CString::collateIgnoreCaseLatin1(const char* text) const
{
    return collateText(*this, SText::of(text), ECase::ignore);
}

int32_t CString::collateIgnoreCase(const String& text) const
{
    // Gives 0 for strings that differ only in case, so a sort that needs one fixed order must
    // break such ties itself, for example with collate.
    return collateText(*this, SText::of(text), ECase::ignore);
}

}
