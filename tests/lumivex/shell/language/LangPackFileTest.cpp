/*
 * Checks the reader of language pack files by building packs in memory, writing them to a
 * temporary folder and loading them from there. A pack is a magic and a payload length followed by
 * chunks: the language, the application, a comment and the text tables. The tests cover which
 * chunk counts when several compete, how absent and empty strings differ, and how broken lengths
 * and counts are refused with CStreamError. The fixture holds one pack object, so repeated loads
 * in a test also show what a load resets and what it keeps.
 */
#include "lumivex/shell/language/LangPackFile.h"

#include "chunkfile/StreamError.h"

#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

using langpack::chunk;
using langpack::chunkFile;
using langtest::apidChunk;
using langtest::langChunk;
using langtest::stringBytes;

namespace {

std::u16string widePath(const std::filesystem::path& path)
{
    return korvo::win32::wideTextOf(testsupport::fromUtf8(path.string()));
}

// Keeps an absent string (nullopt) apart from an empty one (""), a difference the file format
// makes and several tests depend on.
std::optional<std::string> textOf(const langid::CText& text)
{
    if (text.isAbsent())
        return std::nullopt;
    return langtest::utf8(text.view());
}

// The bracketed words stand for a missing entry and for an entry without text, so that a failed
// comparison tells which of the two happened.
std::string textOfEntry(const lvx::CLangPackStringTable& table, std::u16string_view key)
{
    const lvx::CLangPackStringTable::SEntry* entry = table.find(key);
    if (!entry)
        return "<missing>";
    return textOf(entry->text).value_or("<absent>");
}

// Texts are nested two levels deep: an STMP chunk holds a "data" chunk, and that holds the table.
// The language passed to packSource is empty, because tests put the lang chunk in themselves.
std::string stmpChunk(const std::vector<langpack::SPackText>& texts)
{
    return chunk("STMP", chunk("data", langpack::dataPayload(langtest::packSource(u"", texts))));
}

class LangPackFile : public testing::Test {
protected:
    // Writes the bytes as a pack file and loads it (or only its header).
    void load(const std::string& bytes) { pack.load(write(bytes)); }
    void loadHeader(const std::string& bytes) { pack.loadHeader(write(bytes)); }

    // The name is the same each time, so a later load in a test reads the new bytes from the same
    // path.
    std::u16string write(const std::string& bytes)
    {
        const std::filesystem::path path = folder.path() / "Lumivex-test.quilLang";
        testsupport::writeText(path, bytes);
        return widePath(path);
    }

    testsupport::TemporaryFolder folder;
    lvx::CLangPackFile pack;
};

}

TEST_F(LangPackFile, refusesShortFilesBadMagicsAndMissingFiles)
{
    const std::string minimal = chunkFile(langChunk(u"de") + apidChunk());
    // Fifteen bytes are one short of the magic and the payload length together. The other magics
    // differ in one letter, in case, or by an embedded zero, which needs the explicit length of 8
    // to get into the string.
    const std::string refused[] = {
        "",
        "URESFILE",
        minimal.substr(0, 15),
        chunkFile(langChunk(u"de") + apidChunk(), "URESFILX"),
        chunkFile(langChunk(u"de") + apidChunk(), "uresfile"),
        chunkFile(langChunk(u"de") + apidChunk(), std::string("URES\0ILE", 8)),
    };
    for (const std::string& bytes : refused) {
        EXPECT_THROW(load(bytes), chf::CStreamError) << bytes.size() << " bytes";
        EXPECT_THROW(loadHeader(bytes), chf::CStreamError) << bytes.size() << " bytes";
    }
    EXPECT_THROW(pack.load(widePath(folder.path() / "missing.quilLang")), chf::CStreamError);
}

