// The GUI package: starting it publishes the toolkit's three registries with
// their built-in members, stopping releases them.
#include "korvo/gui/image/ImageTestSupport.h"
#include "korvo/gui/image/TGATestFiles.h"

#include "korvo/PackageManager.h"
#include "korvo/StreamManager.h"
#include "korvo/gui/GUIPackage.h"
#include "korvo/gui/image/AnimationManager.h"
#include "korvo/gui/image/ImageManager.h"
#include "korvo/gui/image/ImageScanConverterManager.h"

#include "support/MemoryStreams.h"
#include "support/SetGlobalPointers.h"
#include "support/StringText.h"
#include "support/TestPlatformPackage.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;

namespace {

// The program's start-up with the platform double: the core package, then
// the GUI package.
class GUIPackage : public testing::Test {
protected:
    // The global pointers are checked before initialize(), so that state left by an earlier test
    // fails here and not somewhere in the middle of this one. The package manager is used only
    // after initialize().
    void SetUp() override
    {
        ASSERT_EQ(testsupport::setGlobalPointers(), "");
        initialize();
        IPackageManager::global->addPackage(adopt(new testsupport::CTestPlatformPackage));
        IPackageManager::global->addPackage(package);
    }
    // Runs for started and unstarted packages alike. The manager pointer is cleared before the
    // last check, because that check must find the same state as SetUp did.
    void TearDown() override
    {
        IPackageManager::global->stopAllPackages();
        IPackageManager::global = nullptr;
        EXPECT_EQ(testsupport::setGlobalPointers(), "");
    }

    // The fixture keeps its own reference, so that a test can start, stop or question the package
    // directly after the manager has received it.
    P<IPackage> package = adopt<IPackage>(new CPackage);
};

TEST_F(GUIPackage, publishesTheThreeRegistriesWhenStartedWithTheCore)
{
    // Adding the packages is not enough: the registries appear only with the start below.
    ASSERT_FALSE(imageScanConverterManager || imageManager || animationManager);

    IPackageManager::global->startAllPackages();

    EXPECT_EQ(testsupport::utf8(package->getName()), "korvo::gui");
    EXPECT_TRUE(package->isStarted());
    ASSERT_TRUE(imageScanConverterManager);
    ASSERT_TRUE(imageManager);
    ASSERT_TRUE(animationManager);

    // The converter factory converts between RGBA formats.
    const P<IRGBAImage> image = imagetest::imageOf(*imagetest::workingFormat(), {1, 1}, {1, 2, 3, 255});
    // The scan turns the one pixel {1, 2, 3, 255} into three bytes in reverse order, 3, 2, 1, and
    // the alpha value is gone.
    const P<IImageScan> scan = image->createScan(imagetest::rgbFormat().get(), nullptr, nullptr);
    ASSERT_TRUE(scan);
    EXPECT_EQ(imagetest::joined(imagetest::linesOf(*scan)), (imagetest::Bytes{3, 2, 1}));

    // The TGA loader answers for images and, as one-frame animations, for
    // animations; other formats are not read.
    const P<testsupport::CMemoryStreamFactory> files = adopt(new testsupport::CMemoryStreamFactory);
    IStreamManager::global->addStreamFactory(files);
    tgatest::STGAFile file;
    file.width = 2;
    // Two pixels of four bytes make 8. All are 0xFF, alpha included, which is why the animation
    // must report itself opaque.
    file.pixelData = std::vector<uint8_t>(8, 0xFF);
    files->setFile("/back.tga", file.bytes());
    // The same bytes stand under both names, so only the name can make the last load below fail.
    files->setFile("/back.png", file.bytes());
    EXPECT_EQ(mustLoadImage(files->uriOf("/back.tga").get(), nullptr, false)->getSize(), (CSize{2, 1}));
    const P<IAnimation> animation = mustLoadAnimation(files->uriOf("/back.tga").get(), nullptr, false);
    EXPECT_EQ(animation->getSize(), (CSize{2, 1}));
    EXPECT_TRUE(animation->isOpaque());
    EXPECT_FALSE(loadImage(files->uriOf("/back.png").get(), nullptr, false));
}

TEST_F(GUIPackage, clearsTheRegistriesWhenStopped)
{
    IPackageManager::global->startAllPackages();
    // Taken before the stop, which clears the global pointer but must not end the object while
    // this reference exists.
    const P<IImageManager> kept = imageManager;

    package->stop();

    EXPECT_FALSE(imageScanConverterManager);
    EXPECT_FALSE(imageManager);
    EXPECT_FALSE(animationManager);
    // A registry someone holds lives on.
    EXPECT_FALSE(kept->loadImage(testsupport::uriOf("file:///a.png").get(), nullptr, false));
}

TEST_F(GUIPackage, ignoresASecondStart)
{
    IPackageManager::global->startAllPackages();
    // Kept for comparison: a second start that made new registries would leave a different pointer
    // in the global.
    const P<IImageManager> images = imageManager;

    package->start();

    EXPECT_EQ(imageManager, images);
}

TEST_F(GUIPackage, providesNoGlobals)
{
    // Asked without a start, and with the name of a global that belongs to one of the registries
    // the package does publish.
    EXPECT_FALSE(package->requireGlobal(String("korvo::gui::IImageManager::global")));
}

}
