// The TGA loader: which sources are TGA, row orders, run-length packets,
// skipped fields, pixel formats and the opaque flag, short files, and headers
// that promise more than a file can hold.
#include "ImageTestSupport.h"
#include "LoaderTestSupport.h"
#include "TGATestFiles.h"

#include "korvo/BoxedValues.h"
#include "korvo/CValueList.h"
#include "korvo/Errors.h"
#include "korvo/gui/image/PictureLimits.h"
#include "korvo/gui/image/TGAImageLoader.h"

#include "support/ByteInStream.h"
#include "support/CaseName.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace korvo;
using namespace korvo::gui;
using imagetest::Bytes;
using testsupport::CByteInStream;
using tgatest::STGAFile;

namespace {

// The default name ends in .tga, since the loader goes by the name. An empty uri makes a stream
// with no URI at all, and size decides whether the stream tells its length, which matters for raw
// files that are too short.
P<CByteInStream> streamOf(const Bytes& bytes, const std::string& uri = "file:///skin/back.tga",
                          CByteInStream::ESize size = CByteInStream::ESize::told)
{
    return adopt(new CByteInStream(bytes, uri.empty() ? nullptr : testsupport::uriOf(uri),
                                   CByteInStream::EReset::offered, size));
}

// The loader's null for a refused source passes through the cast, so callers can test the result,
// while errors are thrown on. The new pointer is made in the same expression, while the one
// loadImage returned still exists.
P<IRGBAImage> load(IInStream* stream, const IValueList* options = nullptr)
{
    const P<CTGAImageLoader> loader = adopt(new CTGAImageLoader);
    return P<IRGBAImage>(cast<IRGBAImage>(loader->loadImage(stream, options, false).get()));
}

P<IRGBAImage> load(const STGAFile& file)
{
    return load(streamOf(file.bytes()).get());
}

// Four 32-bit pixels, each byte telling the pixel's place in the file.
const Bytes p0{0x10, 0x11, 0x12, 0xFF};
const Bytes p1{0x20, 0x21, 0x22, 0xFF};
const Bytes p2{0x30, 0x31, 0x32, 0xFF};
const Bytes p3{0x40, 0x41, 0x42, 0xFF};

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// The low four bits of the descriptor count the alpha bits, 0x10 means that rows run right to left
// and 0x20 that the top row comes first. 0x08 is thus a bottom-up file with 8 bits of alpha.
STGAFile twoByTwo(uint8_t descriptor)
{
    STGAFile file;
    file.width = 2;
    file.height = 2;
    file.descriptor = descriptor;
    file.pixelData = join({p0, p1, p2, p3});
    return file;
}

// --- which sources are TGA ---

struct SNameCase {
    const char* name;
    const char* uri;
    std::optional<bool> ignoreExtension;
    bool loaded;
};

class TGAImageLoaderNames : public testing::TestWithParam<SNameCase> {};

TEST_P(TGAImageLoaderNames, decodesOnlyTgaNamesUnlessTheOptionSaysSo)
{
    const SNameCase& name = GetParam();
    P<CValueList> options;
    if (name.ignoreExtension) {
        options = adopt(new CValueList(CValueList::ENameCase::sensitive));
        options->setBool(String(CTGAImageLoader::ignoreExtensionOption), *name.ignoreExtension);
    }
    const P<IRGBAImage> image = load(streamOf(twoByTwo(0x08).bytes(), name.uri).get(), options.get());
    EXPECT_EQ(static_cast<bool>(image), name.loaded);
}

// The last extension counts, in either case of letters, so back.tga.png is refused. A stream with
// no URI is treated like one with another name: it needs the option, and the option set to false
// is the same as none.
INSTANTIATE_TEST_SUITE_P(
    Table, TGAImageLoaderNames,
    testing::Values(SNameCase{"lowerCase", "file:///skin/back.tga", std::nullopt, true},
                    SNameCase{"upperCase", "file:///skin/BACK.TGA", std::nullopt, true},
                    SNameCase{"otherLastExtension", "file:///skin/back.tga.png", std::nullopt, false},
                    SNameCase{"otherNameIgnored", "file:///skin/back.png", true, true},
                    SNameCase{"otherNameOptionFalse", "file:///skin/back.png", false, false},
                    SNameCase{"noURIIgnored", "", true, true}, SNameCase{"noURI", "", std::nullopt, false}),
    testsupport::SCaseName());

// --- pixels ---

struct SRowCase {
    const char* name;
    uint8_t descriptor;
    Bytes topToBottom;
};

class TGAImageLoaderRows : public testing::TestWithParam<SRowCase> {};

TEST_P(TGAImageLoaderRows, placesTheFileRowsByTheDescriptor)
{
    const P<IRGBAImage> image = load(twoByTwo(GetParam().descriptor));
    ASSERT_TRUE(image);
    EXPECT_EQ(imagetest::bytesOf(*image), GetParam().topToBottom);
}

// The file holds the rows p0 p1 and p2 p3. Bottom-up order puts the second of them on top, and
// right-to-left swaps the pixels within each row, so 0x18 does both and yields p3 p2 p1 p0.
INSTANTIATE_TEST_SUITE_P(Table, TGAImageLoaderRows,
                         testing::Values(SRowCase{"bottomUp", 0x08, join({p2, p3, p0, p1})},
                                         SRowCase{"topDown", 0x28, join({p0, p1, p2, p3})},
                                         SRowCase{"bottomUpRightToLeft", 0x18, join({p3, p2, p1, p0})},
                                         SRowCase{"topDownRightToLeft", 0x38, join({p1, p0, p3, p2})}),
                         testsupport::SCaseName());

struct SPacketCase {
    const char* name;
    uint16_t width;
    uint16_t height;
    Bytes pixelData;
    Bytes topToBottom;
    // Bytes of the pixel data the loader takes; the rest stays in the stream.
    size_t bytesRead;
};

class TGAImageLoaderRunLength : public testing::TestWithParam<SPacketCase> {};

// The offset is checked as well as the pixels: the loader has to stop at the byte where the last
// pixel is complete, even if its packet claims more.
TEST_P(TGAImageLoaderRunLength, decodesPacketsAndReadsNoFurther)
{
    const SPacketCase& packets = GetParam();
    STGAFile file;
    file.imageType = 10;
    file.depth = 24;
    file.descriptor = 0x20;
    file.width = packets.width;
    file.height = packets.height;
    file.pixelData = packets.pixelData;
    const P<CByteInStream> stream = streamOf(file.bytes());

    const P<IRGBAImage> image = load(stream.get());

    ASSERT_TRUE(image);
    EXPECT_EQ(imagetest::bytesOf(*image), packets.topToBottom);
    // A file with nothing set consists of the header alone, so its size is where the pixel data
    // starts.
    EXPECT_EQ(stream->offset(), STGAFile().bytes().size() + packets.bytesRead);
}

const Bytes pixA{1, 2, 3};
const Bytes pixB{4, 5, 6};
const Bytes pixC{7, 8, 9};
// Follows the packets, so that reading too far moves the offset instead of hitting the end of the
// stream.
const Bytes unread{0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

// The high bit of a packet's first byte marks a run, and the low 7 bits hold the pixel count minus
// 1. 0x83 is a run of 4 taking 1 + 3 = 4 bytes; 0x02 is 3 raw pixels taking 1 + 9 = 10. 0x82 runs
// across the end of a 2-pixel row. 0x85 claims 6 pixels where 2 are left, and 0x04 claims 5, of
// which 2 are read: 1 + 6 = 7 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, TGAImageLoaderRunLength,
    testing::Values(
        SPacketCase{"runOfFour", 4, 1, join({{0x83}, pixA, unread}), join({pixA, pixA, pixA, pixA}), 4},
        SPacketCase{"rawOfThree", 3, 1, join({{0x02}, pixA, pixB, pixC, unread}), join({pixA, pixB, pixC}), 10},
        SPacketCase{"acrossRowEnds", 2, 2, join({{0x82}, pixA, {0x00}, pixB, unread}),
                    join({pixA, pixA, pixA, pixB}), 8},
        SPacketCase{"runCutAtTheLastPixel", 2, 1, join({{0x85}, pixA, unread}), join({pixA, pixA}), 4},
        SPacketCase{"rawCutAtTheLastPixel", 2, 1, join({{0x04}, pixA, pixB, unread}), join({pixA, pixB}), 7}),
    testsupport::SCaseName());

TEST(TGAImageLoader, readsNoPixelsForAWidthOfZero)
{
    STGAFile file;
    file.width = 0;
    file.height = 3;
    // A pixel is there to be read, so an offset of 18, the size of the header, proves that none
    // was taken.
    file.pixelData = p0;
    const P<CByteInStream> stream = streamOf(file.bytes());

    const P<IRGBAImage> image = load(stream.get());

    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize(), (CSize{0, 3}));
    EXPECT_EQ(stream->offset(), 18u);
}