TEST_F(LangPackFile, readsTheSmallestUsablePackOf82Bytes)
{
    // The tag de as count 3 with d, e, 0 and two absent names; "Lumivex" as
    // count 8 and an absent second identifier.
    const std::string bytes = chunkFile(langChunk(u"de") + apidChunk());
    ASSERT_EQ(bytes.size(), 82u);
    // The payload length is 0x42 = 66: 12 bytes of header for each of the two chunks, 18 for the
    // language strings and 24 for the application strings. With the 16 bytes before the payload
    // that makes 82.
    EXPECT_EQ(bytes.substr(8, 8), std::string("\x42\0\0\0\0\0\0\0", 8));

    load(bytes);
    EXPECT_EQ(pack.getLanguage().getText(), u"de");
    EXPECT_EQ(textOf(pack.getTagText()), "de");
    EXPECT_EQ(textOf(pack.getNativeName()), std::nullopt);
    EXPECT_EQ(textOf(pack.getSecondNativeName()), std::nullopt);
    EXPECT_EQ(textOf(pack.getApplicationId()), "Lumivex");
    EXPECT_EQ(textOf(pack.getSecondApplicationId()), std::nullopt);
    EXPECT_EQ(textOf(pack.getComment()), std::nullopt);
    EXPECT_EQ(pack.getStringTable().getCount(), 0u);
}

TEST_F(LangPackFile, findsTheLanguageOnlyBeforeOtherChunksThanRsid)
{
    const std::string rsid = chunk("RSID", "\x01\x02\x03");
    const std::string comment = chunk("cmnt", stringBytes(u"Deutsch"));
    // The search for the language skips leading RSID chunks and gives up at the first other chunk,
    // while the application is found in every layout.
    const struct {
        const char* layout;
        std::string payload;
        const char16_t* language;
    } cases[] = {
        {"lang, apid", langChunk(u"de") + apidChunk(), u"de"},
        {"apid, lang", apidChunk() + langChunk(u"de"), u""},
        {"cmnt, lang, apid", comment + langChunk(u"de") + apidChunk(), u""},
        {"RSID, RSID, lang, apid", rsid + rsid + langChunk(u"de-ch") + apidChunk(), u"de-ch"},
        {"RSID, apid, lang", rsid + apidChunk() + langChunk(u"de"), u""},
    };
    for (const auto& c : cases) {
        // The same pack is loaded again for each case, so an empty language after a case that
        // found one also proves that a load clears the old language and tag.
        load(chunkFile(c.payload));
        EXPECT_EQ(pack.getLanguage().getText(), c.language) << c.layout;
        EXPECT_EQ(textOf(pack.getApplicationId()), "Lumivex") << c.layout;
        if (pack.getLanguage().getText().empty()) {
            EXPECT_EQ(textOf(pack.getTagText()), std::nullopt) << c.layout;
        }
    }
}

TEST_F(LangPackFile, findsApplicationAndCommentWhereverTheyStandAndTakesTheFirst)
{
    const std::string comment = chunk("cmnt", stringBytes(u"first"));
    const std::string secondComment = chunk("cmnt", stringBytes(u"second"));
    const std::string apid = chunk("apid", stringBytes(u"Lumivex") + stringBytes(u"3"));
    // The unknown chunk and the text table in front must be passed over. The second comment and
    // the second application chunk must not replace the first ones, unlike text tables, where the
    // last one counts.
    load(chunkFile(langChunk(u"de") + chunk("xtra", "") + stmpChunk({}) + comment + apid + secondComment
                   + apidChunk(u"Other")));
    EXPECT_EQ(textOf(pack.getComment()), "first");
    EXPECT_EQ(textOf(pack.getApplicationId()), "Lumivex");
    EXPECT_EQ(textOf(pack.getSecondApplicationId()), "3");
}

TEST_F(LangPackFile, tellsEmptyTextsFromAbsentOnesAndDropsTheLastUnit)
{
    // Three units are counted and none is a terminator. The reader drops the last unit without
    // looking at it, so "abc" comes back as "ab".
    std::string unterminated;
    langpack::appendUInt32(unterminated, 3);
    unterminated += std::string("a\0b\0c\0", 6);
    // Four units: a, 0, b, 0. Only the last is dropped, so the text keeps its inner zero and is
    // three units long; a reader that stopped at the first zero would return just "a".
    std::string zeroInside;
    langpack::appendUInt32(zeroInside, 4);
    zeroInside += std::string("a\0\0\0b\0\0\0", 8);
    const std::string lang = stringBytes(u"de") + stringBytes(u"") + stringBytes(std::nullopt);
    load(chunkFile(chunk("lang", lang) + apidChunk() + chunk("cmnt", unterminated) + chunk("RSID", zeroInside)));
    EXPECT_EQ(textOf(pack.getNativeName()), "");
    EXPECT_EQ(textOf(pack.getSecondNativeName()), std::nullopt);
    // Stored without a terminator, the string loses its last character.
    EXPECT_EQ(textOf(pack.getComment()), "ab");

    load(chunkFile(chunk("lang", zeroInside + stringBytes(std::nullopt) + stringBytes(std::nullopt)) + apidChunk()));
    EXPECT_EQ(pack.getTagText().view(), std::u16string_view(u"a\0b", 3));
}

