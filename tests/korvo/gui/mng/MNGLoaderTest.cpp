// The MNG loader: which names it takes, PNG pictures as images, MNG files as
// animations only, files it refuses and libmng's errors.
#include "MNGTestFiles.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/PictureLimits.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/mng/MNGError.h"
#include "korvo/gui/mng/MNGLoader.h"

#include "support/ByteInStream.h"
#include "support/CaseName.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::format::mng;
using mngtest::Bytes;
using mngtest::SPicture;
using testsupport::CByteInStream;

namespace {

P<CByteInStream> streamOf(const Bytes& bytes, const std::string& uri)
{
    return adopt(new CByteInStream(bytes, uri.empty() ? nullptr : testsupport::uriOf(uri)));
}

// Red, green, and blue and grey with some alpha.
SPicture twoByTwo()
{
    return {2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 9, 8, 7, 64}};
}

Bytes pixelsOf(const IImage& image)
{
    const auto& rgba = dynamic_cast<const IRGBAImage&>(image);
    return Bytes(rgba.getData(), rgba.getData() + rgba.getDataSize());
}

struct SNameCase {
    const char* uri;
    bool image;
    bool animation;
};

class MNGLoaderNames : public testing::TestWithParam<SNameCase> {};

TEST_P(MNGLoaderNames, takesPictureAndAnimationExtensionsIgnoringCase)
{
    const SNameCase& name = GetParam();
    const P<IURI> uri = testsupport::uriOf(name.uri);
    EXPECT_EQ(CMNGLoader::canLoad(uri.get()), name.image);
    EXPECT_EQ(CMNGLoader::canLoadAnimation(uri.get()), name.animation);
}

INSTANTIATE_TEST_SUITE_P(Table, MNGLoaderNames,
                         testing::Values(SNameCase{"file:///skin/button.png", true, true},
                                         SNameCase{"file:///skin/BUTTON.PNG", true, true},
                                         SNameCase{"file:///skin/photo.jng", true, true},
                                         SNameCase{"file:///skin/spinner.mng", false, true},
                                         SNameCase{"file:///skin/spinner.MNG", false, true},
                                         SNameCase{"file:///skin/photo.jpg", false, false},
                                         SNameCase{"file:///skin/back.png.tga", false, false},
                                         SNameCase{"file:///skin/png", false, false}));

// A stream without a URI is no source of this loader (no null dereference).
TEST(MNGLoader, refusesAStreamWithoutURI)
{
    const Bytes file = mngtest::pngFile(twoByTwo());
    EXPECT_FALSE(CMNGLoader::canLoad(nullptr));
    EXPECT_FALSE(CMNGLoader::canLoadAnimation(nullptr));
    const P<CMNGLoader> loader = adopt(new CMNGLoader);
    EXPECT_FALSE(loader->loadImage(streamOf(file, "").get(), nullptr, false));
    EXPECT_FALSE(loader->loadAnimation(streamOf(file, "").get(), nullptr, false));
    EXPECT_THROW(loader->mustLoadImage(streamOf(file, "").get(), nullptr, false), CFileFormatNotSupportedError);
    EXPECT_THROW(loader->mustLoadAnimation(streamOf(file, "").get(), nullptr, false), CFileFormatNotSupportedError);
}

TEST(MNGLoader, loadsAPngAsItsFirstFrameInRedGreenBlueAlphaBytes)
{
    const P<CMNGLoader> loader = adopt(new CMNGLoader);
    const P<IImage> image =
        loader->mustLoadImage(streamOf(mngtest::pngFile(twoByTwo()), "file:///a.png").get(), nullptr, false);

    EXPECT_EQ(image->getSize(), (CSize{2, 2}));
    const P<IRGBAPixelFormat> format = mustCast<IRGBAImage>(image.get())->getRGBAPixelFormat();
    EXPECT_EQ(format->getBitsPerPixel(), 32);
    EXPECT_EQ(format->getRedShift(), 0);
    EXPECT_EQ(format->getGreenShift(), 8);
    EXPECT_EQ(format->getBlueShift(), 16);
    EXPECT_EQ(format->getAlphaShift(), 24);
    EXPECT_EQ(pixelsOf(*image), twoByTwo().rgba);
}

