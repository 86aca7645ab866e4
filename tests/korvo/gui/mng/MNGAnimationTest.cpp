// MNG animations and their states: reading a whole stream, the shared decoder
// of a still picture, frame delays on the virtual clock, 1 ms frames passed
// over, rewinding and drawing.
#include "MNGTestFiles.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/PictureLimits.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/mng/MNGAnimation.h"
#include "korvo/gui/mng/MNGAnimationState.h"
#include "korvo/gui/mng/MNGError.h"

#include "support/ByteInStream.h"
#include "support/CaseName.h"
#include "support/StringText.h"
#include "support/gui/RecordingDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::format::mng;
using mngtest::Bytes;
using mngtest::SFrame;
using mngtest::SPicture;
using testsupport::CByteInStream;

namespace {

// A 1 x 1 frame whose red byte tells which it is.
SFrame frame(uint8_t number, uint32_t delay)
{
    return {mngtest::plainPicture(1, 1, {number, 0, 0, 255}), delay};
}

P<CMNGAnimation> animationOf(const Bytes& file, CByteInStream::ESize size = CByteInStream::ESize::told)
{
    const P<CByteInStream> stream =
        adopt(new CByteInStream(file, testsupport::uriOf("file:///a.mng"), CByteInStream::EReset::refused, size));
    P<CMNGAnimation> animation = adopt(new CMNGAnimation);
    EXPECT_TRUE(animation->readAll(stream.get()));
    return animation;
}

// The red byte of the current frame of a 1 x 1 animation.
int shownFrame(const IAnimationState& state)
{
    return mustCast<IRGBAImage>(state.getImage().get())->getData()[0];
}

TEST(MNGAnimation, playsAStillPngAsOneFinishedFrame)
{
    const P<CMNGAnimation> animation = animationOf(mngtest::pngFile(mngtest::plainPicture(1, 1, {5, 6, 7, 255})));
    const P<IAnimationState> state = animation->createState();

    EXPECT_EQ(shownFrame(*state), 5);
    EXPECT_EQ(state->getTimeToNextFrame(), -1);
    EXPECT_FALSE(state->advance());
    EXPECT_EQ(state->getTimeToNextFrame(), -1);
}

TEST(MNGAnimation, sharesTheDecoderOfAStillPictureBetweenStates)
{
    const P<CMNGAnimation> animation = animationOf(mngtest::pngFile(mngtest::plainPicture(1, 1, {5, 6, 7, 255})));
    const P<IAnimationState> first = animation->createState();
    const P<IAnimationState> second = animation->createState();
    EXPECT_EQ(first->getImage(), second->getImage());
    EXPECT_EQ(animation->getContext(), animation->getContext());
}

TEST(MNGAnimation, givesEveryStateOfAnAnimationItsOwnDecoder)
{
    const P<CMNGAnimation> animation = animationOf(mngtest::mngFile(1, 1, {frame(1, 100), frame(2, 100)}));
    const P<IAnimationState> first = animation->createState();
    const P<IAnimationState> second = animation->createState();
    EXPECT_NE(first->getImage(), second->getImage());
    EXPECT_TRUE(first->advance());
    EXPECT_EQ(shownFrame(*first), 2);
    EXPECT_EQ(shownFrame(*second), 1);
}

TEST(MNGAnimation, waitsTheFirstFramesDelayThenShowsTheSecond)
{
    const P<CMNGAnimation> animation = animationOf(mngtest::mngFile(1, 1, {frame(1, 100), frame(2, 40)}));
    const P<IAnimationState> state = animation->createState();
    EXPECT_EQ(state->getAnimation(), P<IAnimation>(animation));

    EXPECT_EQ(shownFrame(*state), 1);
    EXPECT_EQ(state->getTimeToNextFrame(), 100);
    EXPECT_TRUE(state->advance());
    EXPECT_EQ(shownFrame(*state), 2);
    // The last frame ends the animation: no change is due any more.
    EXPECT_EQ(state->getTimeToNextFrame(), -1);
    EXPECT_FALSE(state->advance());
}

TEST(MNGAnimation, passesOverFramesOfOneMillisecondInOneStep)
{
    const P<CMNGAnimation> animation =
        animationOf(mngtest::mngFile(1, 1, {frame(1, 100), frame(2, 1), frame(3, 1), frame(4, 50), frame(5, 7)}));
    const P<IAnimationState> state = animation->createState();

    ASSERT_TRUE(state->advance());
    EXPECT_EQ(shownFrame(*state), 4);
    EXPECT_EQ(state->getTimeToNextFrame(), 50);
    ASSERT_TRUE(state->advance());
    EXPECT_EQ(shownFrame(*state), 5);
}

TEST(MNGAnimation, passesOverAtMostTenFramesOfOneMillisecond)
{
    std::vector<SFrame> frames{frame(1, 100)};
    for (uint8_t number = 2; number <= 14; ++number)
        frames.push_back(frame(number, 1));
    frames.push_back(frame(15, 30));
    // The last frame's own delay is not waited for.
    frames.push_back(frame(16, 0));
    const P<CMNGAnimation> animation = animationOf(mngtest::mngFile(1, 1, frames));
    const P<IAnimationState> state = animation->createState();

    ASSERT_TRUE(state->advance());
    EXPECT_EQ(shownFrame(*state), 11);
    EXPECT_EQ(state->getTimeToNextFrame(), 1);
    ASSERT_TRUE(state->advance());
    EXPECT_EQ(shownFrame(*state), 15);
    EXPECT_EQ(state->getTimeToNextFrame(), 30);
}

TEST(MNGAnimation, rewindsToTheFirstFrame)
{
    const P<CMNGAnimation> animation = animationOf(mngtest::mngFile(1, 1, {frame(1, 100), frame(2, 40)}));
    const P<IAnimationState> state = animation->createState();
    ASSERT_TRUE(state->advance());

    state->rewind();

    EXPECT_EQ(shownFrame(*state), 1);
    EXPECT_EQ(state->getTimeToNextFrame(), 100);
    EXPECT_TRUE(state->advance());
    EXPECT_EQ(shownFrame(*state), 2);
}

TEST(MNGAnimation, drawsTheCanvasWithTheCallersArguments)
{
    const P<CMNGAnimation> animation = animationOf(mngtest::mngFile(1, 1, {frame(1, 100), frame(2, 40)}));
    const P<IAnimationState> state = animation->createState();
    const P<testsupport::CRecordingDraw> draw = adopt(new testsupport::CRecordingDraw);
    draw->name(state->getImage().get(), "canvas");
    const CRect source{0, 0, 1, 1};

    state->draw(draw.get(), {3, 4}, &source);
    state->draw(draw.get(), {5, 6}, nullptr);

    EXPECT_EQ(draw->calls, (std::vector<std::string>{"drawImage 3,4 canvas src 0,0,1,1", "drawImage 5,6 canvas"}));
}

struct SStreamCase {
    const char* name;
    int64_t startPosition;
    CByteInStream::ESize size;
};

class MNGAnimationStreams : public testing::TestWithParam<SStreamCase> {};

// readAll took the stream's size and position as offsets into the file: a
// stream that does not start at 0 or does not know its size broke it.
TEST_P(MNGAnimationStreams, readsTheRestOfAnyStreamToItsEnd)
{
    const SStreamCase& streamCase = GetParam();
    SPicture picture{3, 40, {}};
    for (uint32_t i = 0; i < picture.width * picture.height; ++i)
        picture.rgba.insert(picture.rgba.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), 1, 255});
    const P<CByteInStream> stream =
        adopt(new CByteInStream(mngtest::pngFile(picture, 64), testsupport::uriOf("file:///a.png"),
                                CByteInStream::EReset::refused, streamCase.size, streamCase.startPosition));
    const P<CMNGAnimation> animation = adopt(new CMNGAnimation);

    ASSERT_TRUE(animation->readAll(stream.get()));

    EXPECT_TRUE(stream->isAtEnd());
    const P<IAnimationState> state = animation->createState();
    const P<IRGBAImage> canvas = mustCast<IRGBAImage>(state->getImage().get());
    EXPECT_EQ(Bytes(canvas->getData(), canvas->getData() + canvas->getDataSize()), picture.rgba);
}