TEST_F(LangPackFile, readsTheTextsOfTheLastStmpChunkWithData)
{
    const std::string first = stmpChunk({{u"lvx.One", u"first one"}, {u"lvx.Two", u"first two"}});
    const std::string second = stmpChunk({{u"lvx.Two", u"second two"}, {u"lvx.Three", u"second three"}});
    const std::string withoutData = chunk("STMP", chunk("none", "1234"));
    // The second table replaces the first instead of being merged with it, which is why lvx.One is
    // gone and the count is 2. The trailing STMP chunk has no "data" chunk and is passed over.
    load(chunkFile(langChunk(u"de") + apidChunk() + first + second + withoutData));
    const lvx::CLangPackStringTable& table = pack.getStringTable();
    EXPECT_EQ(table.getCount(), 2u);
    EXPECT_EQ(textOfEntry(table, u"lvx.One"), "<missing>");
    EXPECT_EQ(textOfEntry(table, u"lvx.Two"), "second two");
    EXPECT_EQ(textOfEntry(table, u"lvx.Three"), "second three");
}

TEST_F(LangPackFile, keepsTheTableWhenNoStmpChunkHasData)
{
    // The entry is put in by hand before loading. Unlike the language, the table is not cleared by
    // a load that brings no new texts.
    pack.getStringTable().insert(u"lvx.Kept").text.assign(u"kept");
    load(chunkFile(langChunk(u"de") + apidChunk() + chunk("STMP", chunk("atad", "")) + chunk("STMP", "")));
    EXPECT_EQ(textOfEntry(pack.getStringTable(), u"lvx.Kept"), "kept");
}

TEST_F(LangPackFile, takesTheFirstDataChunkOfAnStmpChunk)
{
    const std::string data1 = chunk("data", langpack::dataPayload(langtest::packSource(u"", {{u"k", u"one"}})));
    const std::string data2 = chunk("data", langpack::dataPayload(langtest::packSource(u"", {{u"k", u"two"}})));
    // Within one STMP chunk the first "data" chunk counts, even behind another chunk, whereas
    // among several STMP chunks it is the last.
    load(chunkFile(langChunk(u"de") + apidChunk() + chunk("STMP", chunk("RSID", "") + data1 + data2)));
    EXPECT_EQ(textOfEntry(pack.getStringTable(), u"k"), "one");
}

TEST_F(LangPackFile, readsOnlyTheHeaderWhenAskedTo)
{
    loadHeader(chunkFile(langChunk(u"de") + apidChunk() + stmpChunk({{u"lvx.One", u"one"}})));
    EXPECT_EQ(pack.getLanguage().getText(), u"de");
    EXPECT_EQ(pack.getStringTable().getCount(), 0u);
}

TEST_F(LangPackFile, readsACompiledPackBackKeyByKey)
{
    // Covers an empty text, line breaks, a placeholder and a character outside the basic plane,
    // which takes two UTF-16 units and so shows whether lengths are counted in units.
    langpack::SPackSource source = langtest::packSource(u"de-ch",
                                                        {{u"lvx.Error.Title", u"Fehler"},
                                                         {u"lvx.Error.Text", u"Fehler:\n\n%TEXT%"},
                                                         {u"lvx.Empty", u""},
                                                         {u"lvx.Umlaut", u"\u00c4nderung \U0001F600"}});
    source.nativeName = u"Deutsch";
    source.secondNativeName = u"Schweiz";
    source.comment = u"Gr\u00fcezi";
    load(langpack::writeLangPack(source));
    EXPECT_EQ(pack.getLanguage().getText(), u"de-ch");
    EXPECT_EQ(pack.getNativeName().view(), u"Deutsch");
    EXPECT_EQ(pack.getSecondNativeName().view(), u"Schweiz");
    EXPECT_EQ(pack.getComment().view(), u"Gr\u00fcezi");
    // With equal counts, finding each source key also proves that the table holds no extra
    // entries.
    ASSERT_EQ(pack.getStringTable().getCount(), source.texts.size());
    for (const langpack::SPackText& text : source.texts) {
        const lvx::CLangPackStringTable::SEntry* entry = pack.getStringTable().find(text.key);
        ASSERT_NE(entry, nullptr) << langtest::utf8(text.key);
        EXPECT_EQ(entry->text.view(), text.text) << langtest::utf8(text.key);
        EXPECT_TRUE(entry->thirdText.isAbsent());
        EXPECT_EQ(entry->value, 0);
    }
    // Keys are compared with case, so a different spelling of a stored key finds nothing.
    EXPECT_EQ(pack.getStringTable().find(u"LVX.Error.Title"), nullptr);
}

