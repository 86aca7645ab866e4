// The searches behind the string operations, written once for every form:
// find, count, token, trim and replace operations call these.
#pragma once

#include "StringText.h"
#include "korvo/CharTables.h"
#include "korvo/IString.h"

#include <vector>

namespace korvo {

enum class ECase { exact, ignore };

// Equal code points, or (ignoring case) equal lower-case mappings.
inline bool charsMatch(int32_t a, int32_t b, ECase letterCase)
{
    return a == b || (letterCase == ECase::ignore && toLowerCaseChar(a) == toLowerCaseChar(b));
}

// The first character at or after `from` that matches `codePoint`; END when
// none (and from END).
SStringPosition findCodePoint(const IString& string, int32_t codePoint, SStringPosition from, ECase letterCase);

// The first occurrence of `needle` that starts at or after `from`; an empty
// needle is found at `from` itself.
SStringPosition findText(const IString& string, SText needle, SStringPosition from, ECase letterCase);

// The first character at or after `from` that matches a member of the set;
// `which` (when given) receives the member's index, -1 when none.
template <class T>
SStringPosition findAnyCharOf(const IString& string, const TCharSet<T>& set, SStringPosition from, ECase letterCase,
                              int32_t* which);

// The earliest occurrence at or after `from` of any text of the list (on a
// tie the earlier text); `which` receives the text's index, -1 when none.
template <class T>
SStringPosition findAnyTextOf(const IString& string, const TTextList<T>& list, SStringPosition from,
                              ECase letterCase, int32_t* which);

// The last occurrence of `needle` that starts at or before `from` (END: the
// whole string); an empty needle from END is found at the end.
SStringPosition findLastText(const IString& string, SText needle, SStringPosition from, ECase letterCase);

// The members of a set, decoded and lower-cased once, for testing many
// characters.
class SCharSetMembers {
public:
    template <class T>
    explicit SCharSetMembers(const TCharSet<T>& set)
    {
        SStringCursor cursor(set);
        while (cursor.advance()) {
            const int32_t c = cursor.current();
            m_members.push_back({c, toLowerCaseChar(c), cursor.position().m_nByteOffset / int32_t{sizeof(T)}});
        }
    }

    // The set index of the first member that matches (as charsMatch), -1
    // when none.
    int32_t indexOf(int32_t codePoint, ECase letterCase) const
    {
        const bool ignoreCase = letterCase == ECase::ignore;
        const int32_t lowerCase = ignoreCase ? toLowerCaseChar(codePoint) : codePoint;
        for (const SMember& member : m_members) {
            if (codePoint == member.codePoint || (ignoreCase && lowerCase == member.lowerCase))
                return member.index;
        }
        return -1;
    }

private:
    struct SMember {
        int32_t codePoint;
        int32_t lowerCase;
        int32_t index;
    };
    std::vector<SMember> m_members;
};

// The number of characters of a text of the list.
template <class T>
int32_t textLengthAt(const TTextList<T>& list, int32_t index)
{
    return SText::of(list.at(index)).countedLength();
}

// Refuse an empty text (or list member) where a search must move on after a
// hit: CInvalidArgError naming the method.
void requireNonEmpty(SText& text, const char* method);
template <class T>
void requireNonEmpty(const TTextList<T>& list, const char* method)
{
    for (int32_t index = 0; index < list.count(); ++index) {
        SText text = SText::of(list.at(index));
        requireNonEmpty(text, method);
    }
}

}
