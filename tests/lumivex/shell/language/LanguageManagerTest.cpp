/*
 * Tests the language manager from start to language change, with pack files in a temporary folder
 * and settings kept in memory. At its start the manager lists the packs, then loads the stored
 * pack or else searches by language, and falls back to the built-in texts. The packs here carry
 * their own name as a text, so a lookup tells which one was loaded. A changed language is only
 * stored and announced; the texts in use stay until a new manager is made, so tests of the start
 * prepare files, settings and environment before calling makeManager.
 */
#include "lumivex/shell/language/CLanguageManager.h"

#include "LanguageTestSupport.h"

#include "korvo/Errors.h"

#include <gtest/gtest.h>

#include <string>

using langtest::LanguageFolderFixture;

namespace {

// The marker default makes a missing text visible and keeps it apart from a text that is present
// but empty.
std::string text(lvx::ILanguageManager& manager, const char* key)
{
    return testsupport::utf8(manager.getStringLocalizer()->getText(korvo::String(key), korvo::String("<default>")));
}

std::string currentTag(lvx::ILanguageManager& manager)
{
    return langtest::utf8(manager.getCurrentLanguageID().getText());
}

class LanguageManager : public LanguageFolderFixture {
protected:
    // A pack whose one text names its own file, to tell which pack is loaded.
    void addNamedPack(const std::string& tag)
    {
        const std::string name = "pack " + tag;
        addPack(tag, {{u"lvx.Pack", std::u16string(name.begin(), name.end())}});
    }
};

// Puts a message box factory into the global variable for the length of a test, so that the
// manager's messages reach the recorder. The destructor resets the variable to null and not to its
// earlier value, so two of these must not be nested.
class ScopedMessageBoxFactory {
public:
    explicit ScopedMessageBoxFactory(korvo::P<korvo::gui::IMessageBoxFactory> factory)
    {
        korvo::gui::messageBoxFactory = std::move(factory);
    }
    ~ScopedMessageBoxFactory() { korvo::gui::messageBoxFactory = nullptr; }
    // A copy would clear the global variable when it went out of scope, while the first object
    // still needed it.
    ScopedMessageBoxFactory(const ScopedMessageBoxFactory&) = delete;
    ScopedMessageBoxFactory& operator=(const ScopedMessageBoxFactory&) = delete;
};

}

// Without any pack the manager still names en-us as its language, and -1 says that no listed pack
// is in use. The start must not write user settings in this case.
TEST_F(LanguageManager, runsOnTheBuiltInTextsWithAnEmptyFolder)
{
    const auto manager = makeManager();
    EXPECT_EQ(manager->getLanguageCount(), 0);
    EXPECT_EQ(manager->getCurrentIndex(), -1);
    EXPECT_EQ(currentTag(*manager), "en-us");
    EXPECT_EQ(text(*manager, "lvx.Error.Title"), "<default>");
    EXPECT_TRUE(settings->user.empty());
}

TEST_F(LanguageManager, listsTheProgramsPacksInFolderOrder)
{
    addNamedPack("de");
    addNamedPack("en-us");
    // Five entries must stay out of the list or in it for a reason of their own: this file has no
    // usable content, the next has the wrong ending, the third is a folder, the French pack
    // belongs to another application, and x-klingon is a good pack with a private tag.
    testsupport::writeText(languageFolder() / "Lumivex-broken.quilLang", "URESFILE");
    testsupport::writeText(languageFolder() / "Lumivex-fr.quilLang.bak", "ignored");
    std::filesystem::create_directory(languageFolder() / "Lumivex-it.quilLang");
    langpack::SPackSource other = langtest::packSource(u"fr");
    other.application = u"lumivex";
    testsupport::writeText(packPath("fr"), langpack::writeLangPack(other));
    langpack::SPackSource described = langtest::packSource(u"x-klingon");
    described.nativeName = u"tlhIngan Hol";
    described.comment = u"Qapla'";
    testsupport::writeText(packPath("x-klingon"), langpack::writeLangPack(described));

    const auto manager = makeManager();
    ASSERT_EQ(manager->getLanguageCount(), 3);
    std::vector<std::string> listed;
    for (int32_t i = 0; i < manager->getLanguageCount(); ++i)
        listed.push_back(langtest::utf8(manager->getLanguage(i)->getLanguage().getText()));
    // The order in which a folder is read is not fixed, so the tags are sorted before they are
    // compared.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"de", "en-us", "x-klingon"}));
    for (int32_t i = 0; i < manager->getLanguageCount(); ++i) {
        const korvo::P<lvx::CLangDesc> pack = manager->getLanguage(i);
        const std::string tag = langtest::utf8(pack->getLanguage().getText());
        EXPECT_EQ(testsupport::textOf(pack->getFileURI().get()), packURIText(tag));
        if (tag == "x-klingon") {
            EXPECT_EQ(testsupport::utf8(pack->getNativeName()), "tlhIngan Hol");
            EXPECT_EQ(testsupport::utf8(pack->getComment()), "Qapla'");
            EXPECT_EQ(testsupport::utf8(pack->getSecondNativeName()), "");
        }
    }
    // Valid indexes run from 0 to 2 here; the count itself and -1 are both refused.
    EXPECT_THROW(manager->getLanguage(3), korvo::CInvalidArgError);
    EXPECT_THROW(manager->getLanguage(-1), korvo::CInvalidArgError);
}

