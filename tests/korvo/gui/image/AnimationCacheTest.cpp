// The animation cache of a skin package: relative names resolved against the
// base, one load per file, and failed loads that leave nothing behind.
#include "LoaderTestSupport.h"
#include "TGATestFiles.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/AnimationCache.h"
#include "korvo/gui/image/AnimationManager.h"
#include "korvo/gui/image/ImageAnimationLoader.h"
#include "korvo/gui/image/TGAImageLoader.h"

#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;

namespace {

// The animation manager as the GUI package makes it, over files in memory.
class AnimationCache : public testing::Test {
protected:
    // The manager is not a member of the fixture but a variable shared with the cache's code, so
    // each test gets a new one and the loaders it adds stay its own.
    void SetUp() override
    {
        animationManager = adopt<IAnimationManager>(new CAnimationManager);
        // Loading goes through two layers: the inner loader decodes the TGA file, the outer one
        // wraps the still image as an animation.
        animationManager->addLoader(adopt(new CImageAnimationLoader(adopt(new CTGAImageLoader))));
    }
    void TearDown() override { animationManager = nullptr; }

    // Writes an image one row high, with four bytes per pixel. The width serves as the mark of a
    // file: a test that reads back size 5 x 1 knows that it got the file put with width 5.
    void putFrame(const std::string& name, uint16_t width)
    {
        tgatest::STGAFile file;
        file.width = width;
        file.pixelData = std::vector<uint8_t>(size_t{width} * 4, 0xFF);
        memory.files().setFile(name, file.bytes());
    }
    static P<IURI> uri(const std::string& text) { return testsupport::uriOf(text); }

    loadertest::ScopedMemoryFiles memory;
    // Members are built before SetUp() runs, so the cache is constructed while this test's manager
    // does not exist yet.
    P<CAnimationCache> cache = adopt(new CAnimationCache);
};

TEST_F(AnimationCache, loadsAFileOnceWhetherNamedRelativeOrAbsolute)
{
    putFrame("/skin/frame.tga", 3);
    // The base names a file, and its last segment is replaced: "frame.tga" becomes
    // memory:/skin/frame.tga.
    cache->setBaseURI(uri("memory:/skin/layout.xml").get());

    const P<IAnimation> first = cache->getAnimation(uri("frame.tga").get());
    // Empties the file after the first load, so a second load could not give the same animation.
    // The equal pointers below therefore show that both spellings find the stored entry.
    memory.files().setFile("/skin/frame.tga", std::vector<uint8_t>{});

    EXPECT_EQ(first->getSize(), (CSize{3, 1}));
    EXPECT_EQ(cache->getAnimation(uri("frame.tga").get()), first);
    EXPECT_EQ(cache->getAnimation(uri("memory:/skin/frame.tga").get()), first);
}

TEST_F(AnimationCache, keepsItsEntriesWhenTheBaseChanges)
{
    putFrame("/blue/frame.tga", 2);
    putFrame("/green/frame.tga", 5);
    cache->setBaseURI(uri("memory:/blue/").get());
    const P<IAnimation> blue = cache->getAnimation(uri("frame.tga").get());

    cache->setBaseURI(uri("memory:/green/").get());

    // The same relative name now leads to the green file, so entries go by the resolved name.
    // Keyed by the name as given, the cache would return the blue one, 2 wide.
    EXPECT_EQ(cache->getAnimation(uri("frame.tga").get())->getSize(), (CSize{5, 1}));
    EXPECT_EQ(cache->getAnimation(uri("memory:/blue/frame.tga").get()), blue);
}

// A relative name without a base URI dereferenced the missing base.
TEST_F(AnimationCache, letsTheLoaderRefuseARelativeNameWithoutBase)
{
    // The file exists, so the error below comes from the name that stays relative, not from an
    // absent file.
    putFrame("/skin/frame.tga", 4);

    EXPECT_THROW(cache->getAnimation(uri("frame.tga").get()), CFileNotFoundError);

    cache->setBaseURI(uri("memory:/skin/").get());
    EXPECT_EQ(cache->getAnimation(uri("frame.tga").get())->getSize(), (CSize{4, 1}));
}

// A failed load stored nothing, so the next request tries again.
TEST_F(AnimationCache, triesAFailedLoadAgain)
{
    cache->setBaseURI(uri("memory:/skin/").get());
    // Two different failures: the first name has a loader but no file, the second has no loader
    // that takes its format. Each cause is removed below before the name is asked for again.
    EXPECT_THROW(cache->getAnimation(uri("frame.tga").get()), CFileNotFoundError);
    EXPECT_THROW(cache->getAnimation(uri("frame.xyz").get()), CFileFormatNotSupportedError);

    putFrame("/skin/frame.tga", 6);
    EXPECT_EQ(cache->getAnimation(uri("frame.tga").get())->getSize(), (CSize{6, 1}));
    std::vector<std::string> log;
    animationManager->addLoader(
        adopt(new loadertest::CRecordingLoader("any", log, loadertest::CRecordingLoader::EAnswer::marked, 1)));
    EXPECT_TRUE(cache->getAnimation(uri("frame.xyz").get()));
}

TEST_F(AnimationCache, asksTheLoadersWithTheFlagSet)
{
    std::vector<std::string> log;
    const P<loadertest::CRecordingLoader> loader =
        adopt(new loadertest::CRecordingLoader("recording", log, loadertest::CRecordingLoader::EAnswer::marked, 9));
    animationManager->addLoader(loader);

    // The cache passes the flag itself, as the caller has no argument for it; the loader keeps
    // what it received in lastFlag.
    cache->getAnimation(uri("memory:/skin/any.pic").get());

    EXPECT_TRUE(loader->lastFlag);
    EXPECT_EQ(log, (std::vector<std::string>{"recording memory:/skin/any.pic"}));
}

TEST_F(AnimationCache, refusesANullURI)
{
    EXPECT_THROW(cache->getAnimation(nullptr), CInvalidArgError);
}

}
