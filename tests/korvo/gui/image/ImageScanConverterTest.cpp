/*
 * Checks how scans of pixels pass from one RGBA layout to another, at three levels: the converter
 * itself, the factory that decides whether a pair of formats can be converted, and the manager
 * that asks its factories in turn. Most cases put literal or seeded bytes into a list scan, pull
 * the converter's lines and compare them byte by byte. Pixels are stored with the low byte first,
 * so a channel at shift 16 lies in byte 2. A fresh scan stands before its first line and yields
 * nothing until it is moved on.
 */
#include "korvo/gui/image/ImageConversionError.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/RGBAImageScanConverter.h"
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"

#include "korvo/gui/image/ImageTestSupport.h"
#include "support/ErrorText.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvo;
using namespace korvo::gui;
using namespace imagetest;

namespace {

// Stands for a format that is not RGBA, which the RGBA factory has to turn down. Its text shows up
// again in the expected error messages.
class COtherFormat : public CObject, public IPixelFormat {
public:
    String toString() const override { return String("other format"); }
};

// One line of the pixels in the source format, converted.
Bytes converted(const P<CRGBAPixelFormat>& source, const P<CRGBAPixelFormat>& destination, const Bytes& pixels)
{
    // The pixels must be whole ones, as the division drops a remainder: 8 bytes at 32 bits give a
    // width of 2.
    const int32_t width = static_cast<int32_t>(pixels.size()) / bytesPerPixel(source->getBitsPerPixel());
    const P<IImageScan> scan = adopt<IImageScan>(new CListScan(source, {0, 0, width, 1}, {pixels}));
    // The must form throws for a pair it cannot convert, so a refused case fails with an error
    // instead of a null converter being read below.
    const P<IImageScan> converter = adopt<CRGBAImageScanConverterFactory>(new CRGBAImageScanConverterFactory)
                                        ->mustCreateConverter(scan, destination.get());
    return joined(linesOf(*converter));
}

// A factory that makes no converter and notes that it was asked.
class CRecordingFactory : public CObject, public IImageScanConverterFactory {
public:
    // The string is shared by several factories and not owned, so it has to outlive them all.
    CRecordingFactory(std::string* asked, std::string name, bool converts)
        : m_asked(asked)
        , m_name(std::move(name))
        , m_converts(converts)
    {
    }
    // The name is noted before the answer is chosen, so a refusal leaves its trace too. A
    // converting factory hands back the source itself, which lets a test recognise the answer by
    // identity.
    P<IImageScan> createConverter(P<IImageScan> source, const IPixelFormat*) override
    {
        *m_asked += m_name;
        return m_converts ? source : nullptr;
    }
    P<IImageScan> mustCreateConverter(P<IImageScan> source, const IPixelFormat* format) override
    {
        return createConverter(source, format);
    }

private:
    std::string* m_asked;
    std::string m_name;
    bool m_converts;
};

}

// Every case runs one line through the converter. Channels are matched by meaning, not position,
// and a value is scaled by the two channels' maxima and rounded down.
TEST(RGBAImageScanConverter, mapsEveryChannelOntoTheDestinationsRange)
{
    const P<CRGBAPixelFormat> working = workingFormat();
    // Examples of the rounding: 5-bit red 16 becomes 16 * 255 / 31 = 131, and 1 becomes 8. The
    // other way, 8-bit red 128 becomes 128 * 31 / 255 = 15, stored as 15 << 11 = 0x7800; merely
    // dropping the low three bits would give 16.
    const struct {
        const char* what;
        P<CRGBAPixelFormat> source;
        P<CRGBAPixelFormat> destination;
        Bytes pixels;
        Bytes expected;
    } cases[] = {
        {"working to 24-bit RGB swaps bytes 0 and 2 and drops alpha",
         working,
         rgbFormat(),
         {1, 2, 3, 4, 0xFF, 0x80, 0x00, 0x7F},
         {3, 2, 1, 0x00, 0x80, 0xFF}},
        {"24-bit RGB to working makes a missing alpha opaque", rgbFormat(), working, {1, 2, 3}, {3, 2, 1, 0xFF}},
        // 16-bit red 31, 16, 1 (with alpha 1, 0, 1) and green, blue 0.
        {"5-bit red stretches to 8 bits",
         tgaFormat16(),
         working,
         {0x00, 0xFC, 0x00, 0x40, 0x00, 0x84},
         {0, 0, 255, 255, 0, 0, 131, 0, 0, 0, 8, 255}},
        // Red 255 and 128, green 255 and 0.
        {"8-bit red and green compress to 5 and 6 bits",
         working,
         format565(),
         {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0xFF},
         {0xE0, 0xFF, 0x00, 0x78}},
        {"a colour channel the source lacks becomes 0",
         newRGBAPixelFormat(8, 8, 0, 0, 0, 0, 0, 0, 0),
         working,
         {0x42},
         {0x00, 0x00, 0x42, 0xFF}},
        {"a destination channel of 0 bits stays 0",
         working,
         newRGBAPixelFormat(8, 0, 0, 8, 0, 0, 0, 0, 0),
         {1, 2, 3, 4},
         {2}},
    };
    // A mismatch does not end the loop, so the remaining cases still run, and the text tells which
    // one failed.
    for (const auto& c : cases)
        EXPECT_EQ(converted(c.source, c.destination, c.pixels), c.expected) << c.what;
}