// The application name is compared with its case. The pack is both the stored one and the English
// fallback, so neither way may let it in.
TEST_F(LanguageManager, neitherListsNorLoadsAPackOfAnotherApplicationSpelling)
{
    langpack::SPackSource source = langtest::packSource(u"en-us", {{u"lvx.Pack", u"lower case"}});
    source.application = u"lumivex";
    testsupport::writeText(packPath("en-us"), langpack::writeLangPack(source));
    settings->user["langPack"] = packURIText("en-us");

    const auto manager = makeManager();
    EXPECT_EQ(manager->getLanguageCount(), 0);
    EXPECT_EQ(text(*manager, "lvx.Pack"), "<default>");
    EXPECT_EQ(manager->getCurrentIndex(), -1);
}

// The stored pack and the stored language disagree on purpose: the pack wins, and the language is
// not consulted.
TEST_F(LanguageManager, loadsTheStoredPackFirst)
{
    addNamedPack("de");
    addNamedPack("fr");
    settings->user["langPack"] = packURIText("fr");
    settings->user["langID"] = "de";
    const auto manager = makeManager();
    EXPECT_EQ(text(*manager, "lvx.Pack"), "pack fr");
    EXPECT_EQ(currentTag(*manager), "fr");
    ASSERT_NE(manager->getCurrentIndex(), -1);
    // The index depends on the folder order, so the test looks up the tag behind it instead of
    // expecting a number.
    EXPECT_EQ(langtest::utf8(manager->getLanguage(manager->getCurrentIndex())->getLanguage().getText()), "fr");
}

TEST_F(LanguageManager, resolvesAStoredPackAgainstTheLanguageFolder)
{
    addNamedPack("fr");
    // Only a file name is stored. It must lead to the same location as the listed pack, or the
    // current index would be -1.
    settings->user["langPack"] = "Lumivex-fr.quilLang";
    const auto manager = makeManager();
    EXPECT_EQ(text(*manager, "lvx.Pack"), "pack fr");
    EXPECT_EQ(manager->getCurrentIndex(), 0);
}

// A stored pack that no longer exists is not an error; the search goes on with the stored language
// and finds de before English.
TEST_F(LanguageManager, goesOnWithTheStoredLanguageWhenTheStoredPackIsGone)
{
    addNamedPack("de");
    addNamedPack("en-us");
    settings->user["langPack"] = packURIText("fr");
    settings->user["langID"] = "de";
    const auto manager = makeManager();
    EXPECT_EQ(text(*manager, "lvx.Pack"), "pack de");
    EXPECT_EQ(currentTag(*manager), "de");
}

TEST_F(LanguageManager, searchesStoredUserInstallationAndEnglishLanguagesInTurn)
{
    addNamedPack("en-us");
    addNamedPack("it");
    addNamedPack("nl");
    // Packs exist for en-us, it and nl only. In the second case fr has no pack, so the user's nl
    // comes before the installation's it. In the third, the locale C names no language and it is
    // loaded. In the fourth, fr, es and sv all miss, which leaves English.
    const struct {
        const char* storedLanguage;
        const char* locale;
        const char* installationLanguage;
        const char* loaded;
    } cases[] = {
        {"it", "nl_NL.UTF-8", nullptr, "pack it"}, {"fr", "nl_NL.UTF-8", "it", "pack nl"},
        {nullptr, "C", "it", "pack it"},           {"fr", "es_ES", "sv", "pack en-us"},
        {nullptr, nullptr, nullptr, "pack en-us"},
    };
    for (const auto& c : cases) {
        // Both stores are emptied for each case, because a start may itself write a user language,
        // which would then decide the next case.
        settings->user.clear();
        settings->machine.clear();
        if (c.storedLanguage)
            settings->user["langID"] = c.storedLanguage;
        if (c.installationLanguage)
            settings->machine["defaultLangID"] = c.installationLanguage;
        if (c.locale)
            environment.set("LANG", c.locale);
        else
            environment.unset("LANG");
        EXPECT_EQ(text(*makeManager(), "lvx.Pack"), c.loaded) << c.loaded;
    }
}