TEST_F(LangPackFile, refusesReadsPastTheEndOfAChunkOrOfTheFile)
{
    const std::string header = langChunk(u"de") + apidChunk();
    // Counts two entries but holds one of 44 bytes. Two entries of the smallest size, 20 bytes,
    // would fit into that, so the count alone passes and the refusal has to come from reading the
    // second entry.
    std::string cutEntry;
    langpack::appendUInt32(cutEntry, 2);
    langpack::appendTableEntry(cutEntry, u"lvx.One", u"one");
    std::string chunkPastFile = chunk("cmnt", stringBytes(u"comment"));
    // Byte 4 is the first of the length field, right after the four-letter id. The chunk really
    // holds 20 bytes and now claims at least 127.
    chunkPastFile[4] = '\x7F';
    const struct {
        const char* fault;
        std::string bytes;
    } cases[] = {
        {"a data chunk with fewer entries than it counts",
         chunkFile(header + chunk("STMP", chunk("data", cutEntry)))},
        {"a lang chunk cut inside its second string",
         chunkFile(chunk("lang", stringBytes(u"de") + "\x05") + apidChunk())},
        {"a chunk running past the file", chunkFile(header + chunkPastFile)},
        {"a payload length past the file", chunkFile(header).substr(0, 40)},
    };
    for (const auto& c : cases)
        EXPECT_THROW(load(c.bytes), chf::CStreamError) << c.fault;
}

// Guards against string counts that size an allocation unchecked: a count of
// more units than the chunk holds after it is refused.
TEST_F(LangPackFile, refusesStringCountsLargerThanTheChunkHolds)
{
    // Six units need 12 bytes and so are the smallest count that doesn't fit the ten that follow.
    // The large counts guard the arithmetic: 0x80000001 units times 2 bytes is 2 in 32 bits, which
    // would look like a single unit.
    for (const uint32_t count : {6u, 0x7FFFFFFFu, 0x80000001u, 0xFFFFFFFFu}) {
        // Ten bytes follow the count: one unit and two absent strings.
        std::string strings;
        langpack::appendUInt32(strings, count);
        strings += std::string("d\0", 2) + stringBytes(std::nullopt) + stringBytes(std::nullopt);
        EXPECT_THROW(loadHeader(chunkFile(chunk("lang", strings) + apidChunk())), chf::CStreamError) << count;
        EXPECT_EQ(pack.getTagText().getLength(), 0) << count;

        std::string entry;
        // Repeats the attempt inside a table entry. The entry count of 1 is correct, so only the
        // string count can cause the refusal.
        langpack::appendUInt32(entry, 1);
        langpack::appendUInt32(entry, 0);
        langpack::appendString(entry, std::u16string(u"lvx.Key"));
        entry += strings;
        EXPECT_THROW(load(chunkFile(langChunk(u"de") + apidChunk() + chunk("STMP", chunk("data", entry)))),
                     chf::CStreamError)
            << count;
    }
}

// Guards against an entry count that runs the table's read loop unchecked:
// a count of more entries than the "data" chunk holds is refused before any
// entry is read.
TEST_F(LangPackFile, refusesEntryCountsLargerThanTheChunkHolds)
{
    // Three is the smallest count this check can refuse, since 3 * 20 = 60 is more than the 44
    // bytes present.
    for (const uint32_t count : {3u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        std::string data;
        langpack::appendUInt32(data, count);
        // One entry of 44 bytes follows; three entries take at least 60.
        langpack::appendTableEntry(data, u"lvx.One", u"one");
        EXPECT_THROW(load(chunkFile(langChunk(u"de") + apidChunk() + chunk("STMP", chunk("data", data)))),
                     chf::CStreamError)
            << count;
        // The table must still be empty, although the one entry that is present could have been
        // read.
        EXPECT_EQ(pack.getStringTable().getCount(), 0u) << count;
    }
}
