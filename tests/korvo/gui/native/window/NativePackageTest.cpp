// The native package with the platform double and the toolkit's package:
// it makes the native window system on its start, publishes the dialog,
// font and icon factories, and takes everything down again on its stop.
#include "NativeWindowFixture.h"

#include "korvo/PackageManager.h"
#include "korvo/gui/GUIPackage.h"
#include "korvo/gui/draw/FontFactory.h"
#include "korvo/gui/draw/IconFactory.h"
#include "korvo/gui/native/NativePackage.h"
#include "korvo/gui/window/FileDialog.h"
#include "korvo/gui/window/FolderDialog.h"
#include "korvo/gui/window/GuiKeys.h"
#include "korvo/gui/window/MessageBox.h"

#include "support/SetGlobalPointers.h"
#include "support/TestPlatformPackage.h"

using korvo::adopt;
using korvo::P;
using namespace nativetest;

namespace {

korvo::String text(const char* latin1)
{
    return korvo::String::fromLatin1(latin1);
}

// Each test gets a fresh package manager with three packages: the platform double, the toolkit's
// and the native one. SetUp only adds them; a test starts them itself, so that it can also look at
// the state before a start.
class NativePackage : public testing::Test {
protected:
    void SetUp() override
    {
        // The check runs before and after each test. It keeps one test from starting with global
        // pointers that another left set, and fails the test that left them.
        ASSERT_EQ(testsupport::setGlobalPointers(), "");
        korvo::initialize();
        // The system service is the test's own, which takes workers.
        const P<testsupport::CTestPlatformPackage> platform = adopt(new testsupport::CTestPlatformPackage);
        platform->setAnswer(testsupport::CTestPlatformPackage::systemName,
                            testsupport::CTestPlatformPackage::EAnswer::answerWithoutService);
        // Set before any package starts, because the window system registers its worker with the
        // global system during the start.
        korvo::ISystem::global = system;
        korvo::IPackageManager::global->addPackage(platform);
        korvo::IPackageManager::global->addPackage(adopt<korvo::IPackage>(new korvo::gui::CPackage));
        korvo::IPackageManager::global->addPackage(adopt<korvo::IPackage>(new korvo::gui::win32::CPackage));
    }
    void TearDown() override
    {
        // The packages have to stop while the package manager and the system are still set, since
        // the window system takes its worker back from the system on its way down. In the test
        // that stops the packages itself, this is a second stop, which must do no harm.
        korvo::IPackageManager::global->stopAllPackages();
        korvo::IPackageManager::global = nullptr;
        korvo::ISystem::global = nullptr;
        EXPECT_EQ(testsupport::setGlobalPointers(), "");
    }