TEST(RGBAImageScanConverter, toTheSameFormatCopiesTheBytes)
{
    // The fifth format has no alpha, so its byte 3 belongs to no channel and would be lost if the
    // pixel were rebuilt from its channels.
    const P<CRGBAPixelFormat> formats[] = {workingFormat(), rgbFormat(), tgaFormat16(), format565(),
                                           // Bits no channel covers come through too.
                                           newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 0),
                                           newRGBAPixelFormat(8, 3, 5, 3, 2, 2, 0, 0, 0)};
    for (const P<CRGBAPixelFormat>& format : formats) {
        const Bytes pixels = randomBytes(size_t(bytesPerPixel(format->getBitsPerPixel())) * 50, 7);
        // The destination is a new object with the same numbers, so the formats have to be
        // compared by value and not by pointer.
        EXPECT_EQ(
            converted(format,
                      newRGBAPixelFormat(format->getBitsPerPixel(), format->getRedBits(), format->getRedShift(),
                                         format->getGreenBits(), format->getGreenShift(), format->getBlueBits(),
                                         format->getBlueShift(), format->getAlphaBits(), format->getAlphaShift()),
                      pixels),
            pixels)
            << testsupport::utf8(format->toString());
    }
}

// Nothing is lost here because 8-bit channels map onto 8-bit channels one to one.
TEST(RGBAImageScanConverter, roundTripsBetweenLayoutsOfTheSameDepths)
{
    const Bytes pixels = randomBytes(3 * 64, 11);
    // The inner call runs first and adds an opaque alpha, which the outer one drops again. Random
    // alpha bytes can only survive where both layouts have the channel, hence the second pair of
    // formats below.
    EXPECT_EQ(converted(workingFormat(), rgbFormat(), converted(rgbFormat(), workingFormat(), pixels)), pixels);
    const Bytes withAlpha = randomBytes(4 * 64, 12);
    EXPECT_EQ(converted(rgbaFormat(), workingFormat(), converted(workingFormat(), rgbaFormat(), withAlpha)),
              withAlpha);
}

