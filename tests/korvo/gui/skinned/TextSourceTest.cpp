// Where text layers get their text: a key's localized text, else the
// window's own text with its styles, or a tab page's text.
#include "LayerTestSupport.h"

#include "korvo/CStringLocalizer.h"
#include "korvo/gui/skinned/LayerState.h"
#include "korvo/gui/widgets/CTabViewPage.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;
using testsupport::utf8;

namespace {

// Puts a localizer that knows the key "greeting" into the process-wide IStringLocalizer::global
// for the length of a test and restores the previous one in the destructor. The tests wrap a
// window or a tab page in a text source and call getText with a key, a default and an optional
// slot for styles. Text from a key or a default comes without styles; a window's own text brings
// them when they describe it.
class TextSource : public testing::Test {
protected:
    TextSource()
    {
        m_previous = IStringLocalizer::global;
        const P<CStringLocalizer> localizer = adopt(new CStringLocalizer);
        localizer->setText(String::fromLatin1Literal("greeting"), String::fromLatin1Literal("Hallo"));
        IStringLocalizer::global = localizer;
        window->setText(String::fromLatin1Literal("own text"));
    }
    ~TextSource() override { IStringLocalizer::global = m_previous; }

    P<skintest::CLayerTestWindow> window = adopt(new skintest::CLayerTestWindow);
    // The run covers the eight characters of "own text", so these styles describe the text the
    // constructor gives the window.
    P<ITextStyles> styles =
        adopt(new korvotest::CRunStyles(String::fromLatin1Literal("own text"), {{0, 8, nullptr}}));

private:
    P<IStringLocalizer> m_previous;
};

TEST_F(TextSource, aWindowSourceGivesTheKeysTextElseTheWindowsTextWithItsStyles)
{
    struct SCase {
        const char* name;
        String key;
        String defaultText;
        const char* text;
        bool withStyles;
    };
    const SCase cases[] = {
        {"a known key", String::fromLatin1Literal("greeting"), String(), "Hallo", false},
        {"an unknown key with a default", String::fromLatin1Literal("other"), String::fromLatin1Literal("Hi"), "Hi",
         false},
        {"no key", String(), String(), "own text", true},
    };
    window->setTextStyles(styles.get());
    const P<ITextSource> source = adopt(new CWindowTextSource(PFrail<IWindow>(window.get(), false)));
    for (const SCase& c : cases) {
        // The slot starts filled, so a null afterwards shows that getText cleared it rather than
        // left it alone.
        P<ITextStyles> given = adopt(new korvotest::CRunStyles(String(), {}));
        EXPECT_EQ(utf8(source->getText(c.key, c.defaultText, &given)), c.text) << c.name;
        EXPECT_EQ(given.get(), c.withStyles ? styles.get() : nullptr) << c.name;
        // A caller that wants no styles may pass null and gets the same text.
        EXPECT_EQ(utf8(source->getText(c.key, c.defaultText, nullptr)), c.text) << c.name;
    }
}

// Styles left from an earlier text would split the new one wrongly.
TEST_F(TextSource, aWindowSourceGivesNoStylesThatDoNotDescribeTheText)
{
    window->setTextStyles(styles.get());
    window->setText(String::fromLatin1Literal("new"));
    const P<ITextSource> source = adopt(new CWindowTextSource(PFrail<IWindow>(window.get(), false)));

    // Starts with the outdated styles themselves: they cover eight characters and the new text has
    // three, so the slot must come back empty.
    P<ITextStyles> given = styles;
    EXPECT_EQ(utf8(source->getText(String(), String(), &given)), "new");
    EXPECT_FALSE(given);
}

TEST_F(TextSource, aTabSourceGivesTheKeysTextElseThePagesTextWithoutStyles)
{
    const P<ITabViewPage> page = adopt(new CTabViewPage(String::fromLatin1Literal("Page one")));
    const P<ITextSource> source = adopt(new CTabTextSource(page));

    EXPECT_EQ(utf8(source->getText(String::fromLatin1Literal("greeting"), String(), nullptr)), "Hallo");
    P<ITextStyles> given = styles;
    EXPECT_EQ(utf8(source->getText(String(), String(), &given)), "Page one");
    EXPECT_FALSE(given);
    // The source made earlier gives the new name, so it reads the page at each call instead of
    // keeping a copy.
    page->setText(String::fromLatin1Literal("Renamed"));
    EXPECT_EQ(utf8(source->getText(String(), String(), &given)), "Renamed");
}

}
