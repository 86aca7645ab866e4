/*
 * Checks the object that describes how red, green, blue and alpha lie in a pixel: a total bit
 * count, plus a bit count and a shift per channel. formatOf builds formats from rows of plain
 * numbers, so that the equality and text tests can state layouts compactly. Arrays and channel
 * indexes use the order red, green, blue, alpha, and the named getters read the same values. The
 * numbers are taken as given, even a negative bit count; it is the image built on a format that
 * refuses one.
 */
#include "korvo/gui/image/RGBAPixelFormat.h"

#include "korvo/Errors.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;

namespace {

struct SFormatValues {
    int32_t bitsPerPixel, redBits, redShift, greenBits, greenShift, blueBits, blueShift, alphaBits, alphaShift;
};

P<CRGBAPixelFormat> formatOf(const SFormatValues& v)
{
    return newRGBAPixelFormat(v.bitsPerPixel, v.redBits, v.redShift, v.greenBits, v.greenShift, v.blueBits,
                              v.blueShift, v.alphaBits, v.alphaShift);
}

// A pixel format that is not RGBA.
class CNonRGBAFormat : public CObject, public IPixelFormat {};

}

TEST(RGBAPixelFormat, constructorsAgreeOnEveryChannel)
{
    // This is a 5-6-5 layout: red in bits 11 to 15, green in 5 to 10, blue in 0 to 4. Alpha has no
    // bits, yet its shift of 16 must still come through all three constructors.
    const int32_t bits[channelCount] = {5, 6, 5, 0};
    const int32_t shifts[channelCount] = {11, 5, 0, 16};
    const P<CRGBAPixelFormat> fromArrays = adopt(new CRGBAPixelFormat(16, bits, shifts));
    const P<CRGBAPixelFormat> fromValues = newRGBAPixelFormat(16, 5, 11, 6, 5, 5, 0, 0, 16);
    const P<CRGBAPixelFormat> copied =
        adopt(new CRGBAPixelFormat(static_cast<const IRGBAPixelFormat&>(*fromValues)));
    for (const CRGBAPixelFormat* format : {fromArrays.get(), fromValues.get(), copied.get()}) {
        EXPECT_EQ(format->getBitsPerPixel(), 16);
        for (int32_t channel = 0; channel < channelCount; ++channel) {
            EXPECT_EQ(format->getChannelBits(channel), bits[channel]) << channel;
            EXPECT_EQ(format->getChannelShift(channel), shifts[channel]) << channel;
        }
        EXPECT_EQ(format->getRedBits(), 5);
        EXPECT_EQ(format->getGreenShift(), 5);
        EXPECT_EQ(format->getBlueBits(), 5);
        EXPECT_EQ(format->getAlphaShift(), 16);
    }
    const P<CRGBAPixelFormat> empty = adopt(new CRGBAPixelFormat);
    EXPECT_EQ(empty->getBitsPerPixel(), 0);
    EXPECT_EQ(empty->getAlphaBits(), 0);
}

TEST(RGBAPixelFormat, channelIndexOutside0To3IsAnInvalidArgument)
{
    const P<CRGBAPixelFormat> format = newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    // With four channels, 4 is the first index past the end.
    EXPECT_THROW(format->getChannelBits(4), CInvalidArgError);
    EXPECT_THROW(format->getChannelShift(-1), CInvalidArgError);
}

TEST(RGBAPixelFormat, equalityComparesBitsPerPixelAndEveryBitCountAndShift)
{
    const SFormatValues working{32, 8, 16, 8, 8, 8, 0, 8, 24};
    const P<CRGBAPixelFormat> reference = formatOf(working);
    const struct {
        SFormatValues values;
        bool equal;
        const char* what;
    } cases[] = {
        {working, true, "the same layout in another object"},
        {{32, 8, 16, 8, 8, 8, 0, 0, 24}, false, "no alpha bits"},
        {{24, 8, 16, 8, 8, 8, 0, 8, 24}, false, "bits per pixel"},
        {{32, 8, 0, 8, 8, 8, 16, 8, 24}, false, "red and blue swapped"},
        {{32, 8, 16, 7, 8, 8, 0, 8, 24}, false, "green bits"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reference->equals(formatOf(c.values).get()), c.equal) << c.what;

    // The shift of an absent channel counts too.
    EXPECT_FALSE(formatOf({32, 8, 16, 8, 8, 8, 0, 0, 24})->equals(formatOf({32, 8, 16, 8, 8, 8, 0, 0, 0}).get()));
}

TEST(RGBAPixelFormat, isNeverEqualToNullOrAFormatThatIsNotRGBA)
{
    // All values are zero here, so a comparison that took a null or foreign format for an empty
    // one would find them equal.
    const P<CRGBAPixelFormat> format = adopt(new CRGBAPixelFormat);
    EXPECT_FALSE(format->equals(nullptr));
    const P<CNonRGBAFormat> other = adopt(new CNonRGBAFormat);
    EXPECT_FALSE(format->equals(other.get()));
}

TEST(RGBAPixelFormat, describesItselfWithTheFixedTemplate)
{
    EXPECT_EQ(testsupport::utf8(formatOf({32, 8, 16, 8, 8, 8, 0, 8, 24})->toString()),
              "RGBA pixel format (bpp: 32, r: 8 bits at 16, g:8 bits at 8, b:8 bits at 0, a:8 bits at 24)");
    EXPECT_EQ(testsupport::utf8(adopt(new CRGBAPixelFormat)->toString()),
              "RGBA pixel format (bpp: 0, r: 0 bits at 0, g:0 bits at 0, b:0 bits at 0, a:0 bits at 0)");
    // The values 1 to 8 all differ, so a bit count and a shift that changed places would show in
    // the text.
    EXPECT_EQ(testsupport::utf8(formatOf({-1, 1, 2, 3, 4, 5, 6, 7, 8})->toString()),
              "RGBA pixel format (bpp: -1, r: 1 bits at 2, g:3 bits at 4, b:5 bits at 6, a:7 bits at 8)");
}

TEST(RGBAPixelFormat, bytesPerPixelRoundUpToWholeBytes)
{
    // 15 bits spill into a second byte, (15 + 7) / 8 = 2, while 0 bits need none.
    const std::pair<int32_t, int32_t> cases[] = {{32, 4}, {24, 3}, {16, 2}, {15, 2}, {8, 1}, {1, 1}, {0, 0}};
    for (const auto& [bits, bytes] : cases)
        EXPECT_EQ(bytesPerPixel(bits), bytes) << bits << " bits";
}
