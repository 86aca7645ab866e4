// Still images as one-frame animations, and the loader that makes them from
// an image loader.
#include "ImageTestSupport.h"
#include "LoaderTestSupport.h"
#include "TGATestFiles.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/ImageAnimation.h"
#include "korvo/gui/image/ImageAnimationLoader.h"
#include "korvo/gui/image/TGAImageLoader.h"

#include "support/ByteInStream.h"
#include "support/StringText.h"
#include "support/gui/RecordingDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using loadertest::CRecordingLoader;
using testsupport::CByteInStream;

namespace {

P<IRGBAImage> opaqueImage()
{
    // Sides of unequal length would show up swapped width and height. Filling at opacity 1.0 sets
    // up the isOpaque() check in the first test.
    P<IRGBAImage> image = newRGBAImage({3, 2}, *imagetest::workingFormat());
    image->fill(CColor(), 1.0);
    return image;
}

TEST(ImageAnimation, showsItsImageFromTheFirstAdvanceOn)
{
    const P<IRGBAImage> image = opaqueImage();
    const P<IAnimation> animation = adopt<IAnimation>(new CImageAnimation(image));
    const P<IAnimationState> state = animation->createState();

    EXPECT_EQ(animation->getSize(), (CSize{3, 2}));
    EXPECT_TRUE(animation->isOpaque());
    EXPECT_EQ(state->getAnimation(), animation);
    // The image can be had before the first advance() as well.
    EXPECT_EQ(state->getImage(), P<IImage>(image));

    // Each step: advance's answer and the time to the next frame after it.
    std::vector<std::pair<bool, int64_t>> steps;
    const auto step = [&] { steps.emplace_back(state->advance(), state->getTimeToNextFrame()); };
    step();
    step();
    state->rewind();
    step();
    step();
    // A run has one new frame: the first advance() answers true, the next false, and rewind()
    // starts the run again. The time is -1 at each step, as a single frame has no successor.
    EXPECT_EQ(steps, (std::vector<std::pair<bool, int64_t>>{{true, -1}, {false, -1}, {true, -1}, {false, -1}}));
    EXPECT_EQ(state->getImage(), P<IImage>(image));
}

TEST(ImageAnimation, drawsItsImageWithTheCallersArguments)
{
    const P<IRGBAImage> image = opaqueImage();
    // The handle to the animation is a temporary that ends with this statement, so the draw calls
    // below work through the state alone.
    const P<IAnimationState> state = adopt<IAnimation>(new CImageAnimation(image))->createState();
    const P<testsupport::CRecordingDraw> draw = adopt(new testsupport::CRecordingDraw);
    draw->name(image.get(), "still");
    // Position and source have different numbers throughout the first call, so mixed-up arguments
    // would change the recorded line. The second call passes null and must record no source part.
    const CRect source{1, 0, 2, 2};

    state->draw(draw.get(), {7, 8}, &source);
    state->draw(draw.get(), {0, 0}, nullptr);

    EXPECT_EQ(draw->calls, (std::vector<std::string>{"drawImage 7,8 still src 1,0,2,2", "drawImage 0,0 still"}));
}

TEST(ImageAnimation, refusesANullImage)
{
    // The constructor itself throws, so no half-made object remains that would have to be
    // released.
    EXPECT_THROW(CImageAnimation(nullptr), CInvalidArgError);
}

TEST(ImageAnimationLoader, wrapsAStillImageOfTheImageLoader)
{
    tgatest::STGAFile file;
    file.width = 2;
    // 24 bits are three bytes per pixel, so two pixels in one row need the six bytes below. There
    // is no alpha channel, and the animation is expected to be opaque.
    file.depth = 24;
    file.descriptor = 0;
    file.pixelData = {1, 2, 3, 4, 5, 6};
    const P<CImageAnimationLoader> loader = adopt(new CImageAnimationLoader(adopt(new CTGAImageLoader)));
    const P<CByteInStream> stream = adopt(new CByteInStream(file.bytes(), testsupport::uriOf("file:///a.tga")));

    const P<IAnimation> animation = loader->mustLoadAnimation(stream.get(), nullptr, false);

    EXPECT_EQ(animation->getSize(), (CSize{2, 1}));
    EXPECT_TRUE(animation->isOpaque());
    const P<IAnimationState> state = animation->createState();
    // The six bytes come back in file order, so wrapping neither converts nor reorders the pixels.
    // The cast throws if the state hands out another kind of image.
    EXPECT_EQ(imagetest::bytesOf(*mustCast<IRGBAImage>(state->getImage().get())),
              (imagetest::Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(ImageAnimationLoader, passesOnTheImageLoadersNullAndErrors)
{
    const P<CImageAnimationLoader> loader = adopt(new CImageAnimationLoader(adopt(new CTGAImageLoader)));
    const P<IURI> png = testsupport::uriOf("file:///a.png");
    // A format the image loader does not take gives null from loadAnimation(), while
    // mustLoadAnimation() turns the same answer into an exception.
    EXPECT_FALSE(loader->loadAnimation(png.get(), nullptr, false));
    EXPECT_THROW(loader->mustLoadAnimation(png.get(), nullptr, false), CFileFormatNotSupportedError);
    // Three bytes end inside the 18-byte TGA header. The loader accepts the name and then fails
    // while reading, so even loadAnimation() throws here instead of returning null.
    const P<CByteInStream> shortFile = adopt(new CByteInStream({0, 0, 2}, testsupport::uriOf("file:///a.tga")));
    EXPECT_THROW(loader->loadAnimation(shortFile.get(), nullptr, false), CEndOfStreamError);
}

// An image loader that loads animations too is asked for them directly: its
// animations are not wrapped again.
TEST(ImageAnimationLoader, handsAnimationsToALoaderOfBothKinds)
{
    std::vector<std::string> log;
    // The number 4 marks the images this loader hands out, so that the test can recognise them
    // behind the animation.
    const P<CRecordingLoader> both = adopt(new CRecordingLoader("both", log, CRecordingLoader::EAnswer::marked, 4));
    const P<CImageAnimationLoader> loader = adopt(new CImageAnimationLoader(both));
    const P<IURI> uri = testsupport::uriOf("file:///a.pic");

    const P<IAnimation> animation = loader->loadAnimation(uri.get(), nullptr, false);

    ASSERT_TRUE(animation);
    EXPECT_EQ(loadertest::markOf(animation->createState()->getImage().get()), 4);
    // One animation request and a single log line together show that the loader was not asked for
    // a still image first.
    EXPECT_EQ(both->animationRequests, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"both file:///a.pic"}));
}

TEST(ImageAnimationLoader, refusesANullImageLoader)
{
    // Refused at construction, so a loader without an image loader cannot come into being and fail
    // later, during a load.
    EXPECT_THROW(CImageAnimationLoader(nullptr), CInvalidArgError);
}

}
