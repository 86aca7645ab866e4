/*
 * Covers language tags: how a text is split into parts, how two tags are compared, and how tags
 * are made from locale names. Splitting and comparing work together in choosing a pack, since the
 * number of equal leading parts tells how well a pack fits. The last tests go from the locale
 * variables of the environment to the user's default tag.
 */
#include "lumivex/shell/language/LanguageID.h"
#include "lumivex/shell/language/LocaleLanguage.h"

#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using langid::CLanguageID;

namespace {

std::vector<std::u16string> partsOf(const CLanguageID& tag)
{
    std::vector<std::u16string> parts;
    for (int32_t i = 0; i < tag.getPartCount(); ++i)
        parts.push_back(tag.getPart(i));
    return parts;
}

struct SParseCase {
    const char16_t* text;
    std::vector<std::u16string> parts;
};

}

TEST(LanguageTagParse, splitsAtSeparatorsAndKeepsPrivateUsePrefixes)
{
    // A lone x or X at the start keeps its hyphen and the text up to the next one: "x-klingon-at"
    // has the parts "x-klingon" and "at", and "x--a" has "x-" and "a". In "xx-yy" and "ax-yy" the
    // x is not alone, so these split as usual. Doubled or trailing hyphens give empty parts.
    const SParseCase cases[] = {
        {u"", {u""}},
        {u"de", {u"de"}},
        {u"en-us", {u"en", u"us"}},
        {u"x-klingon", {u"x-klingon"}},
        {u"x-klingon-at", {u"x-klingon", u"at"}},
        {u"X-abc-de", {u"X-abc", u"de"}},
        {u"x-", {u"x-"}},
        {u"x", {u"x"}},
        {u"x--a", {u"x-", u"a"}},
        {u"xx-yy", {u"xx", u"yy"}},
        {u"ax-yy", {u"ax", u"yy"}},
        {u"en--us", {u"en", u"", u"us"}},
        {u"de-", {u"de", u""}},
        {u"-", {u"", u""}},
        {u"zh-hans-cn", {u"zh", u"hans", u"cn"}},
    };
    for (const SParseCase& c : cases) {
        const CLanguageID tag(c.text);
        EXPECT_EQ(partsOf(tag), c.parts) << langtest::utf8(c.text);
        // The text comes back exactly as given, including upper case and empty parts.
        EXPECT_EQ(tag.getText(), c.text);
    }
}

// Part 0 can thus be read on a tag that was never given a text.
TEST(LanguageTagParse, theEmptyTagHasOneEmptyPart)
{
    const CLanguageID empty;
    EXPECT_EQ(empty.getPartCount(), 1);
    EXPECT_EQ(empty.getPart(0), u"");
    EXPECT_EQ(empty, CLanguageID(u""));
}

TEST(LanguageTagParse, replacesTheWholeContent)
{
    CLanguageID tag(u"de-ch-zh");
    // Going from three parts to one shows that none of the old parts stays behind.
    langid::parseLanguageTag(tag, u"fr");
    EXPECT_EQ(partsOf(tag), std::vector<std::u16string>{u"fr"});
    EXPECT_EQ(tag.getText(), u"fr");
}

TEST(LanguageTagCopy, isDeep)
{
    CLanguageID original(u"de-ch");
    const CLanguageID copy = original;
    // The original is parsed anew in place; shared parts would change the copy as well.
    langid::parseLanguageTag(original, u"en");
    EXPECT_EQ(copy.getText(), u"de-ch");
    EXPECT_EQ(partsOf(copy), (std::vector<std::u16string>{u"de", u"ch"}));
}

TEST(LanguageTagAgreement, countsEqualLeadingPartsCaseSensitively)
{
    // Whole parts are compared, so "de" and "dech" agree in 0. Counting stops at the first
    // difference, and empty parts count too: "en--us" agrees with itself in 3, the empty tag with
    // itself in 1.
    const struct {
        const char16_t* a;
        const char16_t* b;
        int32_t parts;
    } cases[] = {
        {u"de-ch", u"de", 1},
        {u"de", u"de-ch", 1},
        {u"de-ch", u"de-ch", 2},
        {u"de", u"dech", 0},
        {u"en-US", u"en-us", 1},
        {u"EN", u"en", 0},
        {u"en", u"en-gb", 1},
        {u"en-x-y", u"en-gb", 1},
        {u"en-gb-x", u"en-gb", 2},
        {u"", u"", 1},
        {u"", u"de", 0},
        {u"x-klingon-at", u"x-klingon", 1},
        {u"x-klingon", u"x-vulcan", 0},
        {u"en--us", u"en--us", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(langid::countMatchingParts(CLanguageID(c.a), CLanguageID(c.b)), c.parts)
            << langtest::utf8(c.a) << " against " << langtest::utf8(c.b);
    }
}

TEST(LocaleLanguage, makesTagsOfLocaleNames)
{
    // The encoding after the dot and the modifier after the at sign are cut off, and the rest is
    // put in lower case with a hyphen. C and POSIX name no language and give the empty tag.
    const struct {
        const char* locale;
        const char16_t* tag;
    } cases[] = {
        {"de_CH.UTF-8@euro", u"de-ch"},
        {"de_CH", u"de-ch"},
        {"de", u"de"},
        {"en_US.UTF-8", u"en-us"},
        {"sr_RS@latin", u"sr-rs"},
        {"C", u""},
        {"POSIX", u""},
        {"C.UTF-8", u""},
        {"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(langid::languageTagFromLocaleName(c.locale).getText(), c.tag) << c.locale;
}

TEST(LocaleLanguage, takesTheFirstSetVariableOfLcAllLcMessagesAndLang)
{
    testsupport::ScopedEnvironment environment;
    environment.set("LANG", "fr_FR.UTF-8");
    environment.set("LC_MESSAGES", "de_AT.UTF-8");
    environment.set("LC_ALL", "it_IT");
    EXPECT_EQ(langid::userDefaultLanguageTag().getText(), u"it-it");
    // A variable set to an empty text counts as not set, so the next one decides.
    environment.set("LC_ALL", "");
    EXPECT_EQ(langid::userDefaultLanguageTag().getText(), u"de-at");
    environment.unset("LC_MESSAGES");
    EXPECT_EQ(langid::userDefaultLanguageTag().getText(), u"fr-fr");
    environment.set("LANG", "C.UTF-8");
    EXPECT_EQ(langid::userDefaultLanguageTag().getText(), u"");
    environment.unset("LANG");
    EXPECT_EQ(langid::userDefaultLanguageTag().getText(), u"");
}
