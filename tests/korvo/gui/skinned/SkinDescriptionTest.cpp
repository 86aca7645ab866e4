// Reading skin.xml: the package info, the Latin-1 reading, and the errors of
// hostile or broken files, each naming the file and the line.
#include "SkinTestSupport.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui::skin;
using testsupport::utf8;

namespace {

// Each test writes its own skin.xml into the fixture's temporary folder and reads it back with
// readInfo, which stops at the info part and loads no skin sets.
class SkinDescription : public skintest::SkinPackageFixture {
protected:
    // The description of the parse error that reading the info raises.
    std::string infoError() const
    {
        // An exception of another type passes through this handler, so a test that expects a parse
        // error also fails when reading stops for a different reason.
        try {
            readInfo();
        } catch (const CParseError& error) {
            return utf8(error.getDescription());
        }
        // ADD_FAILURE records the failure without leaving the function, which FAIL could not do
        // here because the function returns a value.
        ADD_FAILURE() << "no parse error";
        return {};
    }
};

TEST_F(SkinDescription, readsTheInfoAndResolvesThePreviewAgainstTheFolder)
{
    // With two skininfo elements the first one counts, so the name must read "Blue" and not
    // "Second".
    writeSkin("<skinpackage>\n"
              "  <skininfo name=\"Blue\" version=\"1.2\" author=\"A. Painter\" image=\"preview.png\"/>\n"
              "  <skininfo name=\"Second\"/>\n"
              "</skinpackage>\n");

    const P<CSkinPackageInfo> info = readInfo();

    EXPECT_EQ(utf8(info->getName()), "Blue");
    EXPECT_EQ(utf8(info->getVersion()), "1.2");
    EXPECT_EQ(utf8(info->getAuthor()), "A. Painter");
    // An attribute that is left out gives the null string, unlike an attribute that is present but
    // empty.
    EXPECT_TRUE(info->getCopyright().isNull());
    EXPECT_TRUE(info->getWebsite().isNull());
    ASSERT_TRUE(info->getImage());
    EXPECT_EQ(utf8(info->getImage()->getFileName()), "preview.png");
    EXPECT_EQ(testsupport::textOf(info->getImage()->getFolderURI().get()), testsupport::textOf(folderURI().get()));
    EXPECT_EQ(utf8(info->getFileName()), "skin.xml");
}

TEST_F(SkinDescription, acceptsAnEmptyNameAndNoPreview)
{
    writeSkin("<skinpackage><skininfo name=\"\"/></skinpackage>");

    const P<CSkinPackageInfo> info = readInfo();

    // The two checks together tell an empty name from an absent one: an empty name is accepted,
    // while an absent one is a parse error.
    EXPECT_TRUE(info->getName().isNotNull());
    EXPECT_TRUE(info->getName().isEmpty());
    EXPECT_FALSE(info->getImage());
}

TEST_F(SkinDescription, readsEveryByteAsOneLatin1Character)
{
    // "Café" with the é as one Latin-1 byte, and as the two UTF-8 bytes.
    writeSkin("<skinpackage><skininfo name=\"Caf\xE9\" author=\"Caf\xC3\xA9\"/></skinpackage>");

    const P<CSkinPackageInfo> info = readInfo();

    // The byte E9 is one character, so the name has 4, and utf8 writes that character as the two
    // bytes C3 A9. The author holds C3 and A9 as two separate characters, which makes 5.
    EXPECT_EQ(info->getName().length(), 4);
    EXPECT_EQ(utf8(info->getName()), "Caf\xC3\xA9");
    EXPECT_EQ(info->getAuthor().length(), 5);
}

TEST_F(SkinDescription, aMissingFileGivesTheStreamError)
{
    // Nothing has been written to the folder yet, so opening skin.xml fails before any parsing
    // starts.
    EXPECT_THROW(readInfo(), CFileNotFoundError);
}

TEST_F(SkinDescription, reportsBrokenFilesWithFileAndLine)
{
    struct SCase {
        const char* name;
        std::string text;
        const char* expected;
    };
    const SCase cases[] = {
        {"empty file", "", "XML syntax error in skin.xml, line 1"},
        {"declaration only", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n", "XML syntax error in skin.xml, line 1"},
        {"truncated", "<skinpackage>\n<skininfo name=\"x\"/>\n<skinset id=\"a\">\n<buttons",
         "XML syntax error in skin.xml, line 4"},
        {"byte-order mark", "\xEF\xBB\xBF<skinpackage><skininfo name=\"x\"/></skinpackage>",
         "XML syntax error in skin.xml, line 1"},
        {"wrong root", "<?xml version=\"1.0\"?>\n\n<skin><skininfo name=\"x\"/></skin>",
         "Unexpected XML element in skin.xml, line 3: skin"},
        {"no skininfo", "\n<skinpackage>\n<skinset id=\"a\"/>\n</skinpackage>",
         "XML error in skin.xml, line 2: element skininfo not defined"},
        {"no name", "<skinpackage>\n\n<skininfo version=\"1\"/></skinpackage>",
         "Missing XML attribute in skin.xml, line 3, element skininfo: name"},
        {"after comments and siblings",
         "<?xml version=\"1.0\"?>\n<!-- a\ncomment -->\n<skinpackage>\n<!-- info -->\n<skinset id=\"a\"/>\n\n"
         "<skininfo\n version=\"1\"/></skinpackage>",
         "Missing XML attribute in skin.xml, line 8, element skininfo: name"},
    };
    for (const SCase& c : cases) {
        writeSkin(c.text);
        EXPECT_EQ(infoError(), c.expected) << c.name;
    }
}

// Deep nesting overflowed the stack of the recursive XML reader.
TEST_F(SkinDescription, refusesDeepNestingBeforeParsing)
{
    std::string text = "<skinpackage><skininfo name=\"x\"/>\n";
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    writeSkin(text);

    EXPECT_EQ(infoError(), "XML syntax error in skin.xml, line 2");
}

TEST_F(SkinDescription, acceptsNestingUpToTheLimit)
{
    std::string text = "<skinpackage><skininfo name=\"x\"/>";
    // The loop adds 199 elements inside skinpackage, which is itself the first level, so the
    // nesting is 200 deep.
    for (int i = 1; i < 200; ++i)
        text += "<a>";
    for (int i = 1; i < 200; ++i)
        text += "</a>";
    writeSkin(text + "</skinpackage>");

    EXPECT_EQ(utf8(readInfo()->getName()), "x");
}

TEST_F(SkinDescription, stopsReadingAtAZeroByte)
{
    // The length is given because a string made from the bare literal would end at the zero byte:
    // 47 characters of XML, the zero byte and the 5 of "<junk" make 53.
    writeSkin(std::string("<skinpackage><skininfo name=\"x\"/></skinpackage>\0<junk", 53));

    EXPECT_EQ(utf8(readInfo()->getName()), "x");
}

}
