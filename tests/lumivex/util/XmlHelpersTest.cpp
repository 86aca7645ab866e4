/*
 * Checks the helpers that turn numbers and strings into wx text and back, parse and search XML,
 * and word an exception for the log. The number tests depend on the numeric locale of the whole
 * process and the log test on the global log manager, so what a test changes there is put back
 * before it ends.
 */
#include "lumivex/util/ExceptionLog.h"
#include "lumivex/util/FileNameText.h"
#include "lumivex/util/XmlNumbers.h"
#include "lumivex/util/XmlTools.h"

#include <wx/xml/xml.h>

#include "support/RecordingLogManager.h"
#include "support/StringText.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using korvo::String;

// The C runtime's numeric locale set to one with a decimal comma for the
// object's lifetime; none when no such locale is installed.
class ScopedCommaLocale {
public:
    // With a null name setlocale only tells the current one. It is copied into a string because a
    // later setlocale call may overwrite the storage it points to.
    ScopedCommaLocale() : m_previous(std::setlocale(LC_NUMERIC, nullptr))
    {
        // Systems spell the same locale differently, so the names are tried in turn and the first
        // one accepted stays set.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_NUMERIC, name)) {
                active = true;
                return;
            }
        }
    }
    ~ScopedCommaLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    // A copy would set the locale back a second time, perhaps while another object still relies on
    // it.
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    bool active = false;

private:
    std::string m_previous;
};

TEST(XmlNumbers, writeAndReadNumbersWhateverTheLocale)
{
    // The texts have six significant digits, as for a third, and a three-digit exponent, as in
    // "1e+020".
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.5, "0.5"},   {0.25, "0.25"},          {1.0, "1"},
                 {-0.1, "-0.1"}, {1.0 / 3.0, "0.333333"}, {1e20, "1e+020"}};
    ScopedCommaLocale comma;
    if (!comma.active)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Shows that the comma is really in force; otherwise the cases below would prove nothing about
    // the locale.
    EXPECT_EQ(lvx::localeDecimalPoint(), ",");
    for (const auto& c : cases) {
        const wxString text = lvx::doubleToText(c.value);
        EXPECT_EQ(text.ToStdString(), c.text);
        // The tolerance grows with the value, since the digits cut off do too: for 1e20 it is
        // 1e14.
        EXPECT_NEAR(lvx::textToDouble(text, 99.0), c.value, 1e-6 * std::abs(c.value));
    }
    // A comma is refused even while the locale uses it, so the fallback comes back instead of 0.5.
    EXPECT_EQ(lvx::textToDouble("0,5", 7.0), 7.0);
}

TEST(XmlNumbers, fallBackOnTextThatIsNoNumber)
{
    // The cases need the decimal point, which also shows that no earlier test left a comma locale
    // behind.
    EXPECT_EQ(lvx::localeDecimalPoint(), ".");
    // Guards against infinite tune values from numbers beyond the range of
    // double.
    for (const char* text : {"", "abc", "1.5x", " 1.5", "nan", "1e999", "-1e400"})
        EXPECT_EQ(lvx::textToDouble(text, 2.5), 2.5) << text;
    EXPECT_EQ(lvx::textToDouble("-1e2", 0.0), -100.0);
    EXPECT_EQ(lvx::intToText(-90).ToStdString(), "-90");
    EXPECT_EQ(lvx::intToText(2147483647).ToStdString(), "2147483647");
}

TEST(XmlTools, convertsTextBothWays)
{
    // Covers a two-byte letter, a character beyond the 16-bit range and a backslash that must stay
    // as it is.
    const std::string text = "caf\u00e9 \U0001F600 \\x";
    const wxString wide = lvx::toWxString(testsupport::fromUtf8(text));
    EXPECT_EQ(std::string(wide.utf8_str()), text);
    EXPECT_EQ(testsupport::utf8(lvx::fromWxString(wide)), text);
    EXPECT_TRUE(lvx::toWxString(String()).empty());
}

// A file name's byte that is no UTF-8 made wx write a history file whose
// attribute never ended, so that the picture's edits were lost.
TEST(XmlTools, readsAFileNamesBytesThatAreNoUtf8AsTheNameIsShown)
{
    // E9 on its own is no UTF-8, so it is taken as Latin-1 and comes out as the two bytes of the
    // accented letter.
    EXPECT_EQ(std::string(lvx::toWxString(lvx::stringOfFileName("caf\xE9.jpg")).utf8_str()), "caf\u00e9.jpg");
}

TEST(XmlTools, findsTheFirstChildOfAName)
{
    // The root starts with a text node, and "Item" and "items" differ from the name sought only by
    // case or length, so a loose comparison would show.
    const char text[] = "<root>text<item n='1'/><Item n='2'/><item n='3'/><items n='4'/></root>";
    // One less than the array's size leaves out the terminating zero.
    const auto document = lvx::parseXmlDocument(text, sizeof text - 1);
    wxXmlNode* root = document->GetRoot();
    ASSERT_NE(root, nullptr);
    wxXmlNode* item = lvx::findXmlChild(root, "item");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetAttribute("n"), "1");
    EXPECT_EQ(lvx::findXmlChild(root, "ITEM"), nullptr);
    EXPECT_EQ(lvx::findXmlChild(root, "ite"), nullptr);
    EXPECT_EQ(lvx::findXmlChild(nullptr, "item"), nullptr);
}

TEST(XmlTools, parsesQuietlyAndRefusesDeepNesting)
{
    const std::string broken = "<root><unclosed></root>";
    // Failure shows as a document without a root, not as a null document, so callers have to check
    // GetRoot().
    EXPECT_EQ(lvx::parseXmlDocument(broken.data(), broken.size())->GetRoot(), nullptr);
    EXPECT_EQ(lvx::loadXmlDocument(String("/nonexistent/history.xml"))->GetRoot(), nullptr);

    // Builds depth nested elements around the given text. The ">" inside the attribute value would
    // mislead a depth count that took each ">" for the end of a tag.
    const auto nested = [](int32_t depth, const std::string& inside) {
        std::string text;
        for (int32_t i = 0; i < depth; ++i)
            text += "<a x='>'>";
        text += inside;
        for (int32_t i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    // Exactly at the limit. The tags in the comment and the empty element inside must not count as
    // further levels, or this text would be refused.
    const std::string allowed = nested(lvx::maxXmlNesting, "<!-- <b><b> --><c/>");
    EXPECT_NE(lvx::parseXmlDocument(allowed.data(), allowed.size())->GetRoot(), nullptr);
    // Guards against wx tearing down a tree deeper than the stack allows.
    const std::string deep = nested(200000, "");
    EXPECT_EQ(lvx::parseXmlDocument(deep.data(), deep.size())->GetRoot(), nullptr);
}

TEST(ExceptionLog, writesTheLabelTitleAndDescription)
{
    const korvo::P<testsupport::CRecordingLogManager> log = korvo::adopt(new testsupport::CRecordingLogManager);
    const korvo::P<korvo::ILogManager> previous = std::exchange(korvo::ILogManager::global, log);
    lvx::logException(korvo::CError(String("It broke."), String("Trouble")), String("step one"));
    // Without a title the error shows as "Error", and an empty label leaves out the quotes as
    // well.
    lvx::logException(korvo::CError(String("Again.")), String());
    korvo::ILogManager::global = previous;
    EXPECT_EQ(log->entries,
              (std::vector<std::string>{"lvx: Exception during 'step one' (Trouble): It broke.",
                                        "lvx: Exception during (Error): Again."}));
}

}