TEST(TGAImageLoader, skipsTheIdAndTheColorMap)
{
    STGAFile file;
    file.depth = 24;
    file.colorMapType = 1;
    file.colorMapLength = 256;
    file.colorMapEntryBits = 24;
    file.id = {'s', 'k', 'i', 'n'};
    file.pixelData = pixA;
    // 18 bytes of header, 4 of ID, 256 x 3 = 768 of colour map and one pixel of 3. This makes sure
    // that the file really holds the parts the loader has to skip.
    ASSERT_EQ(file.bytes().size(), 18u + 4 + 768 + 3);

    const P<IRGBAImage> image = load(file);

    ASSERT_TRUE(image);
    EXPECT_EQ(imagetest::bytesOf(*image), pixA);
}

struct SFormatCase {
    const char* name;
    uint8_t depth;
    uint8_t alphaBits;
    // Bits per pixel, then bits and shift of red, green, blue, alpha.
    std::vector<int32_t> format;
};

class TGAImageLoaderFormats : public testing::TestWithParam<SFormatCase> {};

TEST_P(TGAImageLoaderFormats, splitsTheDepthIntoChannels)
{
    const SFormatCase& formatCase = GetParam();
    STGAFile file;
    file.depth = formatCase.depth;
    file.descriptor = formatCase.alphaBits;
    // Rounds the bits up to whole bytes: 15 bits take (15 + 7) / 8 = 2.
    file.pixelData = Bytes(static_cast<size_t>((formatCase.depth + 7) / 8), 0xFF);

    const P<IRGBAImage> image = load(file);

    ASSERT_TRUE(image);
    const P<IRGBAPixelFormat> format = image->getRGBAPixelFormat();
    EXPECT_EQ((std::vector<int32_t>{format->getBitsPerPixel(), format->getRedBits(), format->getRedShift(),
                                    format->getGreenBits(), format->getGreenShift(), format->getBlueBits(),
                                    format->getBlueShift(), format->getAlphaBits(), format->getAlphaShift()}),
              formatCase.format);
}

