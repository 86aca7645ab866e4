/*
 * Checks where the text of what() lives when a wide description has to be converted: in a buffer
 * of the calling thread, which later calls on that thread may overwrite.
 */
#include "korvo/Errors.h"
#include "korvo/String.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

using korvo::CError;
using korvo::String;

TEST(ErrorWhat, eachThreadHasItsOwnBuffer)
{
    const CError mainError(String::fromWide(u"main thread \u00e9"));
    const char* mainText = mainError.what();
    ASSERT_STREQ(mainText, "main thread \xe9");

    std::thread([&] {
        const CError otherError(String::fromWide(u"other thread"));
        const char* otherText = otherError.what();
        EXPECT_NE(otherText, mainText);
        EXPECT_STREQ(otherText, "other thread");
        EXPECT_STREQ(mainText, "main thread \xe9") << "the other thread's call left this one alone";
    }).join();
    EXPECT_STREQ(mainText, "main thread \xe9");
}

TEST(ErrorWhat, bufferGrowsForLongerTextsAndIsReusedForShorterOnes)
{
    // A fresh thread brings no buffer from earlier tests, so the step from 2 to 1000 characters
    // really needs growth.
    std::thread([] {
        const CError shortError(String::fromWide(u"ab"));
        EXPECT_STREQ(shortError.what(), "ab");

        const std::u16string longWide(1000, u'x');
        const CError longError(String::fromWide(longWide.c_str()));
        const char* longText = longError.what();
        EXPECT_EQ(std::string(longText), std::string(1000, 'x'));

        const CError shorterError(String::fromWide(u"cd"));
        const char* shorterText = shorterError.what();
        // The long text was checked before this call because longText now points at the
        // overwritten buffer.
        EXPECT_EQ(shorterText, longText);
        EXPECT_STREQ(shorterText, "cd");
    }).join();
}