    // As a member it is made before SetUp and outlives TearDown, so it is still there when the
    // stopping packages remove their worker.
    P<CWorkerSystem> system = adopt(new CWorkerSystem);
};

TEST_F(NativePackage, startMakesTheDefaultWindowSystemAndPublishesTheFactories)
{
    korvo::IPackageManager::global->startAllPackages();
    // The test holds its own reference, so the later comparisons are against an object that is
    // surely still alive and whose address can't have been taken by a new one.
    const P<korvo::gui::IWindowSystem> windowSystem = korvo::gui::defaultWindowSystem;
    ASSERT_TRUE(windowSystem);
    EXPECT_TRUE(dynamic_cast<korvo::gui::win32::CWindowSystem*>(windowSystem.get()));
    // The same object is also found by its name "default".
    EXPECT_EQ(korvo::gui::getWindowSystem(text("default")).get(), windowSystem.get());
    EXPECT_TRUE(korvo::gui::messageBoxFactory);
    EXPECT_TRUE(korvo::gui::folderDialogFactory);
    EXPECT_TRUE(korvo::gui::fileDialogFactory);
    EXPECT_TRUE(korvo::gui::iconFactory);
    EXPECT_TRUE(korvo::gui::fontFactory);
    // The start adds exactly one worker. The same count after the second require shows that no
    // second window system was made.
    EXPECT_EQ(system->workers.size(), 1u);

    // A second require only counts.
    EXPECT_TRUE(
        korvo::IPackageManager::global->requireGlobal(text(korvo::gui::win32::CPackage::windowSystemGlobalName)));
    EXPECT_EQ(korvo::gui::defaultWindowSystem.get(), windowSystem.get());
    EXPECT_EQ(system->workers.size(), 1u);
    // Gives back only the extra require from above. The start's own hold remains, so the default
    // stays in place.
    korvo::IPackageManager::global->releaseGlobal(text(korvo::gui::win32::CPackage::windowSystemGlobalName));
    EXPECT_EQ(korvo::gui::defaultWindowSystem.get(), windowSystem.get());
}

TEST_F(NativePackage, stopClearsEveryGlobalAndTheDefault)
{
    korvo::IPackageManager::global->startAllPackages();
    // Unlike the start test, this one keeps no reference to the window system. A P held here could
    // keep it alive past the stop, and its worker would then stay with the system.
    korvo::IPackageManager::global->stopAllPackages();
    EXPECT_FALSE(korvo::gui::defaultWindowSystem);
    EXPECT_FALSE(korvo::gui::getWindowSystem(text("default")));
    EXPECT_FALSE(korvo::gui::messageBoxFactory);
    EXPECT_FALSE(korvo::gui::folderDialogFactory);
    EXPECT_FALSE(korvo::gui::fileDialogFactory);
    EXPECT_FALSE(korvo::gui::iconFactory);
    EXPECT_FALSE(korvo::gui::fontFactory);
    // The window system went and left the system's workers.
    EXPECT_TRUE(system->workers.empty());
}

// Works on a package that was never added to the manager and calls its hooks directly, with
// nothing started.
TEST_F(NativePackage, answersOnlyForItsOwnGlobal)
{
    const P<korvo::gui::win32::CPackage> package = adopt(new korvo::gui::win32::CPackage);
    struct CHooks : korvo::gui::win32::CPackage {
        using CPackage::onReleaseGlobal;
        using CPackage::onRequireGlobal;
    };
    auto* hooks = static_cast<CHooks*>(package.get());
    // For a foreign global's name both hooks answer false, and the refused require makes no window
    // system as a side effect.
    EXPECT_FALSE(hooks->onRequireGlobal(text("korvo::ISystem::global")));
    EXPECT_FALSE(hooks->onReleaseGlobal(text("korvo::ISystem::global")));
    EXPECT_FALSE(korvo::gui::defaultWindowSystem);
}

TEST_F(NativePackage, registersAFactoryForEachKindAndNoOthers)
{
    korvo::IPackageManager::global->startAllPackages();
    const P<korvo::gui::IWindowSystem> windowSystem = korvo::gui::defaultWindowSystem;
    using namespace korvo::gui;
    // Core window factories and dialog factories share one registry in the window system, so both
    // kinds of key stand here. A kind added to the package needs its key in this list to be
    // covered.
    const char* keys[] = {
        coreFrameWindowFactoryKey,    coreModalFrameWindowFactoryKey, coreButtonFactoryKey,
        coreImageButtonFactoryKey,    coreTextFieldFactoryKey,        coreTextAreaFactoryKey,
        coreEditFieldFactoryKey,      coreEditAreaFactoryKey,         coreCanvasWindowFactoryKey,
        coreImageDisplayFactoryKey,   coreTableViewFactoryKey,        coreCheckTableViewFactoryKey,
        coreCheckBoxFactoryKey,       coreScrollPanelFactoryKey,      coreScrollContentPanelFactoryKey,
        coreScrollTopPanelFactoryKey, coreDropListFactoryKey,         coreProgressBarFactoryKey,
        coreSliderBarFactoryKey,      fileDialogFactoryKey,           folderDialogFactoryKey,
        messageBoxFactoryKey,         coreSelectFieldFactoryKey,      coreTabViewFactoryKey,
        coreMenuItemFactoryKey,       coreMenuSeparatorFactoryKey,    coreSubMenuFactoryKey,
        corePopupMenuFactoryKey,      coreWindowMenuFactoryKey,
    };
    // The key is printed on failure, as the line alone would not tell which of them is missing.
    for (const char* key : keys)
        EXPECT_TRUE(windowSystem->findCoreWindowFactory(text(key))) << key;
    // The icon and font factories are published as globals only, as the start test checks, and are
    // not found by key. An unknown key gives an empty answer too, not an error.
    for (const char* key : {iconFactoryKey, fontFactoryKey, "korvo.gui.SomethingElse"})
        EXPECT_FALSE(windowSystem->findCoreWindowFactory(text(key))) << key;
    // The dialog factories are live: each makes its dialog.
    EXPECT_TRUE(fileDialogFactory->createFileDialog(0, 0, nullptr, text(""), nullptr));
    // Making a dialog doesn't show it, so these calls return at once and need no user.
    EXPECT_TRUE(folderDialogFactory->createFolderDialog(text("Pick")));
    EXPECT_TRUE(messageBoxFactory->createMessageBox(text("t"), text("x"), 0, 0));
}

TEST_F(NativePackage, dialogsKeepTheirSettings)
{
    korvo::IPackageManager::global->startAllPackages();
    const P<korvo::gui::IFolderDialog> folder = korvo::gui::folderDialogFactory->createFolderDialog(text("Pick"));
    const P<korvo::IURI> start = testsupport::uriOf("file:///home/someone");
    // Folder and title come by different ways: the title is given to the factory, the folder is
    // set afterwards. Both must read back unchanged.
    folder->setFolder(start.get());
    EXPECT_EQ(testsupport::textOf(folder->getFolder().get()), "file:///home/someone");
    EXPECT_EQ(testsupport::utf8(folder->getTitle()), "Pick");

    const P<korvo::gui::IFileDialog> file = korvo::gui::fileDialogFactory->createFileDialog(
        korvo::gui::fileDialogSave, korvo::gui::fileDialogNoOverwritePrompt, start.get(), text(".jpg"), nullptr);
    // The URI given to the factory comes back as the file. The initial folder is a setting of its
    // own and stays empty; it is not derived from the file's path.
    EXPECT_EQ(file->getMode(), korvo::gui::fileDialogSave);
    EXPECT_EQ(testsupport::utf8(file->getDefaultExtension()), ".jpg");
    EXPECT_EQ(testsupport::textOf(file->getFile().get()), "file:///home/someone");
    EXPECT_FALSE(file->getInitialFolder());

    const P<korvo::gui::IMessageBox> box =
        korvo::gui::messageBoxFactory->createMessageBox(text("t"), text("x"), 2, 3);
    // Icon and buttons get different numbers, so a mix-up of the two arguments would show. The
    // result is -1 because the box was never shown.
    EXPECT_EQ(box->getIcon(), 2);
    EXPECT_EQ(box->getButtons(), 3);
    EXPECT_EQ(box->getResult(), -1);
}
}