// A 32-bit channel made its table's maximum by shifting 1 by 32, and shifts
// of 32 and more were taken modulo 32.
TEST(RGBAImageScanConverter, handles32BitChannelsAndShiftsOutsideThePixel)
{
    // The expected bytes tell a channel outside the pixel from one wrapped modulo 32. Alpha at 40
    // would wrap to 8 and read the 2, red at -8 would wrap to 24 and read the 4, and a destination
    // alpha at 32 would be mixed into byte 0. A channel that exists but lies outside reads 0,
    // while an alpha of 0 bits counts as opaque.
    const struct {
        const char* what;
        P<CRGBAPixelFormat> source;
        P<CRGBAPixelFormat> destination;
        Bytes pixels;
        Bytes expected;
    } cases[] = {
        {"an 8-bit alpha onto 32 bits",
         workingFormat(),
         newRGBAPixelFormat(32, 0, 0, 0, 0, 0, 0, 32, 0),
         {1, 2, 3, 0xFF, 1, 2, 3, 0},
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {"a missing alpha as a full 32-bit one",
         rgbFormat(),
         newRGBAPixelFormat(32, 0, 0, 0, 0, 0, 0, 32, 0),
         {1, 2, 3},
         {0xFF, 0xFF, 0xFF, 0xFF}},
        {"a destination alpha shifted past the pixel is left out",
         workingFormat(),
         newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 32),
         {1, 2, 3, 4},
         {1, 2, 3, 0}},
        {"a source alpha shifted past the pixel reads 0",
         newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 40),
         workingFormat(),
         {1, 2, 3, 4},
         {1, 2, 3, 0}},
        {"a negative source shift reads 0",
         newRGBAPixelFormat(32, 8, -8, 8, 8, 8, 0, 8, 24),
         workingFormat(),
         {1, 2, 3, 4},
         {1, 2, 0, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(converted(c.source, c.destination, c.pixels), c.expected) << c.what;
}

// Source channels of up to 32 bits made tables of 2^bits entries.
TEST(RGBAImageScanConverterFactory, answersNullForChannelsOfMoreThan16SourceBits)
{
    const P<CRGBAImageScanConverterFactory> factory = adopt(new CRGBAImageScanConverterFactory);
    // The first format is just over the limit with 17 bits of red; the second has a single 32-bit
    // alpha. The limit concerns the source only, as a 32-bit destination channel is converted in
    // the test above.
    const P<CRGBAPixelFormat> wide[] = {newRGBAPixelFormat(32, 17, 0, 8, 17, 7, 25, 0, 0),
                                        newRGBAPixelFormat(32, 0, 0, 0, 0, 0, 0, 32, 0)};
    for (const P<CRGBAPixelFormat>& source : wide) {
        const P<IImageScan> scan = adopt<IImageScan>(new CListScan(source, {0, 0, 1, 1}, {{1, 2, 3, 4}}));
        EXPECT_FALSE(factory->createConverter(scan, workingFormat().get())) << testsupport::utf8(source->toString());
        EXPECT_THROW(factory->mustCreateConverter(scan, workingFormat().get()), CImageConversionError);
    }
    // Exactly 16 bits are still accepted. 0xFFFF becomes 255, and 0x8000 becomes 32768 * 255 /
    // 65535 = 127, the 0x7F expected below.
    const P<IImageScan> scan16 = adopt<IImageScan>(
        new CListScan(newRGBAPixelFormat(16, 16, 0, 0, 0, 0, 0, 0, 0), {0, 0, 2, 1}, {{0xFF, 0xFF, 0x00, 0x80}}));
    EXPECT_EQ(joined(linesOf(*factory->mustCreateConverter(scan16, workingFormat().get()))),
              (Bytes{0, 0, 0xFF, 0xFF, 0, 0, 0x7F, 0xFF}));
    // A constructor cannot answer null, so a converter built without the factory reports the same
    // format by throwing.
    EXPECT_THROW(adopt(new CRGBAImageScanConverter(
                     adopt<IImageScan>(new CListScan(wide[1], {0, 0, 1, 1}, {{1, 2, 3, 4}})), *workingFormat())),
                 CInvalidArgError);
}

TEST(RGBAImageScanConverterFactory, answersNullForFormatsThatAreNotRGBA)
{
    const P<CRGBAImageScanConverterFactory> factory = adopt(new CRGBAImageScanConverterFactory);
    const P<COtherFormat> other = adopt(new COtherFormat);
    const P<IImageScan> rgbaSource = adopt<IImageScan>(new CListScan(rgbFormat(), {0, 0, 1, 1}, {{1, 2, 3}}));
    const P<IImageScan> otherSource = adopt<IImageScan>(new CListScan(other, {0, 0, 1, 1}, {{1, 2, 3}}));
    EXPECT_FALSE(factory->createConverter(rgbaSource, other.get()));
    // A null destination counts as a format that cannot be converted: the answer is null, not an
    // exception.
    EXPECT_FALSE(factory->createConverter(rgbaSource, nullptr));
    EXPECT_FALSE(factory->createConverter(otherSource, workingFormat().get()));
    EXPECT_TRUE(factory->createConverter(rgbaSource, rgbFormat().get())) << "equal formats get a converter";
    // The detail is a whole sentence set into the general message, which is why the text ends in a
    // full stop, a bracket and another full stop.
    EXPECT_EQ(testsupport::errorText<CImageConversionError>(
                  [&] { factory->mustCreateConverter(rgbaSource, other.get()); }),
              "Error converting image data (Cannot convert from 'RGBA pixel format (bpp: 24, r: 8 bits at 0, "
              "g:8 bits at 8, b:8 bits at 16, a:0 bits at 0)' to 'other format'.).");
}

TEST(RGBAImageScanConverter, followsItsSourceLineByLine)
{
    // The area starts away from the origin, so the test notices if the converter does not hand the
    // rectangle on unchanged.
    const P<CListScan> source = adopt(new CListScan(rgbFormat(), {5, 6, 1, 3}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
    const P<IImageScan> converter = adopt<IImageScan>(new CRGBAImageScanConverter(source, *workingFormat()));
    EXPECT_EQ(converter->getRect(), (CRect{5, 6, 1, 3}));
    EXPECT_TRUE(workingFormat()->equals(converter->getPixelFormat().get()));
    // One pixel takes 4 bytes in the destination, although the source's line has 3.
    EXPECT_EQ(converter->getLineSize(0), 4);
    EXPECT_EQ(converter->getLine(0), nullptr) << "no line before the first";
    EXPECT_EQ(converter->skipLines(2), 2);
    EXPECT_EQ(converter->getLineIndex(), 1);
    EXPECT_EQ(Bytes(converter->getLine(0), converter->getLine(0) + 4), (Bytes{6, 5, 4, 0xFF}));
    ASSERT_TRUE(converter->nextLine());
    EXPECT_EQ(converter->getLine(0)[0], 9);

    // At the last line nextLine answers false and the line stays converted.
    const int32_t readsBefore = source->linesRead;
    EXPECT_FALSE(converter->nextLine());
    EXPECT_EQ(converter->getLine(0)[0], 9);
    EXPECT_EQ(source->linesRead, readsBefore);

    converter->rewind();
    EXPECT_EQ(converter->getLineIndex(), -1);
    ASSERT_TRUE(converter->nextLine());
    // After the rewind the first line has to be converted again; a kept last line would still give
    // 9 here.
    EXPECT_EQ(converter->getLine(0)[0], 3);
    EXPECT_THROW(converter->getLine(1), CInvalidArgError);
    EXPECT_THROW(converter->getLineSize(1), CInvalidArgError);
}

// The converter trusted the source's lines to hold its area.
TEST(RGBAImageScanConverter, refusesASourceWhoseLinesAreShorterThanItsArea)
{
    // Two pixels of 24 bits need 6 bytes, but the line has 3. The constructor must notice this,
    // before any line is converted.
    const P<IImageScan> source = adopt<IImageScan>(new CListScan(rgbFormat(), {0, 0, 2, 1}, {{1, 2, 3}}));
    EXPECT_THROW(adopt(new CRGBAImageScanConverter(source, *workingFormat())), CInvalidArgError);
}

TEST(ImageScanConverterManager, asksItsFactoriesFromTheLastAddedToTheFirst)
{
    std::string asked;
    const P<CImageScanConverterManager> manager = adopt(new CImageScanConverterManager);
    // Kept in a variable because it is removed by pointer further down.
    const P<IImageScanConverterFactory> first =
        adopt<IImageScanConverterFactory>(new CRecordingFactory(&asked, "1", true));
    manager->addFactory(first);
    manager->addFactory(adopt<IImageScanConverterFactory>(new CRecordingFactory(&asked, "2", false)));
    manager->addFactory(adopt<IImageScanConverterFactory>(new CRecordingFactory(&asked, "3", false)));
    const P<IImageScan> source = adopt<IImageScan>(new CListScan(rgbFormat(), {0, 0, 1, 1}, {{1, 2, 3}}));

    // The two newer factories answer null, so the oldest decides, and its answer comes back
    // unwrapped. Source and destination formats are equal, yet the factories are asked all the
    // same.
    EXPECT_TRUE(manager->createConverter(source, rgbFormat().get()) == source);
    EXPECT_EQ(asked, "321");

    asked.clear();
    EXPECT_TRUE(manager->removeFactory(first.get()));
    EXPECT_FALSE(manager->removeFactory(first.get()));
    // With the only converting factory gone the search runs through the other two and ends in
    // null.
    EXPECT_FALSE(manager->createConverter(source, rgbFormat().get()));
    EXPECT_EQ(asked, "32");
}

TEST(ImageScanConverterManager, mustCreateConverterNamesBothFormatsWhenNoFactoryConverts)
{
    const P<CImageScanConverterManager> manager = adopt(new CImageScanConverterManager);
    manager->addFactory(adopt<IImageScanConverterFactory>(new CRGBAImageScanConverterFactory));
    const P<COtherFormat> other = adopt(new COtherFormat);
    const P<IImageScan> source = adopt<IImageScan>(new CListScan(workingFormat(), {0, 0, 1, 1}, {{1, 2, 3, 4}}));
    // The wording is the manager's own and differs from the RGBA factory's "Cannot convert from".
    EXPECT_EQ(
        testsupport::errorText<CImageConversionError>([&] { manager->mustCreateConverter(source, other.get()); }),
        "Error converting image data (No suitable converter could be created from 'RGBA pixel format (bpp: "
        "32, r: 8 bits at 16, g:8 bits at 8, b:8 bits at 0, a:8 bits at 24)' to 'other format'.).");
    // The same manager converts once the destination is RGBA, so the failure above was due to the
    // format and not to the set-up.
    EXPECT_TRUE(manager->mustCreateConverter(source, rgbFormat().get()));
}

TEST(ImageConversionError, describesTheFailureWithOrWithoutDetails)
{
    const CImageConversionError withDetails(String("two formats"));
    EXPECT_EQ(testsupport::utf8(withDetails.getDescription()), "Error converting image data (two formats).");
    EXPECT_EQ(testsupport::utf8(withDetails.getTitle()), "Error");
    EXPECT_EQ(testsupport::utf8(CImageConversionError().getDescription()), "Error converting image data.");
    // The copy comes back as the base type. The cast shows that it is still a conversion error,
    // and the description that its details were copied too.
    const P<CException> copy = withDetails.clone();
    EXPECT_TRUE(dynamic_cast<CImageConversionError*>(copy.get()));
    EXPECT_EQ(testsupport::utf8(copy->getDescription()), "Error converting image data (two formats).");
}
