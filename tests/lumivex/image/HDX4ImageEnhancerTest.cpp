/*
 * Exercises the HDX4 image enhancer first against a fake library and then against loaded ones. The
 * fake records its calls in order, counts references to its objects and can be told to make a step
 * fail. Tests compare that record and the pixels that come back, and many clear the record after
 * creation so that only the calls for one picture remain. The fake answers with the complement of
 * the bytes it was given, so a result that merely copies its input does not pass. The loading
 * tests at the end have no call record and judge by errors and pixel values.
 */
#include "FakeHDX4Library.h"
#include "PictureToolsFixture.h"

#include "lumivex/image/HDX4ImageEnhancer.h"

#include "korvo/Errors.h"

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IImage;
using lvx::CHDX4ImageEnhancer;
using lvx::IImageEnhancer;

// Joins title and description so that one string comparison covers both. A call that returns
// normally yields "no error", which makes a missing failure show up as a mismatch. Exceptions that
// are not a CError pass through to the test framework.
std::string errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const korvo::CError& error) {
        return testsupport::utf8(error.getTitle()) + ": " + testsupport::utf8(error.getDescription());
    }
    return "no error";
}

class HDX4ImageEnhancerWithFake : public testing::Test {
protected:
    P<IImageEnhancer> create() { return CHDX4ImageEnhancer::createWith(&FakeHDX4Library::getClassObject); }

    // As a fixture member it outlives the locals of a test body, so an enhancer made there can
    // still release its objects into it.
    FakeHDX4Library library;
};

// The factory is released as soon as the processor exists. The pixel format is set once here and
// is not repeated for each picture.
const std::vector<std::string> initCalls = {
    "DllGetClassObject processor factory",
    "CreateInstance processor",
    "factory.Release",
    "createEnhancer enhancer",
    "createImage",
    "setPixelFormat 2",
};

TEST_F(HDX4ImageEnhancerWithFake, makesTheLibrarysObjectsOnceAndReleasesThemInOrder)
{
    P<IImageEnhancer> enhancer = create();
    EXPECT_EQ(library.calls, initCalls);
    EXPECT_EQ(library.factoryReferences, 0);
    EXPECT_EQ(library.processorReferences, 1);
    library.calls.clear();
    // Drops the only reference, which destroys the enhancer. The library's objects must then go in
    // the reverse order of their creation.
    enhancer = nullptr;
    EXPECT_EQ(library.calls, (std::vector<std::string>{"image.Release", "enhancer.Release", "processor.Release"}));
    EXPECT_EQ(library.processorReferences + library.enhancerReferences + library.imageReferences, 0);
}

TEST_F(HDX4ImageEnhancerWithFake, passesRowsTopFirstAndReadsThemBack)
{
    const P<IImageEnhancer> enhancer = create();
    library.calls.clear();
    // Width and height differ so that swapped dimensions would show in setSize and in the number
    // of rows. A row is 4 pixels of 4 bytes, the 16 in the readRow entries.
    const P<IImage> image = makeImage(4, 5, 8, quarters);
    const P<IImage> result = enhancer->enhance(*image);
    EXPECT_EQ(library.calls,
              (std::vector<std::string>{"setSize 4 5", "writeRow 0", "writeRow 1", "writeRow 2", "writeRow 3",
                                        "writeRow 4", "setParameters 0 0x10000000 0 0 0 0", "process image",
                                        "readRow 0 16 16 0", "readRow 1 16 16 0", "readRow 2 16 16 0",
                                        "readRow 3 16 16 0", "readRow 4 16 16 0"}));
    ASSERT_TRUE(result);
    EXPECT_NE(result.get(), image.get());
    EXPECT_EQ(result->getSize(), (korvo::CSize{4, 5}));
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            const SPixel in = pixelAt(*image, x, y);
            // The complement is computed as an int and has to be cut back to a byte: ~10 is -11,
            // which becomes 245.
            const SPixel expected = {static_cast<uint8_t>(~in.blue), static_cast<uint8_t>(~in.green),
                                     static_cast<uint8_t>(~in.red), static_cast<uint8_t>(~in.alpha)};
            EXPECT_EQ(pixelAt(*result, x, y), expected);
        }
    }
    // The picture passed in must keep its pixels, since enhance delivers a separate one.
    EXPECT_EQ(pixelAt(*image, 1, 1), quarters(1, 1));
}

