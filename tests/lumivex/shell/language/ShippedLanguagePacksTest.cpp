// The packs the build makes of lumivex/lang/*.txt, read from lang/ beside
// the test program as the program reads its own.
#include "lumivex/shell/language/LangPackFile.h"
#include "lumivex/shell/language/LangPackSearch.h"

#include "LanguageTestSupport.h"

#include "tools/langpack/LangPackSource.h"
#include "winapi/kernel32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

std::filesystem::path shippedLanguageFolder()
{
    char16_t path[4096];
    // A null module means the running program. The result counts the units without the terminator;
    // on failure it is 0, the view is empty and the folder becomes the relative path "lang".
    const DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    return std::filesystem::path(langtest::utf8(std::u16string_view(path, length))).parent_path() / "lang";
}

std::filesystem::path sourceFolder()
{
    return std::filesystem::path(LUMIVEX_LANG_SOURCE_FOLDER);
}

langpack::SPackSource parseSource(const std::string& tag)
{
    // Binary mode hands the parser the bytes as they are stored. A file that cannot be opened
    // gives an empty text, which goes to the parser all the same.
    std::ifstream in(sourceFolder() / (tag + ".txt"), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    langpack::SPackSource source;
    std::vector<std::string> errors;
    // EXPECT_ and not ASSERT_, since a fatal assertion returns without a value and this function
    // has to return one. After a failure the caller goes on with whatever the parser had filled
    // in.
    EXPECT_TRUE(langpack::parseLangPackSource(text, source, errors))
        << tag << ": " << (errors.empty() ? "" : errors[0]);
    return source;
}

void loadShipped(lvx::CLangPackFile& pack, const std::string& tag)
{
    const std::filesystem::path path = shippedLanguageFolder() / ("Lumivex-" + tag + ".quilLang");
    pack.load(korvo::win32::wideTextOf(testsupport::fromUtf8(path.string())));
}

// The texts "%" + capitals + "%" of a text.
std::set<std::u16string> placeholdersOf(const std::u16string& text)
{
    std::set<std::u16string> found;
    // A placeholder needs at least one capital between its signs, so "%%" is none. In "100%
    // %NAME%" the sign at 3 is followed by a blank and is dropped, then the one at 5 pairs with
    // the one at 10.
    for (size_t start = text.find(u'%'); start != std::u16string::npos;) {
        size_t end = start + 1;
        while (end < text.size() && text[end] >= u'A' && text[end] <= u'Z')
            ++end;
        if (end < text.size() && text[end] == u'%' && end > start + 1) {
            found.insert(text.substr(start, end - start + 1));
            // Goes on behind the closing sign, so that it cannot open another placeholder: "%A%B%"
            // holds only "%A%".
            start = text.find(u'%', end + 1);
        } else {
            // Moves on by one sign only, because the sign that ended this attempt may open a real
            // placeholder.
            start = text.find(u'%', start + 1);
        }
    }
    // Being a set, the result ignores order and repetition, so a translation may move a
    // placeholder or use it twice.
    return found;
}
}

TEST(ShippedLanguagePacks, holdTheirSourcesKeyByKey)
{
    for (const std::string tag : {"en-us", "de"}) {
        const langpack::SPackSource source = parseSource(tag);
        lvx::CLangPackFile pack;
        ASSERT_NO_THROW(loadShipped(pack, tag)) << tag;
        EXPECT_EQ(langtest::utf8(pack.getLanguage().getText()), tag);
        EXPECT_EQ(pack.getApplicationId().view(), u"Lumivex");
        EXPECT_EQ(pack.getNativeName().view(), source.nativeName.value());
        // With equal counts, finding each source key below also rules out extra keys in the pack,
        // as long as the source names no key twice.
        ASSERT_EQ(pack.getStringTable().getCount(), source.texts.size()) << tag;
        for (const langpack::SPackText& text : source.texts) {
            const lvx::CLangPackStringTable::SEntry* entry = pack.getStringTable().find(text.key);
            ASSERT_NE(entry, nullptr) << tag << " " << langtest::utf8(text.key);
            EXPECT_EQ(entry->text.view(), text.text) << tag << " " << langtest::utf8(text.key);
        }
    }
}

