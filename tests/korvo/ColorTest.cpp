/*
 * Checks CColor's text parsing and its packed value, which holds red in bits 0-7, green in bits
 * 8-15 and blue in bits 16-23. The text puts red first, so "#aabbcc" becomes 0xCCBBAA.
 */
#include "korvo/Color.h"

#include "korvo/Errors.h"
#include "support/ErrorText.h"

#include <gtest/gtest.h>

using namespace korvo;

TEST(Color, parsesHashAndSixHexDigitsIntoRedInTheLowByte)
{
    const std::pair<const char*, uint32_t> cases[] = {
        {"#FF0000", 0x0000FF}, {"#00FF00", 0x00FF00}, {"#0000FF", 0xFF0000},
        {"#aabbcc", 0xCCBBAA}, {"#AbCdEf", 0xEFCDAB}, {"#000000", 0x000000},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(CColor::parse(String(text)).getValue(), value) << text;
}

TEST(Color, refusesTextsThatAreNotHashAndSixDigitsWithTheColourError)
{
    for (const char* text : {"FF0000", "#FF00000", "#12345G", "#FFFFF", "", "x123456", "#12 456"})
        EXPECT_EQ(testsupport::errorText<CParseError>([&] { CColor::parse(String(text)); }),
                  "Error parsing color value.")
            << text;
}

// The position of the bad character decides the message: "#12345G" gives the colour error,
// "#G12345" the integer one.
TEST(Color, leavesANonDigitAfterTheHashToTheIntegerParser)
{
    EXPECT_EQ(testsupport::errorText<CParseError>([] { CColor::parse(String("#G12345")); }),
              "Error parsing integer.");
}

TEST(Color, splitsIntoItsChannels)
{
    const CColor color = CColor::fromRGB(0x12, 0x34, 0x56);
    // 0x12 + (0x34 << 8) + (0x56 << 16) = 0x563412.
    EXPECT_EQ(color.getValue(), 0x563412u);
    EXPECT_EQ(color.getRed(), 0x12);
    EXPECT_EQ(color.getGreen(), 0x34);
    EXPECT_EQ(color.getBlue(), 0x56);
    EXPECT_EQ(CColor(0xFF123456).getValue(), 0x123456u) << "bits 24-31 stay clear";
}