TEST_F(HDX4ImageEnhancerWithFake, letsALibraryThatBorrowsWorkInTheResultsOwnRows)
{
    // Has to be set before create(), because the enhancer asks for the buffer interface while it
    // is being made, as the reference count right after creation shows.
    library.offersImageBuffer = true;
    P<IImageEnhancer> enhancer = create();
    EXPECT_EQ(library.imageBufferReferences, 1);
    library.calls.clear();
    const P<IImage> image = makeImage(4, 5, 8, quarters);
    const P<IImage> result = enhancer->enhance(*image);
    // borrowPixels takes the place of setSize. The rows are still written and read through the
    // library, although the memory it works in belongs to the result.
    EXPECT_EQ(library.calls,
              (std::vector<std::string>{"borrowPixels 4 5", "writeRow 0", "writeRow 1", "writeRow 2", "writeRow 3",
                                        "writeRow 4", "setParameters 0 0x10000000 0 0 0 0", "process image",
                                        "readRow 0 16 16 0", "readRow 1 16 16 0", "readRow 2 16 16 0",
                                        "readRow 3 16 16 0", "readRow 4 16 16 0"}));
    ASSERT_TRUE(result);
    EXPECT_EQ(library.borrowed, dynamic_cast<korvo::gui::IRGBAImage&>(*result).getFirstRow());
    const SPixel in = pixelAt(*image, 3, 4);
    EXPECT_EQ(pixelAt(*result, 3, 4),
              (SPixel{static_cast<uint8_t>(~in.blue), static_cast<uint8_t>(~in.green), static_cast<uint8_t>(~in.red),
                      static_cast<uint8_t>(~in.alpha)}));
    library.calls.clear();
    enhancer = nullptr;
    // The additional interface is released first, ahead of the image; the rest follows in the
    // usual order.
    EXPECT_EQ(
        library.calls,
        (std::vector<std::string>{"imageBuffer.Release", "image.Release", "enhancer.Release", "processor.Release"}));
    EXPECT_EQ(library.imageBufferReferences, 0);
}

TEST_F(HDX4ImageEnhancerWithFake, optimizesInThePicturesOwnRowsWhereTheLibraryBorrowsThem)
{
    library.offersImageBuffer = true;
    const P<IImageEnhancer> enhancer = create();
    library.calls.clear();
    const P<IImage> image = makeImage(4, 5, 8, quarters);
    // True means the picture itself now holds the result, so the loop below compares with
    // quarters() and not with the overwritten pixels.
    ASSERT_TRUE(enhancer->enhanceInPlace(*image));
    // The rows are the library's picture as they stand: nothing written or
    // read back.
    EXPECT_EQ(library.calls,
              (std::vector<std::string>{"borrowPixels 4 5", "setParameters 0 0x10000000 0 0 0 0", "process image"}));
    EXPECT_EQ(library.borrowed, dynamic_cast<korvo::gui::IRGBAImage&>(*image).getFirstRow());
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            const SPixel in = quarters(x, y);
            EXPECT_EQ(pixelAt(*image, x, y),
                      (SPixel{static_cast<uint8_t>(~in.blue), static_cast<uint8_t>(~in.green),
                              static_cast<uint8_t>(~in.red), static_cast<uint8_t>(~in.alpha)}));
        }
    }
}

TEST_F(HDX4ImageEnhancerWithFake, leavesToANewPictureWhatItCannotOptimizeInPlace)
{
    // Red starts at bit 0, green at 8 and blue at 16, with no alpha: three bytes a pixel, which
    // cannot serve as the library's 32-bit rows.
    const auto rgb = korvo::gui::newRGBAPixelFormat(24, 8, 0, 8, 8, 8, 16, 0, 0);
    const struct {
        const char* name;
        bool borrowing;
        P<korvo::gui::IRGBAImage> image;
    } cases[] = {
        {"a library without the buffer face", false, makeImage(4, 5, 8, quarters)},
        {"another pixel format", true, korvo::gui::newRGBAImageFrom(*makeImage(4, 5, 8, quarters), *rgb)},
        {"under four pixels a side", true, makeImage(3, 5, 8, quarters)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        library.offersImageBuffer = c.borrowing;
        const P<IImageEnhancer> enhancer = create();
        library.calls.clear();
        // A refusal has to leave the picture as it was, so that the caller can still pass it to
        // enhance(). The bytes are copied first to prove it.
        const std::vector<uint8_t> before(c.image->getData(), c.image->getData() + c.image->getDataSize());
        EXPECT_FALSE(enhancer->enhanceInPlace(*c.image));
        // The refusal comes before any library call, even where the library does offer to borrow
        // rows.
        EXPECT_EQ(library.calls, std::vector<std::string>{});
        EXPECT_EQ(std::vector<uint8_t>(c.image->getData(), c.image->getData() + c.image->getDataSize()), before);
    }
}

TEST_F(HDX4ImageEnhancerWithFake, convertsOtherFormatsOnTheWayIn)
{
    const P<IImageEnhancer> enhancer = create();
    // 24 bits, bytes red, green, blue.
    const auto format = korvo::gui::newRGBAPixelFormat(24, 8, 0, 8, 8, 8, 16, 0, 0);
    const auto image = korvo::gui::newRGBAImage({4, 4}, *format);
    // The flat index relies on rows that follow each other without padding: 4 pixels of 3 bytes
    // make 12 bytes a row, 48 in all.
    for (int32_t i = 0; i < 16; ++i) {
        image->getData()[i * 3] = 10;
        image->getData()[i * 3 + 1] = 20;
        image->getData()[i * 3 + 2] = 30;
    }
    const P<IImage> result = enhancer->enhance(*image);
    // The fake's rows show what was written to it: 4 pixels widened to 4 bytes give 16, and red
    // 10, green 20, blue 30 arrive as blue, green, red.
    ASSERT_EQ(library.rows.size(), 4u);
    EXPECT_EQ(library.rows[2].size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(library.rows[2].begin(), library.rows[2].begin() + 3),
              (std::vector<uint8_t>{30, 20, 10}));
    const auto* rgba = dynamic_cast<korvo::gui::IRGBAImage*>(result.get());
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->getRGBAPixelFormat()->getBitsPerPixel(), 32);
    EXPECT_EQ(rgba->getRGBAPixelFormat()->getAlphaBits(), 8);
}

