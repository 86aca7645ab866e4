// The MNG package: it starts the GUI package it needs and puts its loader
// before the built-in ones of the image and animation managers.
#include "MNGTestFiles.h"

#include "korvo/Errors.h"
#include "korvo/PackageManager.h"
#include "korvo/StreamManager.h"
#include "korvo/gui/GUIPackage.h"
#include "korvo/gui/image/AnimationManager.h"
#include "korvo/gui/image/ImageManager.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/mng/MNGPackage.h"

#include "support/MemoryStreams.h"
#include "support/SetGlobalPointers.h"
#include "support/StringText.h"
#include "support/TestPlatformPackage.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;

namespace {

// The program's start-up with the platform double; every pointer is null
// again when the test ends.
class MNGPackage : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once, and gtest then skips the test body.
        ASSERT_EQ(testsupport::setGlobalPointers(), "");
        initialize();
        // Only the platform double is added here. Each test adds the other packages itself, since
        // which of them are present is what it checks.
        IPackageManager::global->addPackage(adopt(new testsupport::CTestPlatformPackage));
    }
    void TearDown() override
    {
        // The packages are stopped through the global pointer, so this has to come before the
        // pointer is cleared. The checks below use EXPECT, so one pointer left set does not hide
        // the others.
        IPackageManager::global->stopAllPackages();
        IPackageManager::global = nullptr;
        EXPECT_EQ(testsupport::setGlobalPointers(), "");
        EXPECT_FALSE(imageManager);
        EXPECT_FALSE(animationManager);
        EXPECT_FALSE(imageScanConverterManager);
    }

    // Serves "memory:" files through the core's stream manager.
    P<testsupport::CMemoryStreamFactory> serveFiles()
    {
        P<testsupport::CMemoryStreamFactory> files = adopt(new testsupport::CMemoryStreamFactory);
        // The manager and the test share this factory, so files that a test sets after this call
        // can still be loaded.
        IStreamManager::global->addStreamFactory(files);
        return files;
    }
};

TEST_F(MNGPackage, startsTheGuiPackageAndAddsItsLoaderToBothManagers)
{
    // The GUI package is only added, not started by name. The isStarted check below therefore
    // shows that starting the MNG package has started it.
    IPackageManager::global->addPackage(adopt(new gui::CPackage));
    IPackageManager::global->addPackage(adopt(new format::mng::CPackage));
    ASSERT_TRUE(IPackageManager::global->startPackage(String("korvo")));

    ASSERT_TRUE(IPackageManager::global->startPackage(String("korvo::gui::format::mng")));

    EXPECT_TRUE(IPackageManager::global->findPackage(String("korvo::gui"))->isStarted());
    const P<testsupport::CMemoryStreamFactory> files = serveFiles();
    // The two files differ in size, 3 x 2 and 4 x 5, so a picture taken from the wrong one fails
    // the size checks.
    files->setFile("/button.png", mngtest::pngFile(mngtest::plainPicture(3, 2, {1, 2, 3, 255})));
    files->setFile("/spinner.mng", mngtest::mngFile(4, 5, {{mngtest::plainPicture(4, 5, {1, 2, 3, 255}), 10}}));
    const P<IImage> image = mustLoadImage(files->uriOf("/button.png").get(), nullptr, false);
    EXPECT_EQ(image->getSize(), (CSize{3, 2}));
    const P<IAnimation> animation = mustLoadAnimation(files->uriOf("/spinner.mng").get(), nullptr, false);
    EXPECT_EQ(animation->getSize(), (CSize{4, 5}));
}

TEST_F(MNGPackage, leavesTgaFilesToTheBuiltInLoader)
{
    IPackageManager::global->addPackage(adopt(new gui::CPackage));
    IPackageManager::global->addPackage(adopt(new format::mng::CPackage));
    IPackageManager::global->startAllPackages();

    const P<testsupport::CMemoryStreamFactory> files = serveFiles();
    // A 1 x 1 TGA of 24 bits.
    files->setFile("/back.tga",
                   std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 9, 8, 7});
    // With the MNG loader registered as well, the still picture must load through both managers,
    // and the animation made from it keeps the picture's size.
    EXPECT_EQ(mustLoadImage(files->uriOf("/back.tga").get(), nullptr, false)->getSize(), (CSize{1, 1}));
    EXPECT_EQ(mustLoadAnimation(files->uriOf("/back.tga").get(), nullptr, false)->getSize(), (CSize{1, 1}));
    EXPECT_THROW(mustLoadImage(files->uriOf("/spinner.mng").get(), nullptr, false), CFileFormatNotSupportedError);
}

TEST_F(MNGPackage, failsToStartWithoutTheGuiPackage)
{
    IPackageManager::global->addPackage(adopt(new format::mng::CPackage));
    // The core is started on its own first, so the throw below belongs to the start of the MNG
    // package.
    ASSERT_TRUE(IPackageManager::global->startPackage(String("korvo")));

    EXPECT_THROW(IPackageManager::global->startPackage(String("korvo::gui::format::mng")), CError);
    // A failed start must leave the package known to the manager but not started.
    EXPECT_FALSE(IPackageManager::global->findPackage(String("korvo::gui::format::mng"))->isStarted());
}

}