INSTANTIATE_TEST_SUITE_P(Table, MNGAnimationStreams,
                         testing::Values(SStreamCase{"fromStart", 0, CByteInStream::ESize::told},
                                         SStreamCase{"fromLaterPosition", 1000, CByteInStream::ESize::told},
                                         SStreamCase{"sizeUnknown", 0, CByteInStream::ESize::unknown},
                                         SStreamCase{"laterAndUnknown", 77, CByteInStream::ESize::unknown}),
                         testsupport::SCaseName());

// Clearing or reading the animation again freed the bytes that a running
// decoder still reads its later frames from.
TEST(MNGAnimation, keepsRunningStatesWhenReadAgain)
{
    const P<CMNGAnimation> animation = animationOf(mngtest::mngFile(1, 1, {frame(1, 100), frame(2, 40)}));
    const P<IAnimationState> state = animation->createState();

    animation->clear();
    EXPECT_EQ(animation->getSize(), (CSize{0, 0}));
    ASSERT_TRUE(state->advance());
    EXPECT_EQ(shownFrame(*state), 2);

    const P<CByteInStream> other = adopt(new CByteInStream(mngtest::mngFile(1, 1, {frame(7, 10), frame(8, 10)}),
                                                           testsupport::uriOf("file:///b.mng")));
    ASSERT_TRUE(animation->readAll(other.get()));
    state->rewind();
    EXPECT_EQ(shownFrame(*state), 7);
}

