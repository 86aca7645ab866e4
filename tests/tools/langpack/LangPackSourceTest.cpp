#include "tools/langpack/LangPackSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using langpack::SPackSource;

namespace {

struct SParsed {
    bool ok;
    SPackSource source;
    std::vector<std::string> errors;
};

SParsed parse(const std::string& text)
{
    SParsed parsed;
    parsed.ok = langpack::parseLangPackSource(text, parsed.source, parsed.errors);
    return parsed;
}

}

TEST(LangPackSource, readsHeaderFieldsAndTextsInOrder)
{
    const SParsed parsed = parse("\xEF\xBB\xBF# German\r\n"
                                 "\n"
                                 "@language=de\r\n"
                                 "@nativeName=Deutsch\n"
                                 "@secondNativeName=\n"
                                 "@application=Other\n"
                                 "lvx.Error.Text=Fehler:\\n\\n%TEXT%\\t\\\\ \n"
                                 "lvx.Equals=a=b\n"
                                 "lvx.Empty=\n"
                                 "lvx.Umlaut=\xC3\x84 \xF0\x9F\x98\x80");
    ASSERT_TRUE(parsed.ok) << parsed.errors[0];
    EXPECT_EQ(parsed.source.language, u"de");
    EXPECT_EQ(parsed.source.nativeName, std::u16string(u"Deutsch"));
    EXPECT_EQ(parsed.source.secondNativeName, std::u16string(u""));
    EXPECT_EQ(parsed.source.comment, std::nullopt);
    EXPECT_EQ(parsed.source.application, u"Other");
    ASSERT_EQ(parsed.source.texts.size(), 4u);
    EXPECT_EQ(parsed.source.texts[0].key, u"lvx.Error.Text");
    EXPECT_EQ(parsed.source.texts[0].text, u"Fehler:\n\n%TEXT%\t\\ ");
    EXPECT_EQ(parsed.source.texts[1].text, u"a=b");
    EXPECT_EQ(parsed.source.texts[2].text, u"");
    EXPECT_EQ(parsed.source.texts[3].text, u"\u00c4 \U0001F600");
}

TEST(LangPackSource, takesTheApplicationOfTheProgramByDefault)
{
    const SParsed parsed = parse("@language=en-us\n");
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.source.application, u"Lumivex");
    EXPECT_TRUE(parsed.source.texts.empty());
}

TEST(LangPackSource, reportsEveryFaultWithItsLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"lvx.A=a\n", "no @language line"},
        {"@language=de\nlvx.A\n", "line 2: a line without \"=\""},
        {"@language=de\nlvx.A=a\nlvx.A=b\n", "line 3: the key lvx.A given twice"},
        {"@language=de\n@language=en\n", "line 2: @language given twice"},
        {"@language=de\n@colour=red\n", "line 2: an unknown header field @colour"},
        {"@language=de\nlvx.A=a\\x\n", "line 2: an escape other than \\n, \\t or \\\\"},
        {"@language=de\nlvx.A=a\\\n", "line 2: an escape other than \\n, \\t or \\\\"},
        {"@language=de\nlvx A=a\n", "line 2: a key that is empty or holds a blank"},
        {"@language=de\n=a\n", "line 2: a key that is empty or holds a blank"},
        {"@language=de\nlvx.A=\xC3\n", "line 2: text that is no UTF-8"},
        {"@language=de\nlvx.A=\xED\xA0\x80\n", "line 2: text that is no UTF-8"},
        {"@language=de\nlvx.A=\xC0\xAF\n", "line 2: text that is no UTF-8"},
        {"@language=de\nlvx.\xFF=a\n", "line 2: a key that is no UTF-8"},
    };
    for (const auto& c : cases) {
        const SParsed parsed = parse(c.text);
        EXPECT_FALSE(parsed.ok) << c.text;
        ASSERT_EQ(parsed.errors.size(), 1u) << c.text;
        EXPECT_EQ(parsed.errors[0], c.error);
    }
}