// The locale gives de-ch. The pack de agrees with it in one part and en-us in none, so de is
// loaded, and the current tag is that of the pack, not the one wished for.
TEST_F(LanguageManager, givesASwissGermanUserTheGermanPack)
{
    addNamedPack("de");
    addNamedPack("en-us");
    environment.set("LANG", "de_CH.UTF-8@euro");
    const auto manager = makeManager();
    EXPECT_EQ(langtest::utf8(manager->getUserDefaultLanguageID().getText()), "de-ch");
    EXPECT_EQ(text(*manager, "lvx.Pack"), "pack de");
    EXPECT_EQ(currentTag(*manager), "de");
}

// The setting is moved, not copied: the user gets the language and the machine entry goes away, so
// it acts at one start only.
TEST_F(LanguageManager, makesTheInstallationLanguageTheUsersOwnAtTheFirstStart)
{
    addNamedPack("de");
    addNamedPack("en-us");
    settings->machine["defaultLangID"] = "de";
    const auto manager = makeManager();
    EXPECT_EQ(settings->user["langID"], "de");
    // Counting leaves the map as it is, whereas the index operator would add the missing key.
    EXPECT_EQ(settings->machine.count("defaultLangID"), 0u);
    EXPECT_EQ(text(*manager, "lvx.Pack"), "pack de");
}

// When the user already has a language, the machine entry neither replaces it nor is removed.
TEST_F(LanguageManager, keepsTheInstallationLanguageWhenTheUserHasOne)
{
    addNamedPack("de");
    addNamedPack("fr");
    settings->machine["defaultLangID"] = "de";
    settings->user["langID"] = "fr";
    const auto manager = makeManager();
    EXPECT_EQ(settings->user["langID"], "fr");
    EXPECT_EQ(settings->machine["defaultLangID"], "de");
    EXPECT_EQ(text(*manager, "lvx.Pack"), "pack fr");
}

// Guards against a broken pack ending the search: the next candidate is tried,
// and English defaults come only when no candidate is left.
TEST_F(LanguageManager, skipsBrokenPacksAndTriesTheNextCandidate)
{
    addNamedPack("de");
    std::string hugeCount;
    langpack::appendUInt32(hugeCount, 1);
    langpack::appendUInt32(hugeCount, 0);
    langpack::appendString(hugeCount, std::u16string(u"lvx.Pack"));
    // The text claims 0x80000001 characters. Doubled to bytes in 32 bits this wraps round to 2,
    // just the number of bytes that follow, so a reader that multiplied in 32 bits would take the
    // pack as good.
    langpack::appendUInt32(hugeCount, 0x80000001u);
    // The length 2 is given because the text contains a zero character, at which a string made
    // from the literal alone would end.
    hugeCount += std::string("x\0", 2) + langtest::stringBytes(std::nullopt) + langtest::stringBytes(std::nullopt);
    testsupport::writeText(packPath("de-ch"),
                           langpack::chunkFile(langtest::langChunk(u"de-ch") + langtest::apidChunk()
                                               + langpack::chunk("STMP", langpack::chunk("data", hugeCount))));
    // The broken pack agrees in two parts and is tried first; de agrees in one and comes next.
    settings->user["langID"] = "de-ch";
    const auto manager = makeManager();
    EXPECT_EQ(text(*manager, "lvx.Pack"), "pack de");
    EXPECT_EQ(currentTag(*manager), "de");

    // With de gone there is no candidate left, not even an English pack, so a new manager ends
    // with the built-in texts.
    std::filesystem::remove(packPath("de"));
    const auto withoutGerman = makeManager();
    EXPECT_EQ(text(*withoutGerman, "lvx.Pack"), "<default>");
    EXPECT_EQ(currentTag(*withoutGerman), "en-us");
    EXPECT_EQ(withoutGerman->getCurrentIndex(), -1);
    // The header alone reads, so the broken pack is listed all the same.
    EXPECT_EQ(withoutGerman->getLanguageCount(), 1);
}

