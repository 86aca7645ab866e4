/*
 * Compares packs built in memory by writeLangPack with bytes worked out by hand. An SPackSource
 * goes in and a string holding raw binary comes back, NULs included. One test pins the whole
 * layout, one the size of a pack with neither comment nor texts, and one the tag check in chunk.
 */
#include "tools/langpack/LangPackWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Appends value by value, because a string built from a plain literal would end at its first NUL.
// 0xE4 keeps its bit pattern through the cast.
std::string bytes(std::initializer_list<int> values)
{
    std::string result;
    for (const int value : values)
        result += static_cast<char>(value);
    return result;
}

}

TEST(LangPackWriter, laysOutAPackByteForByte)
{
    langpack::SPackSource source;
    source.language = u"de";
    // Set but empty, which still yields a cmnt chunk; the next test leaves the field unset and
    // gets none.
    source.comment = u"";
    source.texts = {{u"k", u"\u00e4"}};
    // Lengths are 8 bytes, low byte first, and leave out the 12 bytes of tag and length. So 140 is
    // 30 for lang, 36 for apid, 18 for cmnt and 56 for STMP.
    const std::string expected = bytes({
        'U',
        'R',
        'E',
        'S',
        'F',
        'I',
        'L',
        'E',
        140,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // lang: "de" as count 3 with units and terminator, two absent names
        'l',
        'a',
        'n',
        'g',
        18,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        3,
        0,
        0,
        0,
        'd',
        0,
        'e',
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // apid: "Lumivex", an absent second identifier
        'a',
        'p',
        'i',
        'd',
        24,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        8,
        0,
        0,
        0,
        'L',
        0,
        'u',
        0,
        'm',
        0,
        'i',
        0,
        'v',
        0,
        'e',
        0,
        'x',
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // cmnt: the empty text is count 1
        'c',
        'm',
        'n',
        't',
        6,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        1,
        0,
        0,
        0,
        0,
        0,
        // STMP around data: one entry of value 0, key "k", text "ä", two absent strings
        'S',
        'T',
        'M',
        'P',
        44,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        'd',
        'a',
        't',
        'a',
        32,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        1,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        2,
        0,
        0,
        0,
        'k',
        0,
        0,
        0,
        2,
        0,
        0,
        0,
        0xE4,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
    });
    EXPECT_EQ(langpack::writeLangPack(source), expected);
}

TEST(LangPackWriter, leavesTheCommentChunkOutWithoutAComment)
{
    langpack::SPackSource source;
    source.language = u"de";
    const std::string pack = langpack::writeLangPack(source);
    // 82 is the 16-byte head plus lang (30) and apid (36). STMP adds 12, and data adds 12 plus a
    // 4-byte entry count.
    EXPECT_EQ(pack.size(), 82u + 12u + 16u);
    EXPECT_EQ(pack.find("cmnt"), std::string::npos);
}

TEST(LangPackWriter, refusesTagsOfOtherLengths)
{
    EXPECT_THROW(langpack::chunk("dat", ""), std::invalid_argument);
    EXPECT_THROW(langpack::chunk("datas", ""), std::invalid_argument);
}