TEST_F(HDX4ImageEnhancerWithFake, convertsPicturesUnderFourPixelsASideWithoutTheLibrary)
{
    const P<IImageEnhancer> enhancer = create();
    library.calls.clear();
    // One short side is enough to bypass the library, whatever the other measures. The sources
    // have no alpha bits, yet the results must have 8, so a conversion still takes place.
    for (const korvo::CSize size : {korvo::CSize{3, 100}, korvo::CSize{100, 3}, korvo::CSize{1, 1}}) {
        const P<IImage> image = makeImage(size.width, size.height, 0, quarters);
        const P<IImage> result = enhancer->enhance(*image);
        ASSERT_TRUE(result);
        EXPECT_NE(result.get(), image.get());
        EXPECT_EQ(result->getSize(), size);
        EXPECT_EQ(alphaBitsOf(*result), 8);
    }
    EXPECT_TRUE(library.calls.empty());
}

TEST_F(HDX4ImageEnhancerWithFake, asksForTheToneOnlyProcessingWithoutTheModeFlag)
{
    const P<IImageEnhancer> enhancer = create();
    EXPECT_TRUE(enhancer->getModeFlag());
    // Changed after creation on purpose: the parameters are sent with each picture, so the flag
    // must take effect on the next one. A side of 4 is the smallest that reaches the library.
    enhancer->setModeFlag(false);
    EXPECT_FALSE(enhancer->getModeFlag());
    library.calls.clear();
    enhancer->enhance(*makeImage(4, 4, 8, quarters));
    EXPECT_NE(std::find(library.calls.begin(), library.calls.end(), "setParameters 0 0x20000000 0 0 0 0"),
              library.calls.end());
}

TEST_F(HDX4ImageEnhancerWithFake, namesTheStepThatFailed)
{
    // A step counts as failed both when its call fails and when it answers null, with the same
    // message. Getting the factory and making the processor share one message. setPixelFormat
    // makes no object, so it has no null case.
    const struct {
        const char* failing;
        const char* answeringNull;
        const char* error;
    } cases[] = {
        {"DllGetClassObject", "", "Error: Error creating image processor object."},
        {"", "DllGetClassObject", "Error: Error creating image processor object."},
        {"CreateInstance", "", "Error: Error creating image processor object."},
        {"", "CreateInstance", "Error: Error creating image processor object."},
        {"createEnhancer", "", "Error: Error creating image enhancer object."},
        {"", "createEnhancer", "Error: Error creating image enhancer object."},
        {"createImage", "", "Error: Error creating image object."},
        {"", "createImage", "Error: Error creating image object."},
        {"setPixelFormat", "", "Error: Error setting image pixel format."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.failing) + c.answeringNull);
        // A fresh fake for each case keeps the counts separate. The calls of create() are expected
        // to reach this one and not the fixture's.
        FakeHDX4Library failingLibrary;
        failingLibrary.failing = c.failing;
        failingLibrary.answeringNull = c.answeringNull;
        EXPECT_EQ(errorOf([this] { create(); }), c.error);
        // What was made is released again.
        EXPECT_EQ(failingLibrary.factoryReferences + failingLibrary.processorReferences
                      + failingLibrary.enhancerReferences + failingLibrary.imageReferences,
                  0);
    }
}

