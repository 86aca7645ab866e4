#include "lumivex/image/PictureToolsFixture.h"

namespace {

using namespace picturetest;
using korvo::P;
using korvo::String;
using korvo::gui::IImage;

class FreeImageToolsRotate : public PictureToolsTest {
protected:
    // A 4:4:4 JPEG of whole blocks (a multiple of 8 each way), quarters.
    std::string writeJpeg(const std::string& name, int32_t width, int32_t height)
    {
        const Bitmap bitmap = makeBitmap(width, height, 24, quarters);
        return saveWithFreeImage(bitmap.get(), FIF_JPEG, name, 95 | JPEG_SUBSAMPLING_444);
    }
    bool rotate(const std::string& name, double angle) { return tools->rotateJpegLossless(*uri(name), angle); }
    P<IImage> load(const std::string& name) { return tools->loadImage(*uri(name), nullptr); }
};

// Marker segments of every kind a camera or an editor leaves, put after
// the start of the file.
std::string withMetadata(const std::string& jpeg, const std::vector<std::string>& segments)
{
    std::string result = jpeg.substr(0, 2);
    for (const std::string& segment : segments)
        result += segment;
    return result + jpeg.substr(2);
}

std::string segment(uint8_t marker, const std::string& payload)
{
    const size_t length = payload.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                       static_cast<char>(length & 0xFF)}
    + payload;
}

TEST_F(FreeImageToolsRotate, turnsImagesClockwiseForPositiveAngles)
{
    const P<IImage> image = makeImage(5, 3, 8, quarters);
    const P<IImage> turned = tools->rotateImage(*image, 90);
    ASSERT_TRUE(turned);
    ASSERT_EQ(turned->getSize(), (korvo::CSize{3, 5}));
    // Clockwise: the top row of the result is the left column, read upwards.
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(pixelAt(*turned, x, y), quarters(y, 2 - x)) << x << "," << y;
    }
    const P<IImage> back = tools->rotateImage(*turned, -90);
    ASSERT_TRUE(back);
    EXPECT_EQ(pixelAt(*back, 4, 2), quarters(4, 2));
    EXPECT_EQ(alphaBitsOf(*turned), 0);
}

TEST_F(FreeImageToolsRotate, comesBackAfterFourQuarterTurns)
{
    const P<IImage> image = makeImage(7, 4, 8, [](int32_t x, int32_t y) {
        return SPixel{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 9, static_cast<uint8_t>(100 + x * y)};
    });
    P<IImage> turned = image;
    for (int turn = 0; turn < 4; ++turn)
        turned = tools->rotateImage(*turned, 90);
    ASSERT_TRUE(turned);
    ASSERT_EQ(turned->getSize(), image->getSize());
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 7; ++x)
            EXPECT_EQ(pixelAt(*turned, x, y), pixelAt(*image, x, y));
    }
}

TEST_F(FreeImageToolsRotate, turnsJpegFilesByQuarterTurnsOnly)
{
    const struct {
        double angle;
        bool done;
        bool changed;
        korvo::CSize size;
    } cases[] = {
        {0, true, false, {32, 16}},     {90, true, true, {16, 32}},   {-270, true, true, {16, 32}},
        {180, true, true, {32, 16}},    {-180, true, true, {32, 16}}, {270, true, true, {16, 32}},
        {-90, true, true, {16, 32}},    {45, false, false, {32, 16}}, {360, false, false, {32, 16}},
        {90.5, false, false, {32, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        const std::string original = testsupport::readText(writeJpeg("turn.jpg", 32, 16));
        EXPECT_EQ(rotate("turn.jpg", c.angle), c.done);
        EXPECT_EQ(testsupport::readText(path("turn.jpg")) != original, c.changed);
        const P<IImage> image = load("turn.jpg");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getSize(), c.size);
    }
    // -90 and 270 are the same turn.
    writeJpeg("a.jpg", 32, 16);
    writeJpeg("b.jpg", 32, 16);
    ASSERT_TRUE(rotate("a.jpg", -90) && rotate("b.jpg", 270));
    EXPECT_EQ(testsupport::readText(path("a.jpg")), testsupport::readText(path("b.jpg")));
}

TEST_F(FreeImageToolsRotate, turnsJpegsWithoutLoss)
{
    writeJpeg("lossless.jpg", 48, 24);
    const P<IImage> before = load("lossless.jpg");
    ASSERT_TRUE(rotate("lossless.jpg", 90));
    const P<IImage> quarter = load("lossless.jpg");
    ASSERT_TRUE(quarter);
    ASSERT_EQ(quarter->getSize(), (korvo::CSize{24, 48}));
    // Clockwise, within the rounding of the inverse transform.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{23, 0}, std::pair{0, 47}, std::pair{10, 30}}) {
        const SPixel got = pixelAt(*quarter, x, y);
        const SPixel want = pixelAt(*before, y, 23 - x);
        EXPECT_NEAR(got.blue, want.blue, 2);
        EXPECT_NEAR(got.green, want.green, 2);
        EXPECT_NEAR(got.red, want.red, 2);
    }
    ASSERT_TRUE(rotate("lossless.jpg", 90) && rotate("lossless.jpg", 180));
    const P<IImage> after = load("lossless.jpg");
    ASSERT_TRUE(after);
    for (int32_t y = 0; y < 24; ++y) {
        for (int32_t x = 0; x < 48; ++x)
            ASSERT_EQ(pixelAt(*after, x, y), pixelAt(*before, x, y)) << x << "," << y;
    }
}

