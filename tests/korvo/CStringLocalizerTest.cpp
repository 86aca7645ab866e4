/*
 * Checks that a localizer returns a stored text for exactly its key and otherwise hands back the
 * caller's default. The single test runs one localizer through storing, replacing, storing a null
 * text and clearing, so each step builds on the one before.
 */
#include "korvo/CStringLocalizer.h"

#include <gtest/gtest.h>

using namespace korvo;

namespace {

class StringLocalizer : public testing::Test {
protected:
    // Compares the string objects, not their text, so a stored text that happened to read
    // "default" would not pass for the caller's own.
    bool answersDefault(const char* key)
    {
        const String defaultText("default");
        return m_localizer->getText(String(key), defaultText).get() == defaultText.get();
    }

    P<IStringLocalizer> m_localizer = adopt<IStringLocalizer>(new CStringLocalizer);
};

}

TEST_F(StringLocalizer, answersStoredTextsByExactKey)
{
    EXPECT_TRUE(answersDefault("korvo.CFileNotFoundError.Desc")) << "nothing stored yet";

    const String text("File %FILE% not found.");
    m_localizer->setText(String("korvo.CFileNotFoundError.Desc"), text);
    EXPECT_EQ(m_localizer->getText(String("korvo.CFileNotFoundError.Desc"), String("other")).get(), text.get())
        << "the stored text, placeholder and all";
    EXPECT_TRUE(answersDefault("korvo.cfilenotfounderror.desc")) << "case matters";
    EXPECT_TRUE(answersDefault("korvo.CFileNotFoundError")) << "the whole key must match";

    m_localizer->setText(String("korvo.CFileNotFoundError.Desc"), String("Replaced."));
    EXPECT_TRUE(m_localizer->getText(String("korvo.CFileNotFoundError.Desc"), String()).equals(String("Replaced.")));

    // Storing a null text succeeds, but later lookups fall back to the default.
    m_localizer->setText(String("empty"), String());
    EXPECT_TRUE(answersDefault("empty")) << "a null text stands for none";

    m_localizer->clear();
    EXPECT_TRUE(answersDefault("korvo.CFileNotFoundError.Desc"));
}