// Blue takes the lowest bits, then come green, red and alpha. At 16 bits, one alpha bit leaves 5
// for each colour, while without alpha green gets a sixth bit. At 32 bits without alpha the
// colours stay at 8 bits and the top byte is unused. A missing alpha still reports a shift, the
// one just above red.
INSTANTIATE_TEST_SUITE_P(Table, TGAImageLoaderFormats,
                         testing::Values(SFormatCase{"working32", 32, 8, {32, 8, 16, 8, 8, 8, 0, 8, 24}},
                                         SFormatCase{"noAlpha32", 32, 0, {32, 8, 16, 8, 8, 8, 0, 0, 24}},
                                         SFormatCase{"rgb24", 24, 0, {24, 8, 16, 8, 8, 8, 0, 0, 24}},
                                         SFormatCase{"alpha16", 16, 1, {16, 5, 10, 5, 5, 5, 0, 1, 15}},
                                         SFormatCase{"rgb565", 16, 0, {16, 5, 11, 6, 5, 5, 0, 0, 16}},
                                         SFormatCase{"rgb15", 15, 0, {15, 5, 10, 5, 5, 5, 0, 0, 15}}),
                         testsupport::SCaseName());

struct SOpaqueCase {
    const char* name;
    uint8_t depth;
    uint8_t descriptor;
    Bytes pixelData;
    bool opaque;
};

class TGAImageLoaderOpaque : public testing::TestWithParam<SOpaqueCase> {};

TEST_P(TGAImageLoaderOpaque, setsTheOpaqueFlagFromTheAlphaBytes)
{
    const SOpaqueCase& opaqueCase = GetParam();
    STGAFile file;
    file.width = 2;
    file.depth = opaqueCase.depth;
    file.descriptor = opaqueCase.descriptor;
    file.pixelData = opaqueCase.pixelData;

    const P<IRGBAImage> image = load(file);

    ASSERT_TRUE(image);
    EXPECT_EQ(image->isOpaque(), opaqueCase.opaque);
}

// One alpha byte below 255 is enough to clear the flag. Without alpha bits in the descriptor the
// image is opaque whatever the fourth byte holds, even 0.
INSTANTIATE_TEST_SUITE_P(
    Table, TGAImageLoaderOpaque,
    testing::Values(SOpaqueCase{"fullAlpha", 32, 0x08, {1, 2, 3, 255, 4, 5, 6, 255}, true},
                    SOpaqueCase{"oneAlphaBelowFull", 32, 0x08, {1, 2, 3, 255, 4, 5, 6, 254}, false},
                    SOpaqueCase{"noAlphaChannel", 24, 0x00, {1, 2, 3, 4, 5, 6}, true},
                    SOpaqueCase{"fourthByteNotAlpha", 32, 0x00, {1, 2, 3, 0, 4, 5, 6, 0}, true}),
    testsupport::SCaseName());