// An image inside an MNG file was allocated at whatever size its header
// claimed, however small the canvas: a few bytes could take gigabytes.
TEST(MNGAnimation, refusesAnEmbeddedImageFarLargerThanTheCanvas)
{
    Bytes file{0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    for (uint32_t value : {2u, 2u, 1000u, 0u, 0u, 0u, 0u})
        mngtest::appendBigEndian(header, value);
    mngtest::appendChunk(file, "MHDR", header);
    // 8000 x 8000 pixels of 8-bit RGBA: 256 MB.
    mngtest::appendChunk(file, "IHDR", mngtest::headerChunkData(8000, 8000));
    // As many bytes as deflate could fill the image from.
    mngtest::appendChunk(file, "IDAT", Bytes(8000 * 32001 / 1032 + 1, 0));
    mngtest::appendChunk(file, "IEND", {});
    mngtest::appendChunk(file, "MEND", {});
    const P<CMNGAnimation> animation = animationOf(file);

    try {
        animation->createState();
        FAIL() << "no error";
    } catch (const CMNGError& error) {
        EXPECT_EQ(error.getCode(), 1); // MNG_OUTOFMEMORY
    }
}

// A file met in use: 73 bytes, an MHDR of 8194 x 12034 pixels and no image.
const uint8_t headerWithoutImage[] = {
    0x8a, 0x4d, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x1c, 0x4d, 0x48, 0x44, 0x52, 0x00, 0x00, 0x20,
    0x02, 0x00, 0x00, 0x2f, 0x02, 0x00, 0x00, 0x03, 0xe8, 0x00, 0x00, 0x00, 0x89, 0x50, 0x4e, 0x44, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x82, 0x00, 0x00, 0x00, 0x00, 0xff,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x47, 0x0d, 0xff};

// A BACK chunk of the colour, mandatory.
Bytes background(uint16_t red, uint16_t green, uint16_t blue)
{
    return mngtest::chunkBytes("BACK",
                               {static_cast<uint8_t>(red >> 8), static_cast<uint8_t>(red),
                                static_cast<uint8_t>(green >> 8), static_cast<uint8_t>(green),
                                static_cast<uint8_t>(blue >> 8), static_cast<uint8_t>(blue), 1});
}

// Regression: a skin MNG of 73 bytes whose header declares 8194 x 12034
// pixels made and cleared its canvas, for every decoder, before any image
// data (seconds each); one of 72 bytes, a header and a FRAM, still did when
// the FRAM had libmng draw the background. The canvas is made when libmng
// draws a row of an image.
TEST(MNGAnimation, makesTheCanvasOnlyForAnImagesRows)
{
    const struct {
        const char* name;
        Bytes file;
        bool canvas;
    } cases[] = {
        {"a header of 8194 x 12034 pixels, as met in use",
         Bytes(std::begin(headerWithoutImage), std::end(headerWithoutImage)), false},
        {"a header of 4000 x 4000 pixels and the end", mngtest::mngFile(4000, 4000, {}), false},
        {"a header of the largest size and a FRAM, in 72 bytes",
         mngtest::mngOfChunks(maxPictureSide, maxPictureSide, {mngtest::chunkBytes("FRAM", {})}), false},
        {"a background colour and a FRAM",
         mngtest::mngOfChunks(4000, 4000, {background(0xFFFF, 0, 0), mngtest::chunkBytes("FRAM", {})}), false},
        {"a frame", mngtest::mngFile(2, 2, {frame(1, 100)}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const P<CByteInStream> stream = adopt(new CByteInStream(c.file, testsupport::uriOf("file:///a.mng")));
        const P<CMNGAnimation> animation = adopt(new CMNGAnimation);
        if (!animation->readAll(stream.get())) {
            EXPECT_FALSE(c.canvas);
            continue;
        }
        P<IAnimationState> state;
        try {
            state = animation->createState();
        } catch (const CMNGError&) {
        }
        EXPECT_EQ(state && state->getImage(), c.canvas);
    }
}

// The background libmng draws before the first image is drawn into the
// canvas made for the image: one colour over the whole canvas, or, where
// a later FRAM clips it to the left half, rows of two colours.
TEST(MNGAnimation, keepsTheBackgroundDrawnBeforeTheCanvas)
{
    const Bytes red{255, 0, 0, 255};
    const Bytes green{0, 255, 0, 255};
    const Bytes blue{0, 0, 255, 255};
    // FRAM, no name, the clipping changed for the next frame to 0 to 2 across, 0 to 3 down.
    Bytes leftHalf{1, 0, 0, 0, 1, 0, 0};
    for (uint32_t side : {0u, 2u, 0u, 3u})
        mngtest::appendBigEndian(leftHalf, side);
    auto rows = [](std::initializer_list<Bytes> row) {
        Bytes pixels;
        for (int y = 0; y < 3; ++y) {
            for (const Bytes& pixel : row)
                pixels.insert(pixels.end(), pixel.begin(), pixel.end());
        }
        return pixels;
    };
    Bytes redAroundBlue = rows({red, red, red, red});
    for (size_t at : {0u, 4u, 16u, 20u})
        std::copy(blue.begin(), blue.end(), redAroundBlue.begin() + static_cast<long>(at));
    const struct {
        const char* name;
        Bytes file;
        Bytes pixels;
    } cases[] = {
        {"one colour, then a 2 x 2 image",
         mngtest::mngOfChunks(4, 3,
                              {background(0xFFFF, 0, 0), mngtest::chunkBytes("FRAM", {}),
                               mngtest::pictureChunks(mngtest::plainPicture(2, 2, blue))}),
         redAroundBlue},
        {"one colour, then another on the left half",
         mngtest::mngOfChunks(4, 3,
                              {background(0xFFFF, 0, 0), mngtest::chunkBytes("FRAM", {}), background(0, 0xFFFF, 0),
                               mngtest::chunkBytes("FRAM", leftHalf)}),
         rows({green, green, red, red})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const P<IAnimationState> state = animationOf(c.file)->createState();
        const P<IRGBAImage> canvas = mustCast<IRGBAImage>(state->getImage().get());
        ASSERT_TRUE(canvas);
        EXPECT_EQ(Bytes(canvas->getData(), canvas->getData() + canvas->getDataSize()), c.pixels);
    }
}

TEST(MNGAnimation, readsNothingFromAStreamWithoutHeader)
{
    const P<CByteInStream> stream =
        adopt(new CByteInStream({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0}, testsupport::uriOf("file:///a.png")));
    const P<CMNGAnimation> animation = adopt(new CMNGAnimation);

    EXPECT_FALSE(animation->readAll(stream.get()));

    EXPECT_EQ(animation->getSize(), (CSize{0, 0}));
    EXPECT_FALSE(animation->getErrorText().isEmpty());
    EXPECT_THROW(animation->createState(), CInvalidObjectStateError);
}

}
