/*
 * Checks which language packs a folder scan picks for a wanted tag and in what order it returns
 * them. The fixture fills a temporary folder with files of which only the names matter, and its
 * search helper scans that folder, checks the full path of each match and hands back the names.
 * The last test needs no folder: it builds the ordered list entry by entry, so that the place of
 * equal entries can be seen.
 */
#include "lumivex/shell/language/LangPackSearch.h"

#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class LangPackSearch : public testing::Test {
protected:
    void addFile(const std::string& name) { testsupport::writeText(folder.path() / name, "not read"); }

    // The names found for the tag, best first.
    std::vector<std::string> search(const char16_t* tag, const char16_t* extension = u".quilLang",
                                    const std::string& suffix = "")
    {
        std::vector<std::string> names;
        // The suffix is added to the path as it stands, which lets a test pass the folder with a
        // trailing separator.
        const std::u16string path = korvo::win32::wideTextOf(testsupport::fromUtf8(folder.path().string() + suffix));
        for (const lvx::SLangPackMatch& match :
             lvx::scanLangPackFolder(extension, langid::CLanguageID(tag), path, u"Lumivex-")) {
            names.push_back(langtest::utf8(match.fileName));
            // The expected path has one separator between folder and name, so a doubled one would
            // fail here.
            EXPECT_EQ(langtest::utf8(match.fullPath), (folder.path() / langtest::utf8(match.fileName)).string());
        }
        return names;
    }

    testsupport::TemporaryFolder folder;
};

}

// For de-ch, the packs de-ch and de-ch-zh agree in 2 parts, de and de-at in 1; within each pair
// the tag with fewer parts comes first. The tags dech and en-us agree in 0 parts and are dropped.
TEST_F(LangPackSearch, ordersByAgreeingPartsThenFewerPartsAndDropsOtherLanguages)
{
    for (const char* name : {"Lumivex-de-at.quilLang", "Lumivex-de.quilLang", "Lumivex-de-ch.quilLang",
                             "Lumivex-dech.quilLang", "Lumivex-en-us.quilLang", "Lumivex-de-ch-zh.quilLang"})
        addFile(name);
    EXPECT_EQ(search(u"de-ch"),
              (std::vector<std::string>{"Lumivex-de-ch.quilLang", "Lumivex-de-ch-zh.quilLang", "Lumivex-de.quilLang",
                                        "Lumivex-de-at.quilLang"}));
    EXPECT_EQ(search(u"de"),
              (std::vector<std::string>{"Lumivex-de.quilLang", "Lumivex-de-at.quilLang", "Lumivex-de-ch.quilLang",
                                        "Lumivex-de-ch-zh.quilLang"}));
    EXPECT_EQ(search(u"fr"), std::vector<std::string>{});
}

// Plain character order would put en-US before en-gb; ignoring case, gb comes before US.
TEST_F(LangPackSearch, sortsEqualMatchesByNameIgnoringCase)
{
    for (const char* name : {"Lumivex-en-US.quilLang", "Lumivex-en-gb.quilLang", "Lumivex-en-AU.quilLang"})
        addFile(name);
    // Parts are compared case-sensitively, so none agrees beyond "en".
    EXPECT_EQ(
        search(u"en-us"),
        (std::vector<std::string>{"Lumivex-en-AU.quilLang", "Lumivex-en-gb.quilLang", "Lumivex-en-US.quilLang"}));
}

TEST_F(LangPackSearch, matchesTheExtensionIgnoringCaseAndSkipsFolders)
{
    addFile("Lumivex-de.QUILLANG");
    addFile("Lumivex-de.chm");
    // The tag in this name is empty, and its single empty part does not agree with de.
    addFile("Lumivex-.quilLang");
    std::filesystem::create_directory(folder.path() / "Lumivex-de-ch.quilLang");
    EXPECT_EQ(search(u"de"), std::vector<std::string>{"Lumivex-de.QUILLANG"});
    EXPECT_EQ(search(u"de-ch", u".chm"), std::vector<std::string>{"Lumivex-de.chm"});
}

TEST_F(LangPackSearch, takesTheFolderWithOrWithoutATrailingSeparator)
{
    addFile("Lumivex-de.quilLang");
    EXPECT_EQ(search(u"de", u".quilLang", "/"), std::vector<std::string>{"Lumivex-de.quilLang"});
}

TEST_F(LangPackSearch, findsNothingInAMissingFolder)
{
    EXPECT_TRUE(lvx::scanLangPackFolder(u".quilLang", langid::CLanguageID(u"de"), u"/nonexistent/lang", u"Lumivex-")
                    .empty());
}

// The names b and B are equal when case is ignored, so these two keep their order of insertion.
TEST(LangPackListEntry, goesAfterTheEntriesEqualToIt)
{
    std::vector<lvx::SLangPackMatch> list;
    const auto entry = [](const char16_t* name, const char16_t* tag, int32_t parts) {
        lvx::SLangPackMatch match;
        match.fileName = name;
        match.fullPath = name;
        match.language = langid::CLanguageID(tag);
        match.matchingParts = parts;
        return match;
    };
    lvx::addLangPackListEntry(list, entry(u"b", u"de", 1));
    lvx::addLangPackListEntry(list, entry(u"B", u"de", 1));
    lvx::addLangPackListEntry(list, entry(u"a", u"de-at", 1));
    lvx::addLangPackListEntry(list, entry(u"c", u"de-ch", 2));
    // Added last but placed second: behind c with its 2 agreeing parts, before b by name, and
    // before the other a because de has fewer parts than de-at.
    lvx::addLangPackListEntry(list, entry(u"a", u"de", 1));
    std::vector<std::string> order;
    for (const lvx::SLangPackMatch& match : list)
        order.push_back(langtest::utf8(match.fileName) + "/" + langtest::utf8(match.language.getText()));
    EXPECT_EQ(order, (std::vector<std::string>{"c/de-ch", "a/de", "b/de", "B/de", "a/de-at"}));
}