// --- refused and short files ---

struct SRefusedCase {
    const char* name;
    STGAFile file;
};

// Differs from a file that loads just in its image type, so the type must be what is refused.
STGAFile withType(uint8_t imageType)
{
    STGAFile file;
    file.imageType = imageType;
    file.pixelData = p0;
    return file;
}

STGAFile withDepth(uint8_t depth, uint8_t descriptor)
{
    STGAFile file;
    file.depth = depth;
    file.descriptor = descriptor;
    file.pixelData = p0;
    return file;
}

// pixelBytes is given apart from the size in the header, so that a test can make files that hold
// less than they promise.
STGAFile rawFile(uint16_t width, uint16_t height, uint8_t depth, size_t pixelBytes)
{
    STGAFile file;
    file.width = width;
    file.height = height;
    file.depth = depth;
    file.descriptor = 0;
    file.pixelData = Bytes(pixelBytes, 0x7F);
    return file;
}

STGAFile runLengthFile(uint16_t width, uint16_t height, Bytes pixelData)
{
    STGAFile file = rawFile(width, height, 24, 0);
    file.imageType = 10;
    file.pixelData = std::move(pixelData);
    return file;
}

class TGAImageLoaderRefused : public testing::TestWithParam<SRefusedCase> {};

TEST_P(TGAImageLoaderRefused, answersNullAndTheMustFormTheFormatError)
{
    const Bytes bytes = GetParam().file.bytes();
    const P<CTGAImageLoader> loader = adopt(new CTGAImageLoader);
    EXPECT_FALSE(loader->loadImage(streamOf(bytes).get(), nullptr, false));
    EXPECT_THROW(loader->mustLoadImage(streamOf(bytes).get(), nullptr, false), CFileFormatNotSupportedError);
}

INSTANTIATE_TEST_SUITE_P(Table, TGAImageLoaderRefused,
                         testing::Values(SRefusedCase{"colorMapped", withType(1)},
                                         SRefusedCase{"greyScale", withType(3)},
                                         SRefusedCase{"depthAbove32", withDepth(33, 0)}),
                         testsupport::SCaseName());

// Hostile headers: sizes were trusted before any pixel was read (huge
// allocations from a few bytes), and alpha bits above the depth made
// negative channel widths.
INSTANTIATE_TEST_SUITE_P(
    Hostile, TGAImageLoaderRefused,
    testing::Values(SRefusedCase{"widerThanTheLimit", rawFile(maxPictureSide + 1, 1, 24, (maxPictureSide + 1) * 3)},
                    SRefusedCase{"higherThanTheLimit", rawFile(1, maxPictureSide + 1, 24, (maxPictureSide + 1) * 3)},
                    SRefusedCase{"largestHeaderInAFewBytes", rawFile(65535, 65535, 32, 4)},
                    SRefusedCase{"rawBeyondTheStream", rawFile(100, 100, 32, 100 * 100 * 4 - 1)},
                    // 1000 x 1000 pixels take at least 7813 packets of 4 bytes.
                    SRefusedCase{"runLengthBeyondTheStream", runLengthFile(1000, 1000, Bytes(7813 * 4 - 1, 0xFF))},
                    SRefusedCase{"alphaBitsAboveTheDepth", withDepth(8, 0x09)},
                    SRefusedCase{"depthZero", withDepth(0, 0)}),
    testsupport::SCaseName());

// The near side of limits that Hostile cases overstep by one. A packet holds at most 128 pixels,
// so 1000000 pixels need 7812.5, rounded up to 7813 packets; 0xFF starts a run of 128, and the
// last run is cut. Alpha may take up the whole depth, 8 of 8 bits.
TEST(TGAImageLoader, takesHeadersAtTheLimits)
{
    EXPECT_TRUE(load(rawFile(maxPictureSide, 1, 24, maxPictureSide * 3)));
    EXPECT_TRUE(load(runLengthFile(1000, 1000, Bytes(7813 * 4, 0xFF))));
    EXPECT_TRUE(load(withDepth(8, 0x08)));
}

struct SShortCase {
    const char* name;
    Bytes bytes;
    // A raw file that is too short is refused as a format when its stream tells the size, so it
    // runs into the end of the stream just when the size is unknown.
    CByteInStream::ESize size;
};

class TGAImageLoaderShortFiles : public testing::TestWithParam<SShortCase> {};