TEST_F(LanguageManager, givesTheDefaultForAbsentTextsAndTheEmptyTextForEmptyOnes)
{
    std::string data;
    langpack::appendUInt32(data, 2);
    // Each entry is a number followed by four strings, the key and the text being the first two.
    // The pair type is written out because it cannot be deduced from a list with a missing value.
    for (const auto& [key, value] :
         {std::pair<std::u16string, std::optional<std::u16string>>{u"lvx.Absent", std::nullopt},
          {u"lvx.Empty", u""}}) {
        langpack::appendUInt32(data, 0);
        langpack::appendString(data, key);
        langpack::appendString(data, value);
        langpack::appendString(data, std::nullopt);
        langpack::appendString(data, std::nullopt);
    }
    testsupport::writeText(packPath("en-us"),
                           langpack::chunkFile(langtest::langChunk(u"en-us") + langtest::apidChunk()
                                               + langpack::chunk("STMP", langpack::chunk("data", data))));
    const auto manager = makeManager();
    // A text that is absent in the pack is treated like a key that is not there at all, while an
    // empty text is a valid translation and is returned.
    EXPECT_EQ(text(*manager, "lvx.Absent"), "<default>");
    EXPECT_EQ(text(*manager, "lvx.Empty"), "");
    EXPECT_EQ(text(*manager, "lvx.Missing"), "<default>");
}

TEST_F(LanguageManager, letsTheLocalizerSetAndClearTexts)
{
    addNamedPack("en-us");
    const auto manager = makeManager();
    const korvo::P<korvo::IStringLocalizer> localizer = manager->getStringLocalizer();
    localizer->setText(korvo::String("lvx.New"), korvo::String("new"));
    // A default-made string takes the text away, so the next lookup falls back to the caller's
    // default.
    localizer->setText(korvo::String("lvx.Pack"), korvo::String());
    EXPECT_EQ(text(*manager, "lvx.New"), "new");
    EXPECT_EQ(text(*manager, "lvx.Pack"), "<default>");
    // Clearing also drops texts that were set by hand, not only those read from the pack.
    localizer->clear();
    EXPECT_EQ(text(*manager, "lvx.New"), "<default>");
}

TEST_F(LanguageManager, storesTheSelectedPackWithoutReloading)
{
    addNamedPack("de");
    addNamedPack("en-us");
    const auto manager = makeManager();
    // With two packs, German is at 0 or 1 depending on the folder order.
    const int32_t german = langtest::utf8(manager->getLanguage(0)->getLanguage().getText()) == "de" ? 0 : 1;
    manager->selectLanguage(german);
    EXPECT_EQ(settings->user["langPack"], packURIText("de"));
    EXPECT_EQ(settings->user["langID"], "de");
    // Selecting writes the settings only; the language in use stays as it was loaded.
    EXPECT_EQ(currentTag(*manager), "en-us");
    // An index equal to the count is out of range.
    EXPECT_THROW(manager->selectLanguage(2), korvo::CInvalidArgError);
}

TEST_F(LanguageManager, announcesAnotherLanguageForTheNextStart)
{
    addNamedPack("de");
    addNamedPack("en-us");
    const auto boxes = korvo::adopt(new langtest::CRecordingMessageBoxFactory);
    const ScopedMessageBoxFactory scoped(boxes);
    // A first manager is made only to learn where the English pack stands. With two packs the
    // German one then has the other index, 1 - english.
    const int32_t english = makeManager()->getCurrentIndex();
    ASSERT_NE(english, -1);
    const int32_t german = 1 - english;

    const auto chooser = korvo::adopt(new langtest::CScriptedChooser(true, german));
    const auto manager = makeManager(chooser.get());
    manager->changeLanguage();
    // The chooser is asked once and is shown both packs, with the English one as current.
    EXPECT_EQ(chooser->calls, 1);
    EXPECT_EQ(chooser->shownCount, 2);
    EXPECT_EQ(chooser->shownCurrentIndex, english);
    EXPECT_EQ(settings->user["langID"], "de");
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].title, "Language Change");
    EXPECT_EQ(boxes->shown[0].text, "The new language will become active the next time the program is started.");
    EXPECT_EQ(boxes->shown[0].iconKind, korvo::gui::messageBoxInformation);
    EXPECT_EQ(boxes->shown[0].buttonSet, korvo::gui::messageBoxOk);
    // The message promises the change for the next start, so the running manager must still be in
    // English.
    EXPECT_EQ(currentTag(*manager), "en-us");
}

