/*
 * Pins down the hash table that holds the texts of a language pack: its hash values, when it
 * grows, and what it does with doubled, empty and absent keys. Some tests fill a table through
 * insert, which keeps a key once. Others write a pack to a temporary file and load it, because
 * entries read from a file may repeat a key or have none, and the table must keep those as well.
 */
#include "lumivex/shell/language/LangPackStringTable.h"
#include "lumivex/shell/language/LangPackFile.h"

#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using lvx::CLangPackStringTable;

namespace {

std::u16string numberedKey(int number)
{
    const std::string text = "lvx.key" + std::to_string(number);
    return std::u16string(text.begin(), text.end());
}

// A key without an entry gives a marker text, so a failed lookup can be told from an entry whose
// text is empty.
std::string textOf(const CLangPackStringTable& table, std::u16string_view key)
{
    const CLangPackStringTable::SEntry* entry = table.find(key);
    return entry ? langtest::utf8(entry->text.view()) : "<missing>";
}

}

TEST(LangPackStringTable, hashesWithTheSignKeptInTheShift)
{
    // The short values fit h ^ ((h << 5) + (h >> 2) + c) for each UTF-16 unit c, starting at 0.
    // For "ab" the first step gives 97, then 3104 + 24 + 98 = 3226, and 3226 ^ 97 = 3323.
    const struct {
        const char16_t* key;
        uint32_t hash;
    } cases[] = {
        {u"", 0},
        {u"a", 97},
        {u"ab", 3323},
        // The hash turns negative on the way; a shift without the sign gives 3572805422.
        {u"lvx.Error.Title", 1941810990u},
        {u"lvx.CLanguageManager.LangChangeNextStart", 2749232292u},
        {u"\u00e4\u20ac", 15745},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLangPackStringTable::hashKey(c.key), c.hash) << langtest::utf8(c.key);
}

TEST(LangPackStringTable, growsFrom1000To2000BucketsAtThe801stEntry)
{
    CLangPackStringTable table;
    EXPECT_EQ(table.getBucketCount(), 1000u);
    for (int i = 0; i < 800; ++i)
        table.insert(numberedKey(i)).text.assign(u"text");
    EXPECT_EQ(table.getCount(), 800u);
    EXPECT_EQ(table.getBucketCount(), 1000u);
    // The table stays at 1000 buckets up to 800 entries, four fifths of them; one more entry
    // doubles it.
    table.insert(numberedKey(800));
    EXPECT_EQ(table.getCount(), 801u);
    EXPECT_EQ(table.getBucketCount(), 2000u);
    // Growing moves the entries to other buckets, so the keys inserted before it are looked up
    // again.
    for (int i = 0; i < 801; ++i)
        EXPECT_NE(table.find(numberedKey(i)), nullptr) << i;
    // 1601 entries make 4000 buckets.
    for (int i = 801; i < 1601; ++i)
        table.insert(numberedKey(i));
    EXPECT_EQ(table.getBucketCount(), 4000u);
}

TEST(LangPackStringTable, insertsAKeyOnceAndFindsItCaseSensitively)
{
    CLangPackStringTable table;
    CLangPackStringTable::SEntry& entry = table.insert(u"lvx.Error.Title");
    EXPECT_TRUE(entry.text.isAbsent());
    EXPECT_EQ(entry.value, 0);
    entry.text.assign(u"Fehler");
    // A second insert of the same key returns the existing entry and leaves its text alone, as the
    // last check of this test shows.
    EXPECT_EQ(&table.insert(u"lvx.Error.Title"), &entry);
    EXPECT_EQ(table.getCount(), 1u);
    EXPECT_EQ(table.find(u"LVX.Error.Title"), nullptr);
    EXPECT_EQ(table.find(u"lvx.Error.Titl"), nullptr);
    EXPECT_EQ(textOf(table, u"lvx.Error.Title"), "Fehler");
}

TEST(LangPackStringTable, clearsItsEntriesAndKeepsItsBuckets)
{
    CLangPackStringTable table;
    for (int i = 0; i < 900; ++i)
        table.insert(numberedKey(i));
    // The 900 entries had already grown the table to 2000 buckets.
    table.clear();
    EXPECT_EQ(table.getCount(), 0u);
    EXPECT_EQ(table.getBucketCount(), 2000u);
    EXPECT_EQ(table.find(numberedKey(1)), nullptr);
}

TEST(LangPackStringTable, readsEntriesAndFindsTheLaterOfTwoEqualKeysAlsoAfterGrowing)
{
    // Both entries of the doubled key are in the table before it grows.
    std::vector<langpack::SPackText> texts = {
        {u"lvx.Twice", u"first"}, {u"lvx.Twice", u"second"}, {u"", u"empty key"}};
    for (int i = 0; i < 900; ++i)
        texts.push_back({numberedKey(i), u"text"});

    testsupport::TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "pack";
    testsupport::writeText(path, langpack::writeLangPack(langtest::packSource(u"de", texts)));
    lvx::CLangPackFile pack;
    pack.load(korvo::win32::wideTextOf(testsupport::fromUtf8(path.string())));
    const CLangPackStringTable& table = pack.getStringTable();

    // The count is 2 + 1 + 900: unlike insert, reading a file keeps both entries of the doubled
    // key.
    EXPECT_EQ(table.getCount(), 903u);
    EXPECT_EQ(table.getBucketCount(), 2000u);
    // Moving entries while growing could turn round the order of equal keys, and then the first
    // text would be found.
    EXPECT_EQ(textOf(table, u"lvx.Twice"), "second");
    EXPECT_EQ(textOf(table, u""), "empty key");
    EXPECT_EQ(textOf(table, numberedKey(899)), "text");
}

// An absent key is not an empty key: the entry counts, but a lookup of the empty key must not
// reach it. The data is built by hand as one entry whose first string, the key, is missing.
TEST(LangPackStringTable, findsNoEntryOfAnAbsentKey)
{
    std::string data;
    langpack::appendUInt32(data, 1);
    langpack::appendUInt32(data, 7);
    for (const std::optional<std::u16string>& text :
         {std::optional<std::u16string>(), std::optional<std::u16string>(u"text"),
          std::optional<std::u16string>(u"3"), std::optional<std::u16string>(u"4")})
        langpack::appendString(data, text);

    testsupport::TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "pack";
    testsupport::writeText(path,
                           langpack::chunkFile(langtest::langChunk(u"de") + langtest::apidChunk()
                                               + langpack::chunk("STMP", langpack::chunk("data", data))));
    lvx::CLangPackFile pack;
    pack.load(korvo::win32::wideTextOf(testsupport::fromUtf8(path.string())));
    EXPECT_EQ(pack.getStringTable().getCount(), 1u);
    EXPECT_EQ(pack.getStringTable().find(u""), nullptr);
}
