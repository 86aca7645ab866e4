/*
 * Checks how CIniFileTools escapes names and reads strings, integers and doubles from an INI file.
 * The fixture writes a small file into a temporary folder and puts a recording log manager in the
 * global place, so a test sees both the value returned and whether a failure was logged.
 */
#include "lumivex/util/IniFileTools.h"

#include "support/FileText.h"
#include "support/RecordingLogManager.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using korvo::String;
using lvx::CIniFileTools;
using testsupport::fromUtf8;
using testsupport::utf8;

class IniFileTools : public testing::Test {
protected:
    // Members are initialised in the order of their declaration, so log must stay declared above
    // m_previousLog, whose initialiser installs it. In the same way path needs folder.
    IniFileTools() : m_previousLog(std::exchange(korvo::ILogManager::global, log))
    {
        testsupport::writeText(path,
                               "[My%20Picture.jpg]\r\nbrightness=0.25\r\nrotated=-90\r\nbad=12abc\r\n"
                               "name=caf%C3%A9%20au%20lait\r\nempty=\r\nhuge=1e999\r\n");
    }
    ~IniFileTools() override { korvo::ILogManager::global = m_previousLog; }

    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("history.ini");
    const String file = fromUtf8(path);
    const String section = String("My Picture.jpg");
    korvo::P<testsupport::CRecordingLogManager> log = korvo::adopt(new testsupport::CRecordingLogManager);

private:
    korvo::P<korvo::ILogManager> m_previousLog;
};

TEST(IniFileToolsEscape, keepsOnlyTheSafeCharacters)
{
    const struct {
        const char* name;
        const char* escaped;
    } cases[] = {
        {"Picture_01-a.JPG", "Picture_01-a.JPG"},
        {"my picture.jpg", "my%20picture.jpg"},
        {"caf\u00e9.jpg", "caf%c3%a9.jpg"},
        {"it's (1)!~*.jpg", "it%27s%20%281%29%21%7e%2a.jpg"},
        {"a%b", "a%25b"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string escaped = utf8(CIniFileTools::escapeName(fromUtf8(c.name)));
        EXPECT_EQ(escaped, c.escaped) << c.name;
        EXPECT_EQ(escaped.find_first_not_of("%-._0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                  std::string::npos);
    }
}

TEST_F(IniFileTools, readsEscapedSectionsAndDecodesValues)
{
    // The section is passed unescaped and found as "My%20Picture.jpg". The value has upper-case
    // hex digits, while escapeName writes lower-case ones, so reading has to take the upper-case
    // form.
    EXPECT_EQ(utf8(CIniFileTools::readStringEntry(file, section, String("name"), String("x"))), "caf\u00e9 au lait");
    EXPECT_EQ(utf8(CIniFileTools::readStringEntry(file, section, String("missing"), String("a b"))), "a b");
    EXPECT_EQ(CIniFileTools::readIntEntry(file, section, String("rotated")), -90);
    EXPECT_EQ(CIniFileTools::readDoubleEntry(file, section, String("brightness"), 1.0), 0.25);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(IniFileTools, givesDefaultsAndLogsOnlyWhatIsNoNumber)
{
    // "12abc" is not read as 12: text after the digits makes the whole value bad, which gives 0
    // and one log entry.
    EXPECT_EQ(CIniFileTools::readIntEntry(file, section, String("bad")), 0);
    ASSERT_EQ(log->entries.size(), 1u);
    // Only the start is compared; what follows the bracket is left open.
    EXPECT_EQ(log->entries[0].rfind("lvx: Exception during 'read 'bad' CIniFileTools::readIntEntry' (", 0), 0u);
    log->entries.clear();
    // A missing key, an empty value, a missing file and a missing section all give the default and
    // log nothing.
    EXPECT_EQ(CIniFileTools::readDoubleEntry(file, section, String("missing"), 1.5), 1.5);
    EXPECT_EQ(CIniFileTools::readDoubleEntry(file, section, String("empty"), 2.5), 2.5);
    EXPECT_EQ(CIniFileTools::readIntEntry(fromUtf8(folder.file("none.ini")), section, String("rotated")), 0);
    EXPECT_EQ(CIniFileTools::readDoubleEntry(file, String("Other.jpg"), String("brightness"), 3.0), 3.0);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_EQ(CIniFileTools::readDoubleEntry(file, section, String("bad"), 4.0), 4.0);
    EXPECT_EQ(log->entries.size(), 1u);
    // Guards against an infinite value from a number beyond the range of
    // double.
    EXPECT_EQ(CIniFileTools::readDoubleEntry(file, section, String("huge"), 5.0), 5.0);
    // The log was not cleared after "bad", so the entry for "huge" is the second.
    EXPECT_EQ(log->entries.size(), 2u);
}

TEST_F(IniFileTools, cutsLongValues)
{
    // Replaces the fixture's file. Of the 1500 digits 999 come back and the rest is cut off.
    testsupport::writeText(path, "[s]\nlong=" + std::string(1500, '7') + "\n");
    EXPECT_EQ(utf8(CIniFileTools::readStringEntry(file, String("s"), String("long"), String())).size(), 999u);
}

}
