// The skin check holds the data of each PNG and JNG image to the skin rows
// of the coding-ratio table, the one table the picture tools read too: taken
// at the row's bound, refused a byte below it, and a skin written at zlib's
// highest level loads whole.
#include "MNGTestFiles.h"

#include "codingratios/CodingRatios.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/mng/MNGChunkCheck.h"
#include "korvo/gui/mng/MNGLoader.h"

#include "support/ByteInStream.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::format::mng;
using codingratios::codingRatio;
using codingratios::ECoding;
using mngtest::Bytes;

namespace {

constexpr uint32_t largestSide = 16000;

// The stored bytes that the row lets stand for the units, rounded up: the
// fewest the check takes.
uint64_t leastStoredBytes(ECoding coding, uint64_t units)
{
    const codingratios::SCodingRatio& ratio = codingRatio(coding);
    return (units * ratio.bytes + ratio.units - 1) / ratio.units;
}

// A PNG of 16000 x 16000 RGBA pixels of 8 bits whose one IDAT chunk holds
// the bytes given; they need not decode, the check reads no data.
Bytes pngOfLargestSize(uint64_t idatBytes)
{
    Bytes file{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    mngtest::appendChunk(file, "IHDR", mngtest::headerChunkData(largestSide, largestSide));
    mngtest::appendChunk(file, "IDAT", Bytes(idatBytes, 0x5A));
    mngtest::appendChunk(file, "IEND", {});
    return file;
}

// The same PNG as an image of an MNG skin of its size.
Bytes mngOfLargestSize(uint64_t idatBytes)
{
    Bytes file = mngtest::mngFile(largestSide, largestSide, {});
    file.erase(file.end() - 12, file.end());
    const Bytes png = pngOfLargestSize(idatBytes);
    file.insert(file.end(), png.begin() + 8, png.end());
    mngtest::appendChunk(file, "MEND", {});
    return file;
}

// A JNG of 16000 x 16000 colour pixels whose one JDAT chunk holds the bytes
// given.
Bytes jngOfLargestSize(uint64_t jdatBytes)
{
    Bytes file{0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    mngtest::appendBigEndian(header, largestSide);
    mngtest::appendBigEndian(header, largestSide);
    // Colour, 8 bits, baseline, no alpha.
    header.insert(header.end(), {10, 8, 8, 0, 0, 0, 0, 0});
    mngtest::appendChunk(file, "JHDR", header);
    mngtest::appendChunk(file, "JDAT", Bytes(jdatBytes, 0x11));
    mngtest::appendChunk(file, "IEND", {});
    return file;
}

// Regression: the check kept its own ratios beside the table's skin rows,
// which no code read.
TEST(MNGChunkCheckRatios, holdEveryImageToItsSkinRow)
{
    const uint64_t pngBytes = leastStoredBytes(ECoding::skinPngDeflate, uint64_t{largestSide} * largestSide * 4);
    const uint64_t jngBytes = leastStoredBytes(ECoding::skinJngJpeg, uint64_t{largestSide / 8} * (largestSide / 8));
    const struct {
        const char* name;
        Bytes file;
        bool taken;
    } cases[] = {
        {"PNG at the deflate row", pngOfLargestSize(pngBytes), true},
        {"PNG a byte below it", pngOfLargestSize(pngBytes - 1), false},
        {"MNG image at the deflate row", mngOfLargestSize(pngBytes), true},
        {"MNG image a byte below it", mngOfLargestSize(pngBytes - 1), false},
        {"JNG at the JPEG row", jngOfLargestSize(jngBytes), true},
        {"JNG a byte below it", jngOfLargestSize(jngBytes - 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(picturesFitTheLimit(c.file.data(), static_cast<int32_t>(c.file.size())), c.taken);
    }
}

// The tightest a skin's PNG gets: one colour, zlib's highest level.
TEST(MNGChunkCheckRatios, takeAPictureOfOneColourAtTheHighestLevel)
{
    const mngtest::SPicture picture = mngtest::plainPicture(2048, 2048, {200, 120, 40, 255});
    const Bytes file = mngtest::pngFile(picture, SIZE_MAX, 9);
    const P<CMNGLoader> loader = adopt(new CMNGLoader);
    const P<IImage> image = loader->loadImage(
        adopt(new testsupport::CByteInStream(file, testsupport::uriOf("file:///a.png"))).get(), nullptr, false);
    ASSERT_TRUE(image);
    const auto& rgba = dynamic_cast<const IRGBAImage&>(*image);
    EXPECT_EQ(Bytes(rgba.getData(), rgba.getData() + rgba.getDataSize()), picture.rgba);
}

}