// A file cut short is not treated as another format, so loadImage throws here too instead of
// answering null.
TEST_P(TGAImageLoaderShortFiles, throwTheEndOfStreamFromBothForms)
{
    const SShortCase& shortCase = GetParam();
    const P<CTGAImageLoader> loader = adopt(new CTGAImageLoader);
    EXPECT_THROW(loader->loadImage(streamOf(shortCase.bytes, "file:///a.tga", shortCase.size).get(), nullptr, false),
                 CEndOfStreamError);
    EXPECT_THROW(
        loader->mustLoadImage(streamOf(shortCase.bytes, "file:///a.tga", shortCase.size).get(), nullptr, false),
        CEndOfStreamError);
}

// count must not exceed the size, or the unsigned subtraction wraps to a huge length.
Bytes cut(Bytes bytes, size_t count)
{
    bytes.resize(bytes.size() - count);
    return bytes;
}

// A file that ends inside its 10 bytes of ID.
Bytes cutInsideTheId()
{
    STGAFile file;
    file.id = Bytes(10, 'x');
    return cut(file.bytes(), 5);
}

// In the last case 256 pixels take at least 2 packets, or 8 bytes, and the file has just 8, so its
// size alone does not refuse it. But 0x7F announces 128 raw pixels, or 384 bytes, and 7 follow, so
// decoding runs out.
INSTANTIATE_TEST_SUITE_P(Table, TGAImageLoaderShortFiles,
                         testing::Values(SShortCase{"header", Bytes(10, 0), CByteInStream::ESize::told},
                                         SShortCase{"identification", cutInsideTheId(), CByteInStream::ESize::told},
                                         SShortCase{"rawPixelsOfUnknownSize", cut(twoByTwo(0x08).bytes(), 1),
                                                    CByteInStream::ESize::unknown},
                                         // Enough bytes for the fewest packets, but the packets are raw.
                                         SShortCase{"runLengthPackets",
                                                    runLengthFile(256, 1, join({{0x7F}, Bytes(7, 1)})).bytes(),
                                                    CByteInStream::ESize::told}),
                         testsupport::SCaseName());

// --- URIs ---

class TGAImageLoaderURIs : public testing::Test {
protected:
    loadertest::ScopedMemoryFiles memory;
    P<CTGAImageLoader> loader = adopt(new CTGAImageLoader);
};

TEST_F(TGAImageLoaderURIs, opensATgaURI)
{
    memory.files().setFile("/skin/back.tga", twoByTwo(0x28).bytes());
    const P<IImage> image = loader->mustLoadImage(memory.uriOf("/skin/back.tga").get(), nullptr, false);
    EXPECT_EQ(imagetest::bytesOf(*mustCast<IRGBAImage>(image.get())), join({p0, p1, p2, p3}));
}

// No such file was set up, yet no missing-file error comes: the name is refused before anything is
// opened.
TEST_F(TGAImageLoaderURIs, opensNoURIOfAnotherName)
{
    EXPECT_FALSE(loader->loadImage(memory.uriOf("/skin/missing.png").get(), nullptr, false));
    try {
        loader->mustLoadImage(memory.uriOf("/skin/missing.png").get(), nullptr, false);
        FAIL() << "no error";
    } catch (const CFileFormatNotSupportedError& error) {
        EXPECT_EQ(testsupport::utf8(error.getDescription()),
                  "The format of file 'memory:/skin/missing.png' is not supported.");
    }
}

// The .tga name is accepted, so the loader tries to open the file, and even loadImage passes that
// failure on instead of answering null.
TEST_F(TGAImageLoaderURIs, passesTheErrorOfAMissingFile)
{
    EXPECT_THROW(loader->loadImage(memory.uriOf("/skin/missing.tga").get(), nullptr, false), CFileNotFoundError);
    EXPECT_THROW(loader->mustLoadImage(memory.uriOf("/skin/missing.tga").get(), nullptr, false), CFileNotFoundError);
}

TEST(TGAImageLoader, refusesNullSources)
{
    const P<CTGAImageLoader> loader = adopt(new CTGAImageLoader);
    // A bare nullptr would fit both the stream and the URI overload, so the casts choose one.
    EXPECT_THROW(loader->loadImage(static_cast<IInStream*>(nullptr), nullptr, false), CInvalidArgError);
    EXPECT_THROW(loader->loadImage(static_cast<IURI*>(nullptr), nullptr, false), CInvalidArgError);
    EXPECT_THROW(loader->mustLoadImage(static_cast<IURI*>(nullptr), nullptr, false), CInvalidArgError);
}

}