TEST(MNGLoader, loadsAnMngOnlyAsAnAnimation)
{
    const Bytes file = mngtest::mngFile(2, 2, {{twoByTwo(), 100}, {twoByTwo(), 100}});
    const P<CMNGLoader> loader = adopt(new CMNGLoader);

    EXPECT_FALSE(loader->loadImage(streamOf(file, "file:///a.mng").get(), nullptr, false));
    const P<IAnimation> animation = loader->loadAnimation(streamOf(file, "file:///a.mng").get(), nullptr, false);
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->getSize(), (CSize{2, 2}));
    EXPECT_FALSE(animation->isOpaque());
}

struct SHeaderlessCase {
    const char* name;
    Bytes file;
};

Bytes firstBytes(const Bytes& file, size_t count)
{
    return Bytes(file.begin(), file.begin() + static_cast<long>(count));
}

class MNGLoaderHeaderless : public testing::TestWithParam<SHeaderlessCase> {};

// A file that ended before its header made libmng call a time callback the
// header pass had not set.
TEST_P(MNGLoaderHeaderless, answersNullForARightNameWithoutAHeader)
{
    const Bytes& file = GetParam().file;
    const P<CMNGLoader> loader = adopt(new CMNGLoader);

    EXPECT_FALSE(loader->loadImage(streamOf(file, "file:///a.png").get(), nullptr, false));
    EXPECT_FALSE(loader->loadAnimation(streamOf(file, "file:///a.mng").get(), nullptr, false));
    EXPECT_THROW(loader->mustLoadImage(streamOf(file, "file:///a.png").get(), nullptr, false),
                 CFileFormatNotSupportedError);
    EXPECT_THROW(loader->mustLoadAnimation(streamOf(file, "file:///a.mng").get(), nullptr, false),
                 CFileFormatNotSupportedError);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MNGLoaderHeaderless,
    testing::Values(SHeaderlessCase{"text", {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '!', '!'}},
                    SHeaderlessCase{"empty", {}},
                    SHeaderlessCase{"cutInTheSignature", firstBytes(mngtest::pngFile(twoByTwo()), 5)},
                    SHeaderlessCase{"cutInTheHeader", firstBytes(mngtest::pngFile(twoByTwo()), 20)}),
    testsupport::SCaseName());

TEST(MNGLoader, reportsDamagedPixelDataWithLibmngsCodeAndText)
{
    Bytes file = mngtest::pngFile(twoByTwo());
    // The first byte of the IDAT data: signature 8, IHDR chunk 25, IDAT length and type 8.
    file[8 + 25 + 8] ^= 0xFF;
    const P<CMNGLoader> loader = adopt(new CMNGLoader);
    try {
        loader->loadImage(streamOf(file, "file:///a.png").get(), nullptr, false);
        FAIL() << "no error";
    } catch (const CMNGError& error) {
        EXPECT_EQ(error.getCode(), 5); // MNG_ZLIBERROR
        EXPECT_EQ(testsupport::utf8(error.getTitle()), "MNG Error");
        EXPECT_EQ(testsupport::utf8(error.getDescription()), "zlib encountered an error");
    }
}

// A gAMA chunk of gamma 1.0 changes the pixels; one with a wrong checksum is
// left out, as libmng leaves out any ancillary chunk that fails its check.
TEST(MNGLoader, leavesOutAnAncillaryChunkWithAWrongChecksum)
{
    const SPicture picture = twoByTwo();
    auto withGamma = [&](bool damaged) {
        Bytes file{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        mngtest::appendChunk(file, "IHDR", mngtest::headerChunkData(picture.width, picture.height));
        mngtest::appendChunk(file, "gAMA", {0, 1, 0x86, 0xA0});
        if (damaged)
            file.back() ^= 0xFF;
        mngtest::appendChunk(file, "IDAT", mngtest::compressedRows(picture, 6));
        mngtest::appendChunk(file, "IEND", {});
        return file;
    };
    const P<CMNGLoader> loader = adopt(new CMNGLoader);
    auto load = [&](const Bytes& file) {
        return pixelsOf(*loader->mustLoadImage(streamOf(file, "file:///a.png").get(), nullptr, false));
    };

    EXPECT_NE(load(withGamma(false)), picture.rgba);
    EXPECT_EQ(load(withGamma(true)), picture.rgba);
}

TEST(MNGLoader, keepsTheCodeAndTextInACopyOfItsError)
{
    const CMNGError error(1027, String("The CRC for this chunk is invalid"));
    const P<CException> copy = error.clone();
    const auto* mngCopy = dynamic_cast<const CMNGError*>(copy.get());
    ASSERT_NE(mngCopy, nullptr);
    EXPECT_EQ(mngCopy->getCode(), 1027);
    EXPECT_EQ(testsupport::utf8(mngCopy->getDescription()), "The CRC for this chunk is invalid");
    EXPECT_EQ(testsupport::utf8(CMNGError(5, String()).getDescription()), "Unspecified error");
}

// A tall PNG in many IDAT chunks: libmng's progressive refreshes cut its
// first frame into waits of 1 ms, and the frame stopped half drawn after 10.
TEST(MNGLoader, drawsATallPictureOfManyDataChunksWhole)
{
    SPicture picture{8, 256, {}};
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x)
            picture.rgba.insert(picture.rgba.end(), {static_cast<uint8_t>(y), static_cast<uint8_t>(x), 7, 255});
    }
    // Stored (level 0) data cut into pieces of about one row each.
    const Bytes file = mngtest::pngFile(picture, 33, 0);
    const P<CMNGLoader> loader = adopt(new CMNGLoader);

    const P<IImage> image = loader->mustLoadImage(streamOf(file, "file:///a.png").get(), nullptr, false);

    EXPECT_EQ(pixelsOf(*image), picture.rgba);
}