TEST(ShippedLanguagePacks, translateEveryEnglishKeyWithTheSamePlaceholders)
{
    const langpack::SPackSource english = parseSource("en-us");
    // With an empty English source each translated key would be reported as unused, so the test
    // stops here.
    ASSERT_FALSE(english.texts.empty());
    // Each entry of the folder is taken for a source: "de.txt" gives the tag "de", and parseSource
    // adds the ending again. A new translation is thus covered without a change here, but any
    // other kind of file would be read as one too.
    for (const auto& entry : std::filesystem::directory_iterator(sourceFolder())) {
        const std::string tag = entry.path().stem().string();
        if (tag == "en-us")
            continue;
        const langpack::SPackSource translation = parseSource(tag);
        EXPECT_EQ(langtest::utf8(translation.language), tag);
        std::map<std::u16string, std::u16string> translated;
        for (const langpack::SPackText& text : translation.texts)
            translated[text.key] = text.text;
        for (const langpack::SPackText& text : english.texts) {
            const auto found = translated.find(text.key);
            if (found == translated.end()) {
                ADD_FAILURE() << tag << " lacks " << langtest::utf8(text.key);
                // Skips the comparison and the erase, both of which need a valid iterator.
                continue;
            }
            EXPECT_EQ(placeholdersOf(found->second), placeholdersOf(text.text))
                << tag << " " << langtest::utf8(text.key);
            // Takes out the keys that English has too, so that what is left after the loop are the
            // keys it lacks.
            translated.erase(found);
        }
        for (const auto& [key, text] : translated)
            ADD_FAILURE() << tag << " has the key " << langtest::utf8(key) << ", which the program does not use";
    }
}

TEST(ShippedLanguagePacks, areFoundByTheirLanguage)
{
    const std::u16string folder = korvo::win32::wideTextOf(testsupport::fromUtf8(shippedLanguageFolder().string()));
    for (const char16_t* tag : {u"de", u"en-us"}) {
        const std::vector<lvx::SLangPackMatch> found =
            lvx::scanLangPackFolder(u".quilLang", langid::CLanguageID(tag), folder, u"Lumivex-");
        ASSERT_FALSE(found.empty()) << langtest::utf8(tag);
        // Looks at the first match only; others may follow it.
        EXPECT_EQ(found.front().language.getText(), tag);
    }
}

TEST(ShippedLanguagePacks, switchTheTextsWithTheUsersLanguage)
{
    // Declared first and so destroyed last, after the settings and the managers made below.
    const testsupport::ScopedGlobalSystem system(korvo::adopt(new testsupport::CTestSystem));
    const auto settings = korvo::adopt(new langtest::CFakeLanguageSettings(
        korvo::nativePathToURI(testsupport::fromUtf8(shippedLanguageFolder().string() + "/"))));
    testsupport::ScopedEnvironment environment;
    // Both variables outrank LANG in the POSIX order, so a value from the developer's own session
    // would override the cases.
    environment.unset("LC_ALL");
    environment.unset("LC_MESSAGES");
    // Swiss German has no pack of its own and gets "de", British English gets "en-us", and French,
    // for which there is no pack at all, gets "en-us" too.
    const struct {
        const char* locale;
        const char* language;
        const char* title;
    } cases[] = {
        {"de_DE.UTF-8", "de", "Sprachwechsel"},
        {"de_CH.UTF-8", "de", "Sprachwechsel"},
        {"en_GB.UTF-8", "en-us", "Language Change"},
        {"fr_FR.UTF-8", "en-us", "Language Change"},
    };
    for (const auto& c : cases) {
        environment.set("LANG", c.locale);
        // Made anew for each case and only after LANG is set, so that no manager carries over the
        // language of the case before.
        const auto manager = korvo::adopt(new lvx::CLanguageManager(*settings, nullptr));
        // The packs "de" and "en-us". Shipping another one changes this number, and a French one
        // the last case as well.
        EXPECT_EQ(manager->getLanguageCount(), 2);
        EXPECT_EQ(langtest::utf8(manager->getCurrentLanguageID().getText()), c.language) << c.locale;
        EXPECT_NE(manager->getCurrentIndex(), -1);
        // The default differs from both titles, so a key the pack does not hold shows up as a
        // failure.
        EXPECT_EQ(testsupport::utf8(manager->getStringLocalizer()->getText(
                      korvo::String("lvx.CLanguageManager.LangChangeNextStart.Title"), korvo::String("<default>"))),
                  c.title)
            << c.locale;
    }
}