TEST_F(FreeImageToolsRotate, keepsEveryMarker)
{
    const std::string exif = segment(0xE1, std::string("Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0", 20));
    const std::string xmp = segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42));
    const std::string icc = segment(0xE2, std::string("ICC_PROFILE\0\x01\x01profile bytes", 27));
    const std::string iptc = segment(0xED,
                                     std::string("Photoshop 3.0\0"
                                                 "8BIM\x04\x04\0\0\0\0\0\0",
                                                 26));
    const std::string plain = testsupport::readText(writeJpeg("plain.jpg", 32, 32));
    testsupport::writeText(path("tagged.jpg"), withMetadata(plain, {exif, xmp, icc, iptc}));
    ASSERT_TRUE(rotate("tagged.jpg", 90));
    const std::string turned = testsupport::readText(path("tagged.jpg"));
    for (const std::string& kept : {exif, xmp, icc, iptc})
        EXPECT_NE(turned.find(kept), std::string::npos);
    EXPECT_TRUE(load("tagged.jpg"));
    // Exiv2 reads no metadata beside a broken ICC profile: it stays as it
    // is, unturned, which the log says.
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_NE(log->entries[0].find("Metadata of '" + path("tagged.jpg") + "' kept unturned: "), std::string::npos)
        << log->entries[0];
}

// Regression: the transform wrote into the file it read, and a failure left
// the file in whatever state it had reached; a picture not made of whole
// blocks lost its edge pixels.
TEST_F(FreeImageToolsRotate, leavesTheFileAloneWhenItCannotTurnIt)
{
    // 37 rows cut the last row of blocks, which a quarter or a half turn
    // moves to an edge where it would have to be whole.
    const std::string ragged = testsupport::readText(writeJpeg("ragged.jpg", 32, 37));
    const std::string whole = testsupport::readText(writeJpeg("whole.jpg", 32, 16));
    testsupport::writeText(path("cut.jpg"), whole.substr(0, whole.size() / 2));
    testsupport::writeText(path("text.jpg"), "no picture in here");
    for (const char* name : {"ragged.jpg", "cut.jpg", "text.jpg"}) {
        SCOPED_TRACE(name);
        const std::string before = testsupport::readText(path(name));
        EXPECT_FALSE(rotate(name, 90));
        EXPECT_EQ(testsupport::readText(path(name)), before);
    }
    EXPECT_FALSE(rotate("missing.jpg", 90));
    EXPECT_FALSE(rotate("ragged.jpg", 180));
    EXPECT_EQ(testsupport::readText(path("ragged.jpg")), ragged);
    // The cut row stays at the bottom edge in a counter-clockwise turn.
    EXPECT_TRUE(rotate("ragged.jpg", 270));
    const std::vector<std::string> expected = {"cut.jpg", "ragged.jpg", "text.jpg", "whole.jpg"};
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
}

}