struct SHostileCase {
    const char* name;
    Bytes file;
    const char* uri;
};

class MNGLoaderHostileHeaders : public testing::TestWithParam<SHostileCase> {};

// A header may not force a canvas larger than the picture tools take.
TEST_P(MNGLoaderHostileHeaders, refusesPicturesLargerThanTheLimit)
{
    const P<CMNGLoader> loader = adopt(new CMNGLoader);
    const SHostileCase& hostile = GetParam();
    EXPECT_FALSE(loader->loadAnimation(streamOf(hostile.file, hostile.uri).get(), nullptr, false));
    EXPECT_THROW(loader->mustLoadAnimation(streamOf(hostile.file, hostile.uri).get(), nullptr, false),
                 CFileFormatNotSupportedError);
}

Bytes pngHeaderOnly(uint32_t width, uint32_t height)
{
    Bytes file{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    mngtest::appendChunk(file, "IHDR", mngtest::headerChunkData(width, height));
    return file;
}

// A 2 x 2 MNG whose frame is the picture of the chunk given, or a 2 x 2
// picture followed by the chunk.
Bytes mngAround(const std::string& type, const Bytes& data)
{
    // The signature and the MHDR chunk, without MEND.
    Bytes file = mngtest::mngFile(2, 2, {});
    file.erase(file.end() - 12, file.end());
    if (type == "MAGN")
        mngtest::appendPictureChunks(file, twoByTwo(), SIZE_MAX, 6);
    mngtest::appendChunk(file, type, data);
    if (type != "MAGN")
        mngtest::appendChunk(file, "IEND", {});
    mngtest::appendChunk(file, "MEND", {});
    return file;
}

// MAGN of objects 1 to 1, method 1, with the X factor given and the others 1.
Bytes magnification(uint16_t xFactor)
{
    return {0, 1, 0, 1, 1, static_cast<uint8_t>(xFactor >> 8), static_cast<uint8_t>(xFactor), 0, 1};
}

// Images inside an MNG file were sized by libmng in 32-bit arithmetic: a
// side of a billion pixels overflowed it into small buffers that libmng then
// ran past.
INSTANTIATE_TEST_SUITE_P(
    Inside, MNGLoaderHostileHeaders,
    testing::Values(SHostileCase{"imageWiderThanMemory", mngAround("IHDR", mngtest::headerChunkData(0x40000002, 2)),
                                 "file:///a.mng"},
                    SHostileCase{"imageTallerThanTheLimit",
                                 mngAround("IHDR", mngtest::headerChunkData(2, maxPictureSide + 1)),
                                 "file:///a.mng"},
                    SHostileCase{"magnifiedBeyondTheLimit", mngAround("MAGN", magnification(maxPictureSide / 2 + 1)),
                                 "file:///a.mng"}),
    testsupport::SCaseName());

// A picture of the size whose data is that of a 2 x 2 picture.
Bytes pngWithTheDataOf2By2(uint32_t width, uint32_t height)
{
    Bytes file = pngHeaderOnly(width, height);
    mngtest::appendChunk(file, "IDAT", mngtest::compressedRows(twoByTwo(), 9));
    mngtest::appendChunk(file, "IEND", {});
    return file;
}

// A 2 x 2 MNG of an image of the size with the data of a 2 x 2 picture.
Bytes mngWithTheDataOf2By2(uint32_t width, uint32_t height)
{
    Bytes file = mngtest::mngFile(2, 2, {});
    file.erase(file.end() - 12, file.end());
    mngtest::appendChunk(file, "IHDR", mngtest::headerChunkData(width, height));
    mngtest::appendChunk(file, "IDAT", mngtest::compressedRows(twoByTwo(), 9));
    mngtest::appendChunk(file, "IEND", {});
    mngtest::appendChunk(file, "MEND", {});
    return file;
}

// A JNG of the size in colour whose JPEG data is 100 bytes.
Bytes jngWith100Bytes(uint32_t width, uint32_t height)
{
    Bytes file{0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    mngtest::appendBigEndian(header, width);
    mngtest::appendBigEndian(header, height);
    // Colour, 8 bits, baseline, no alpha.
    header.insert(header.end(), {10, 8, 8, 0, 0, 0, 0, 0});
    mngtest::appendChunk(file, "JHDR", header);
    mngtest::appendChunk(file, "JDAT", Bytes(100, 0x11));
    mngtest::appendChunk(file, "IEND", {});
    return file;
}

// Regression: a PNG or JNG of a few bytes made a canvas and buffers of the
// size its header declares before libmng found its data too short. Deflate
// packs at most 1032 bytes in one, JPEG an 8 x 8 block in at least a bit.
INSTANTIATE_TEST_SUITE_P(
    Data, MNGLoaderHostileHeaders,
    testing::Values(SHostileCase{"pngOf16000With2By2Data", pngWithTheDataOf2By2(16000, 16000), "file:///a.png"},
                    SHostileCase{"jngOf16000With100Bytes", jngWith100Bytes(16000, 16000), "file:///a.jng"},
                    SHostileCase{"mngImageOf16000With2By2Data", mngWithTheDataOf2By2(16000, 16000),
                                 "file:///a.mng"}),
    testsupport::SCaseName());

INSTANTIATE_TEST_SUITE_P(
    Table, MNGLoaderHostileHeaders,
    testing::Values(SHostileCase{"pngTooWide", pngHeaderOnly(maxPictureSide + 1, 1), "file:///a.png"},
                    SHostileCase{"pngTooHigh", pngHeaderOnly(1, maxPictureSide + 1), "file:///a.png"},
                    SHostileCase{"pngHuge", pngHeaderOnly(0x7FFFFFFF, 0x7FFFFFFF), "file:///a.png"},
                    SHostileCase{"mngCanvasHuge", mngtest::mngFile(100000, 100000, {}), "file:///a.mng"},
                    SHostileCase{"mngCanvasEmpty", mngtest::mngFile(0, 0, {}), "file:///a.mng"}),
    testsupport::SCaseName());

TEST(MNGLoader, takesAMagnificationWithinTheLimit)
{
    const P<CMNGLoader> loader = adopt(new CMNGLoader);
    const Bytes file = mngAround("MAGN", magnification(3));
    EXPECT_TRUE(loader->loadAnimation(streamOf(file, "file:///a.mng").get(), nullptr, false));
}

TEST(MNGLoader, takesAPictureOfTheLimitsSize)
{
    const P<CMNGLoader> loader = adopt(new CMNGLoader);
    const SPicture picture = mngtest::plainPicture(maxPictureSide, 1, {1, 2, 3, 4});
    const P<IImage> image =
        loader->mustLoadImage(streamOf(mngtest::pngFile(picture), "file:///a.png").get(), nullptr, false);
    EXPECT_EQ(image->getSize(), (CSize{maxPictureSide, 1}));
}

TEST(MNGLoader, refusesNullSources)
{
    const P<CMNGLoader> loader = adopt(new CMNGLoader);
    EXPECT_THROW(loader->loadImage(static_cast<IInStream*>(nullptr), nullptr, false), CInvalidArgError);
    EXPECT_THROW(loader->loadImage(static_cast<IURI*>(nullptr), nullptr, false), CInvalidArgError);
    EXPECT_THROW(loader->loadAnimation(static_cast<IInStream*>(nullptr), nullptr, false), CInvalidArgError);
    EXPECT_THROW(loader->loadAnimation(static_cast<IURI*>(nullptr), nullptr, false), CInvalidArgError);
}

}
