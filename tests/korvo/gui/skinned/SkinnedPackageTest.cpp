// The skinned window system's package with the platform double, the
// toolkit's package and a stand-in for the native package that provides the
// window-system global with a fake window system.
#include "korvo/gui/skinned/SkinnedPackage.h"

#include "korvo/Errors.h"
#include "korvo/PackageManager.h"
#include "korvo/gui/GUIPackage.h"
#include "korvo/gui/skinned/SkinManager.h"
#include "korvo/gui/skinned/SkinnedWindowSystem.h"
#include "korvo/gui/window/GuiKeys.h"
#include "korvo/gui/window/WindowSystemTable.h"

#include "support/SetGlobalPointers.h"
#include "support/TestPlatformPackage.h"
#include "support/gui/FakeWindowSystem.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;

namespace {

String skinnedText(const char* latin1)
{
    return String::fromLatin1(latin1);
}

String windowSystemGlobal()
{
    return skinnedText(skin::CPackage::windowSystemGlobalName);
}

// Provides the window-system global as the native package does: a fake
// window system becomes the default, and giving the global back clears it.
class CNativeStandInPackage : public CPackageBase {
public:
    enum class EAnswer {
        provide,
        // Answers true without making a window system.
        answerWithoutWindowSystem,
        fail,
    };

    CNativeStandInPackage() : CPackageBase(skinnedText("test.native")) {}

    EAnswer answer = EAnswer::provide;
    int releases = 0;

protected:
    bool onRequireGlobal(const String& name) override
    {
        if (!name.equals(windowSystemGlobal()))
            return false;
        if (answer == EAnswer::fail)
            throw CError(skinnedText("The window system cannot start."));
        if (answer == EAnswer::provide)
            setDefaultWindowSystem(adopt(new testsupport::CFakeWindowSystem("native")).get());
        return true;
    }
    bool onReleaseGlobal(const String& name) override
    {
        if (!name.equals(windowSystemGlobal()))
            return false;
        ++releases;
        setDefaultWindowSystem(nullptr);
        return true;
    }
};

class SkinnedPackage : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(testsupport::setGlobalPointers(), "");
        initialize();
        manager()->addPackage(adopt(new testsupport::CTestPlatformPackage));
        manager()->addPackage(adopt(new gui::CPackage));
        manager()->addPackage(native);
        manager()->addPackage(adopt(new skin::CPackage));
    }
    void TearDown() override
    {
        manager()->stopAllPackages();
        IPackageManager::global = nullptr;
        EXPECT_EQ(testsupport::setGlobalPointers(), "");
        EXPECT_FALSE(skin::ISkinManager::global);
        EXPECT_FALSE(getWindowSystem(skinnedText("skin")));
        EXPECT_FALSE(defaultWindowSystem);
    }

    static const P<IPackageManager>& manager() { return IPackageManager::global; }
    static P<IPackage> skinPackage() { return manager()->findPackage(skinnedText("korvo::gui::skin")); }

    P<CNativeStandInPackage> native = adopt(new CNativeStandInPackage);
};

TEST_F(SkinnedPackage, startEntersASkinnedSystemOverTheDefaultAndMakesTheManager)
{
    manager()->startAllPackages();

    const P<IWindowSystem> nativeSystem = defaultWindowSystem;
    ASSERT_TRUE(nativeSystem);
    const P<IWindowSystem> entered = getWindowSystem(skinnedText("skin"));
    const auto* skinned = dynamic_cast<skin::CWindowSystem*>(entered.get());
    ASSERT_TRUE(skinned);
    EXPECT_EQ(skinned->getFallback().get(), nativeSystem.get());
    EXPECT_EQ(getWindowSystem(skinnedText("default")).get(), nativeSystem.get());
    EXPECT_EQ(entered->findCoreWindowFactory(skinnedText(coreDropListFactoryKey)).get(),
              nativeSystem->findCoreWindowFactory(skinnedText(coreDropListFactoryKey)).get());
    EXPECT_TRUE(skin::ISkinManager::global);
    EXPECT_TRUE(skinPackage()->isStarted());
}

TEST_F(SkinnedPackage, startStartsTheGuiPackage)
{
    ASSERT_TRUE(manager()->startPackage(skinnedText("korvo")));

    ASSERT_TRUE(manager()->startPackage(skinnedText("korvo::gui::skin")));

    EXPECT_TRUE(manager()->findPackage(skinnedText("korvo::gui"))->isStarted());
    EXPECT_TRUE(getWindowSystem(skinnedText("skin")));
}

TEST_F(SkinnedPackage, stopRemovesTheSystemAndTheManagerAndGivesTheGlobalBack)
{
    manager()->startAllPackages();
    const P<skin::ISkinManager> skinManager = skin::ISkinManager::global;

    ASSERT_TRUE(manager()->stopPackage(skinnedText("korvo::gui::skin")));

    EXPECT_FALSE(getWindowSystem(skinnedText("skin")));
    EXPECT_FALSE(skin::ISkinManager::global);
    EXPECT_EQ(native->releases, 1);
    EXPECT_FALSE(defaultWindowSystem);
    EXPECT_TRUE(manager()->findPackage(skinnedText("korvo::gui"))->isStarted());
    EXPECT_FALSE(skinPackage()->isStarted());
}

// Guards against a second stop giving back the window-system global that
// another user still holds, which cleared the default window system.
TEST_F(SkinnedPackage, stoppingAgainGivesNothingBack)
{
    manager()->startAllPackages();
    // The native package's own hold, as its start takes it.
    ASSERT_TRUE(manager()->requireGlobal(windowSystemGlobal()));
    const P<IWindowSystem> nativeSystem = defaultWindowSystem;

    ASSERT_TRUE(manager()->stopPackage(skinnedText("korvo::gui::skin")));
    ASSERT_TRUE(manager()->stopPackage(skinnedText("korvo::gui::skin")));

    EXPECT_EQ(native->releases, 0);
    EXPECT_EQ(defaultWindowSystem.get(), nativeSystem.get());
    manager()->releaseGlobal(windowSystemGlobal());
}

struct SFailureCase {
    const char* name;
    CNativeStandInPackage::EAnswer answer;
    // Releases of the global once the failed start has undone its steps.
    int releases;
};

const SFailureCase failureCases[] = {
    {"the global fails", CNativeStandInPackage::EAnswer::fail, 0},
    {"no window system", CNativeStandInPackage::EAnswer::answerWithoutWindowSystem, 1},
};

// Guards against a failed start leaving the skin manager set and the
// window-system global held.
TEST_F(SkinnedPackage, aFailedStartPassesTheErrorOnAndLeavesNothingBehind)
{
    ASSERT_TRUE(manager()->startPackage(skinnedText("korvo")));
    for (const SFailureCase& failureCase : failureCases) {
        SCOPED_TRACE(failureCase.name);
        native->answer = failureCase.answer;
        native->releases = 0;

        EXPECT_THROW(manager()->startPackage(skinnedText("korvo::gui::skin")), CError);

        EXPECT_FALSE(skinPackage()->isStarted());
        EXPECT_FALSE(skin::ISkinManager::global);
        EXPECT_FALSE(getWindowSystem(skinnedText("skin")));
        EXPECT_EQ(native->releases, failureCase.releases);
    }
}

}