// Confirming the pack already in use still writes the language and the pack, which were not stored
// before, but there is nothing to announce.
TEST_F(LanguageManager, storesTheChoiceOfThePackInUseAgainWithoutAMessage)
{
    addNamedPack("de");
    addNamedPack("en-us");
    const auto boxes = korvo::adopt(new langtest::CRecordingMessageBoxFactory);
    const ScopedMessageBoxFactory scoped(boxes);
    const int32_t english = makeManager()->getCurrentIndex();

    const auto chooser = korvo::adopt(new langtest::CScriptedChooser(true, english));
    makeManager(chooser.get())->changeLanguage();
    EXPECT_EQ(settings->user["langID"], "en-us");
    EXPECT_EQ(settings->user["langPack"], packURIText("en-us"));
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(LanguageManager, storesNothingWhenTheChoiceIsCancelledOrEmpty)
{
    addNamedPack("de");
    const auto boxes = korvo::adopt(new langtest::CRecordingMessageBoxFactory);
    const ScopedMessageBoxFactory scoped(boxes);
    // Two ways to choose nothing: a valid row without confirmation, and a confirmation without a
    // marked row. Either one alone must be enough to leave the settings untouched.
    for (const auto& [confirmed, index] : {std::pair{false, 0}, std::pair{true, -1}}) {
        const auto chooser = korvo::adopt(new langtest::CScriptedChooser(confirmed, index));
        makeManager(chooser.get())->changeLanguage();
        EXPECT_EQ(chooser->calls, 1);
    }
    // The counter covers both rounds and includes the starts of the managers, which must not write
    // either.
    EXPECT_EQ(settings->userWrites, 0);
    EXPECT_TRUE(boxes->shown.empty());
}

// Candidates are tried in the order of language in use, user's language, then English. The folders
// are created from the weakest to the strongest, so each new one must take over from the one
// before.
TEST_F(LanguageManager, findsTheHelpFolderOfTheLanguageInUseElseOfTheFallbacks)
{
    addNamedPack("de");
    settings->user["langID"] = "de";
    const auto manager = makeManager();
    const korvo::P<korvo::IURI> folder = settings->getLanguageFolder();
    // Asks the same manager again each time, so a folder made in between has to be noticed without
    // a new start.
    const auto helpFolder = [&] {
        const korvo::P<korvo::IURI> found = manager->findLocalizedFile(
            *folder, korvo::String("Lumivex-"), korvo::String("-help"), lvx::ELocalizedEntry::folder);
        return testsupport::textOf(found.get());
    };
    EXPECT_EQ(helpFolder(), "<null>");
    std::filesystem::create_directories(languageFolder() / "Lumivex-en-us-help");
    EXPECT_EQ(helpFolder(),
              testsupport::textOf(
                  korvo::nativePathToURI(testsupport::fromUtf8((languageFolder() / "Lumivex-en-us-help").string()))
                      .get()));
    // Changed while the manager is running: the user's language is taken from the environment at
    // the time of the call. It is fr-fr, and the folder for fr agrees with it in one part.
    environment.set("LANG", "fr_FR");
    std::filesystem::create_directories(languageFolder() / "Lumivex-fr-help");
    // The last 15 characters are exactly the folder name, so the comparison does not depend on the
    // temporary path.
    EXPECT_EQ(helpFolder().substr(helpFolder().size() - 15), "Lumivex-fr-help");
    // A file of that name is no help folder.
    testsupport::writeText(languageFolder() / "Lumivex-de-help", "Hilfe");
    EXPECT_EQ(helpFolder().substr(helpFolder().size() - 15), "Lumivex-fr-help");
    // The file has to go first, because a folder cannot be created under a name that a file
    // already has.
    std::filesystem::remove(languageFolder() / "Lumivex-de-help");
    std::filesystem::create_directories(languageFolder() / "Lumivex-de-help");
    EXPECT_EQ(helpFolder().substr(helpFolder().size() - 15), "Lumivex-de-help");
}