TEST_F(HDX4ImageEnhancerWithFake, namesTheStepOfAPictureThatFailed)
{
    const struct {
        const char* failing;
        const char* error;
    } cases[] = {
        {"setSize", "Error: Error changing image size."},
        {"writeRow", "Error: Error writing image data."},
        {"setParameters", "Error: Error setting processing parameters."},
        {"process", "Error: Error processing image."},
        {"readRow", "Error: Error reading image data."},
    };
    // One enhancer serves all the cases, so a failure in one picture must not spoil it for the
    // next; the last call, with no failure set, confirms that.
    const P<IImageEnhancer> enhancer = create();
    const P<IImage> image = makeImage(6, 4, 8, quarters);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        library.failing = c.failing;
        EXPECT_EQ(errorOf([&] { enhancer->enhance(*image); }), c.error);
        // Whichever step fails, the source picture stays untouched.
        EXPECT_EQ(pixelAt(*image, 2, 2), quarters(2, 2));
    }
    library.failing.clear();
    EXPECT_TRUE(enhancer->enhance(*image));
}

// Regression: the entry point's result was not examined, so a class object
// handed out by a failed call was used.
TEST_F(HDX4ImageEnhancerWithFake, trustsNoClassObjectOfAFailedCall)
{
    library.failingWithObject = "DllGetClassObject";
    EXPECT_EQ(errorOf([this] { create(); }), "Error: Error creating image processor object.");
    // The record ends with the entry point: neither CreateInstance nor Release may reach an object
    // that came from a failed call.
    EXPECT_EQ(library.calls, (std::vector<std::string>{"DllGetClassObject processor factory"}));
}

TEST(HDX4ImageEnhancerLoading, failsWithoutTheLibraryOrItsEntryPoint)
{
    EXPECT_EQ(errorOf([] { CHDX4ImageEnhancer::loadEntryPoint("NoSuchProcessor.dll"); }),
              "Error: Error loading image processor dll.");
    // A null entry point is reported as an error, with the message of a failed class object call,
    // and is not called.
    EXPECT_EQ(errorOf([] { CHDX4ImageEnhancer::createWith(nullptr); }),
              "Error: Error creating image processor object.");
}

TEST(HDX4ImageEnhancerLoading, optimizesThroughTheLibraryBesideTheProgram)
{
    const P<IImageEnhancer> enhancer = CHDX4ImageEnhancer::create();
    // A washed-out picture with transparent corners.
    const P<IImage> image = makeImage(40, 30, 8, [](int32_t x, int32_t y) {
        // Multiplying before dividing keeps the integer steps fine. The values run from 80 at (0,
        // 0) to 176 at (39, 29), where x + y is 68.
        const auto value = static_cast<uint8_t>(80 + (x + y) * 96 / 68);
        return SPixel{value, value, value, static_cast<uint8_t>((x < 2 && y < 2) ? 0 : 255)};
    });
    const P<IImage> result = enhancer->enhance(*image);
    ASSERT_TRUE(result);
    // The input here is 80 + 4 * 96 / 68 = 85, and 176 at the far end. Results below 40 and above
    // 215 show that the range was stretched.
    EXPECT_LT(pixelAt(*result, 2, 2).green, 40);
    EXPECT_GT(pixelAt(*result, 39, 29).green, 215);
    // Alpha has to survive the processing: (0, 0) lies in the transparent 2 by 2 block, (5, 5)
    // outside it.
    EXPECT_EQ(pixelAt(*result, 0, 0).alpha, 0);
    EXPECT_EQ(pixelAt(*result, 5, 5).alpha, 255);
    EXPECT_EQ(pixelAt(*image, 39, 29).green, 80 + 68 * 96 / 68);
}

TEST(HDX4ImageEnhancerLoading, optimizesInPlaceToTheBytesOfANewPicture)
{
    const P<IImageEnhancer> enhancer = CHDX4ImageEnhancer::create();
    const auto shaded = [](int32_t x, int32_t y) {
        // The highest values are 129, 118 and 149, so no channel wraps around.
        return SPixel{static_cast<uint8_t>(90 + x), static_cast<uint8_t>(70 + y + x / 2),
                      static_cast<uint8_t>(120 + y), 255};
    };
    const P<IImage> image = makeImage(40, 30, 8, shaded);
    // Must run before enhanceInPlace, which overwrites the picture both results start from.
    const P<IImage> result = enhancer->enhance(*image);
    ASSERT_TRUE(result);
    ASSERT_TRUE(enhancer->enhanceInPlace(*image));
    auto& inPlace = dynamic_cast<korvo::gui::IRGBAImage&>(*image);
    auto& made = dynamic_cast<korvo::gui::IRGBAImage&>(*result);
    ASSERT_EQ(inPlace.getDataSize(), made.getDataSize());
    EXPECT_EQ(std::vector<uint8_t>(inPlace.getData(), inPlace.getData() + inPlace.getDataSize()),
              std::vector<uint8_t>(made.getData(), made.getData() + made.getDataSize()));
    // Equal bytes would also come from two calls that did nothing, so the pixel must differ from
    // its input of 110, 95, 135.
    EXPECT_NE(pixelAt(*image, 20, 15), shaded(20, 15));
}

}
