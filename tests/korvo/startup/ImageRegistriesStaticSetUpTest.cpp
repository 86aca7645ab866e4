#include "korvo/StaticSetUp.h"
#include "korvo/gui/image/AnimationManager.h"
#include "korvo/gui/image/ImageManager.h"

#include "LoudConverterManager.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;

namespace {

class CLoudImageManager : public CImageManager {
public:
    ~CLoudImageManager() override { std::fputs("image manager released\n", stderr); }
};

class CLoudAnimationManager : public CAnimationManager {
public:
    ~CLoudAnimationManager() override { std::fputs("animation manager released\n", stderr); }
};

}

// The image and animation managers left set at exit were never released;
// now they go before the converter manager, in the reverse order of the
// package's start.
TEST(ImageRegistriesStaticSetUpDeathTest, releasesTheRegistriesAtExitInReverseOrder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setUpStatics();
            imageScanConverterManager = adopt<IImageScanConverterManager>(new korvotest::CLoudConverterManager);
            imageManager = adopt<IImageManager>(new CLoudImageManager);
            animationManager = adopt<IAnimationManager>(new CLoudAnimationManager);
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "^animation manager released\nimage manager released\nconverter manager released\n$");
}
