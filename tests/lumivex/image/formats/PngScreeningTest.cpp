#include "PictureFormFixture.h"
#include "PngFiles.h"

#include "lumivex/image/formats/FreeImageMessages.h"
#include "lumivex/image/formats/PngChunks.h"

#include "support/FileText.h"

#include <zlib.h>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IImage;
using lvx::SPngFile;

class PngScreening : public PictureFormTest {
protected:
    // What FreeImage reports while the test reads.
    lvx::CFreeImageMessages freeImage;
};

std::string pngChunk(const std::string& type, const std::string& data)
{
    std::string chunk;
    appendPngChunk(chunk, type, data);
    return chunk;
}

// The head of a chunk that declares `length` bytes of data, and `held` of
// them.
std::string chunkDeclaring(const std::string& type, uint32_t length, size_t held)
{
    std::string chunk;
    appendPngNumber(chunk, length, 4);
    return chunk + type + std::string(held, 'x');
}

// The signature and the header chunk.
constexpr size_t pngStartBytes = 8 + 12 + 13;
// The end chunk, length, type and CRC.
constexpr size_t pngEndBytes = 12;

// A 16 x 16 grey picture, level x * 16 + y.
std::string smallGreyPng()
{
    return greyPng(
        16, 16, 8, [](uint32_t x, uint32_t y) { return x * 16 + y; }, std::nullopt);
}

// The file with the bytes put in before its end chunk.
std::string beforeTheEnd(const std::string& png, const std::string& bytes)
{
    return png.substr(0, png.size() - pngEndBytes) + bytes + png.substr(png.size() - pngEndBytes);
}

// 16000 x 16000 RGB pixels, their image data a deflate stream of 100 000
// bytes of zeros: every chunk whole, but far too few bytes for the pixels.
std::string hugePngOfLittleData()
{
    std::string header;
    appendPngNumber(header, 16000, 4);
    appendPngNumber(header, 16000, 4);
    header += std::string("\x08\x02\0\0\0", 5);
    const std::string zeros(100000, '\0');
    uLongf size = compressBound(static_cast<uLong>(zeros.size()));
    std::string compressed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(zeros.data()),
              static_cast<uLong>(zeros.size()), 9);
    compressed.resize(size);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", compressed)
        + pngChunk("IEND", "");
}

// Regression: libpng allocated and cleared what a chunk declared before it
// found the file too short: 2 GB and seconds for a file of 81 bytes (two
// such files in a folder took the program to 2.2 GB), and a gigabyte for a
// picture whose chunks are whole but whose image data is a few bytes. Such
// files are refused before FreeImage reads them.
TEST_F(PngScreening, refusesFilesThatCannotHoldWhatTheyDeclareBeforeFreeImageReadsThem)
{
    const std::string whole = smallGreyPng();
    const size_t imageData = pngStartBytes;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a text chunk of 2 GB after the header",
         whole.substr(0, pngStartBytes) + chunkDeclaring("tEXt", 0x7FFFFFFF, 40)},
        {"a text chunk of 2 GB after the image data",
         whole.substr(0, whole.size() - pngEndBytes) + chunkDeclaring("tEXt", 0x7FFFFFFF, 20)},
        {"an Exif chunk of 1 GB before the end", beforeTheEnd(whole, chunkDeclaring("eXIf", 0x40000000, 8))},
        {"image data cut short", whole.substr(0, imageData + 20)},
        {"no end chunk", whole.substr(0, whole.size() - pngEndBytes)},
        {"16000 x 16000 pixels in a hundred bytes", hugePngOfLittleData()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", " << c.bytes.size() << " bytes");
        expectRefused("a.png", c.bytes);
        EXPECT_EQ(freeImage.messages(), std::vector<std::string>{});
    }
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(PngScreening, loadsPicturesPackedAsTightAsDeflatePacksAndBesideLargeChunks)
{
    const auto level = [](uint32_t x, uint32_t y) { return x * 16 + y; };
    const std::string largeText =
        pngChunk("tEXt", "Comment" + std::string(1, '\0') + std::string(SPngFile::largestAncillaryData, 'c'));
    const struct {
        const char* name;
        std::string bytes;
        uint32_t side;
    } cases[] = {
        // One level throughout: each image data byte stands for about 1030.
        {"one level",
         greyPng(
             2048, 2048, 8, [](uint32_t, uint32_t) { return 0u; }, std::nullopt),
         2048},
        {"a text chunk above libpng's limit", beforeTheEnd(smallGreyPng(), largeText), 16},
        {"a private chunk above libpng's limit",
         beforeTheEnd(smallGreyPng(), pngChunk("prVt", std::string(SPngFile::largestAncillaryData + 1, 'p'))), 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeText(path("a.png"), c.bytes);
        for (const P<IImage>& image : {tools->loadImage(*uri("a.png"), nullptr),
                                       tools->loadThumbnail(*uri("a.png"), static_cast<int32_t>(c.side))}) {
            ASSERT_TRUE(image);
            EXPECT_EQ(image->getSize(), (korvo::CSize{static_cast<int32_t>(c.side), static_cast<int32_t>(c.side)}));
            const uint8_t last = c.side == 16 ? static_cast<uint8_t>(level(15, 15)) : 0;
            EXPECT_EQ(pixelAt(*image, 0, 0), (SPixel{0, 0, 0, 255}));
            EXPECT_EQ(pixelAt(*image, static_cast<int32_t>(c.side) - 1, static_cast<int32_t>(c.side) - 1),
                      (SPixel{last, last, last, 255}));
        }
    }
    EXPECT_EQ(freeImage.messages(), std::vector<std::string>{});
    EXPECT_TRUE(log->entries.empty());
}

// FreeImage is given the file without the ancillary chunks above libpng's
// limit; a chunk just at the limit and the critical chunks stay.
TEST_F(PngScreening, leavesOutTheAncillaryChunksAboveLibpngsLimit)
{
    const std::string start = smallGreyPng().substr(0, pngStartBytes);
    const std::string atLimit = pngChunk("zTXt", std::string(SPngFile::largestAncillaryData, 'z'));
    const std::string aboveLimit = pngChunk("iTXt", std::string(SPngFile::largestAncillaryData + 1, 'i'));
    const std::string rest = smallGreyPng().substr(pngStartBytes);
    testsupport::writeText(path("chunks.png"), start + atLimit + aboveLimit + rest);

    const std::optional<SPngFile> file = lvx::readPngFile(path("chunks.png"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width, 16u);
    EXPECT_EQ(file->height, 16u);
    EXPECT_TRUE(file->fileHoldsPixels());
    ASSERT_EQ(file->largeAncillaryChunks.size(), 1u);
    EXPECT_EQ(file->largeAncillaryChunks[0].offset, start.size() + atLimit.size());
    EXPECT_EQ(file->largeAncillaryChunks[0].bytes, aboveLimit.size());
    const std::optional<lvx::FileBytes> kept = lvx::readPngWithoutLargeChunks(path("chunks.png"), *file);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(std::string(kept->begin(), kept->end()) == start + atLimit + rest);
}

}
