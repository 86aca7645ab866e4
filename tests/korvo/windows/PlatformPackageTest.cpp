/*
 * Checks the win32 package at three depths: its hooks called directly, its requireGlobal and
 * releaseGlobal, and whole start-ups with the core's managers around it. The state shared by all
 * of them is the set of global pointers, so each test begins with none set and the fixture clears
 * the ones it knows of afterwards. Where a test needs several objects it requires the mutex
 * factory first, then the system, then the timer manager, and gives them back in reverse.
 */
#include "korvo/windows/PlatformPackage.h"

#include "korvo/CorePackage.h"
#include "korvo/Errors.h"
#include "korvo/FileSystemManager.h"
#include "korvo/KeyboardManager.h"
#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/PackageManager.h"
#include "korvo/ProcessManager.h"
#include "korvo/StreamManager.h"
#include "korvo/System.h"
#include "korvo/Timer.h"
#include "korvo/ValueStoreManager.h"
#include "korvo/Workers.h"
#include "korvo/corewin32/MutexFactory.h"
#include "korvo/windows/System.h"
#include "korvo/windows/TimerManager.h"

#include "support/EndsInTime.h"
#include "support/FileText.h"
#include "support/FunctionAction.h"
#include "support/SetGlobalPointers.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

using namespace korvo;
using testsupport::action;
using testsupport::endsInTime;

namespace {

using testsupport::setGlobalPointers;

// These strings are matched exactly: a change of case, a stray space or a missing part makes the
// package answer false, as the tests of other names show.
const char* const mutexFactoryName = "korvo::IMutexFactory::global";
const char* const systemName = "korvo::ISystem::global";
const char* const timerManagerName = "korvo::ITimerManager::global";

// Exposes the hooks, so names the base would not pass on reach them too.
class CExposedPackage : public win32::CPackage {
public:
    using win32::CPackage::onReleaseGlobal;
    using win32::CPackage::onRequireGlobal;
};

// Refuses every process factory, so the platform's start fails late.
class CRefusingProcessManager : public CProcessManager {
public:
    // Passes nothing on to the base class, so no factory is kept, and the CError travels out
    // through the package's start().
    void addProcessFactory(IProcessFactory*) override { throw CError(String::fromLatin1("refused")); }
};

class PlatformPackage : public testing::Test {
protected:
    // An empty text means that no global pointer is set. A failed ASSERT here makes the test body
    // be skipped, so a pointer left by an earlier test shows up here and not as a puzzling result
    // later.
    void SetUp() override { ASSERT_EQ(setGlobalPointers(), ""); }
    void TearDown() override
    {
        // Only these four pointers are cleared, the timer manager before the system and the system
        // before the mutex factory. A test that sets others, such as the stream manager, must
        // clear them itself.
        ITimerManager::global = nullptr;
        ISystem::global = nullptr;
        IMutexFactory::global = nullptr;
        IPackageManager::global = nullptr;
    }

    // Made before SetUp runs and let go after TearDown, so SetUp's check also proves that building
    // a package publishes nothing.
    P<CExposedPackage> package = adopt(new CExposedPackage);
};

}

TEST_F(PlatformPackage, isNamedAfterThePlatform)
{
    EXPECT_TRUE(package->getName() == String("korvo::win32"));
}

TEST_F(PlatformPackage, requireGlobalPublishesThePlatformObjects)
{
    EXPECT_TRUE(package->requireGlobal(mutexFactoryName));
    // A dynamic_cast of a null pointer gives null, so this one check fails both for an unset
    // pointer and for an object of another class.
    EXPECT_NE(dynamic_cast<win32::CMutexFactory*>(IMutexFactory::global.get()), nullptr);
    // Each name publishes its own object alone; requiring the factory must not bring the system
    // with it.
    EXPECT_FALSE(ISystem::global);

    EXPECT_TRUE(package->requireGlobal(systemName));
    EXPECT_NE(dynamic_cast<win32::CSystem*>(ISystem::global.get()), nullptr);
    EXPECT_FALSE(ITimerManager::global);

    EXPECT_TRUE(package->requireGlobal(timerManagerName));
    EXPECT_NE(dynamic_cast<win32::CTimerManager*>(ITimerManager::global.get()), nullptr);
}

TEST_F(PlatformPackage, publishedMutexFactoryMakesWorkingMutexes)
{
    ASSERT_TRUE(package->requireGlobal(mutexFactoryName));
    const P<IMutex> mutex = korvo::createMutex();
    ASSERT_TRUE(mutex);
    // The same thread locks twice and must not block, so the mutex has to be recursive, with one
    // unlock for each lock.
    mutex->lock();
    mutex->lock();
    mutex->unlock();
    mutex->unlock();
}

TEST_F(PlatformPackage, releaseGlobalClearsEachPointer)
{
    ASSERT_TRUE(package->requireGlobal(mutexFactoryName));
    ASSERT_TRUE(package->requireGlobal(systemName));
    ASSERT_TRUE(package->requireGlobal(timerManagerName));

    EXPECT_TRUE(package->releaseGlobal(timerManagerName));
    EXPECT_FALSE(ITimerManager::global);
    EXPECT_TRUE(ISystem::global);

    EXPECT_TRUE(package->releaseGlobal(systemName));
    EXPECT_FALSE(ISystem::global);
    EXPECT_TRUE(IMutexFactory::global);

    EXPECT_TRUE(package->releaseGlobal(mutexFactoryName));
    EXPECT_FALSE(IMutexFactory::global);
}

TEST_F(PlatformPackage, requireReplacesAPreviousValue)
{
    ASSERT_TRUE(package->onRequireGlobal(mutexFactoryName));
    // Holding the first factory keeps its memory in use, so the second cannot land at the same
    // address and the comparison of pointers below is reliable.
    const P<IMutexFactory> firstFactory = IMutexFactory::global;
    ASSERT_TRUE(package->onRequireGlobal(mutexFactoryName));
    EXPECT_TRUE(IMutexFactory::global);
    EXPECT_NE(IMutexFactory::global.get(), firstFactory.get());

    ASSERT_TRUE(package->onRequireGlobal(systemName));
    const P<ISystem> firstSystem = ISystem::global;
    ASSERT_TRUE(package->onRequireGlobal(systemName));
    EXPECT_NE(dynamic_cast<win32::CSystem*>(ISystem::global.get()), nullptr);
    EXPECT_NE(ISystem::global.get(), firstSystem.get());

    ASSERT_TRUE(package->onRequireGlobal(timerManagerName));
    const P<ITimerManager> firstTimers = ITimerManager::global;
    ASSERT_TRUE(package->onRequireGlobal(timerManagerName));
    EXPECT_TRUE(ITimerManager::global);
    EXPECT_NE(ITimerManager::global.get(), firstTimers.get());
}

// The manager counts the requirers: a second requirement keeps the object,
// and only the last release gives it back to the package.
TEST_F(PlatformPackage, packageManagerCountsRequirementsOfTheSystem)
{
    const P<CPackageManager> manager = adopt(new CPackageManager);
    manager->addPackage(P<IPackage>(package));
    ASSERT_TRUE(manager->requireGlobal(mutexFactoryName));

    // The count goes to 1 here and to 2 at the next requirement; the first release takes it to 1
    // and leaves the pointer, the second takes it to 0 and clears it.
    ASSERT_TRUE(manager->requireGlobal(systemName));
    const P<ISystem> first = ISystem::global;
    ASSERT_TRUE(first);
    ASSERT_TRUE(manager->requireGlobal(systemName));
    EXPECT_EQ(ISystem::global.get(), first.get());

    EXPECT_TRUE(manager->releaseGlobal(systemName));
    EXPECT_EQ(ISystem::global.get(), first.get());
    EXPECT_TRUE(manager->releaseGlobal(systemName));
    EXPECT_FALSE(ISystem::global);

    EXPECT_TRUE(manager->releaseGlobal(mutexFactoryName));
    EXPECT_FALSE(IMutexFactory::global);
    manager->removePackage(package.get());
}

TEST_F(PlatformPackage, otherNamesAreNotProvided)
{
    for (const char* name :
         {"korvo::imutexfactory::global", "korvo::ISystem::Global", "korvo::ITimerManager::global ",
          "korvo::ITimerManager", "ISystem::global", "korvo::IKeyboardManager::global", ""}) {
        EXPECT_FALSE(package->onRequireGlobal(name)) << name;
        EXPECT_FALSE(package->requireGlobal(name)) << name;
    }
    EXPECT_EQ(setGlobalPointers(), "");
}

TEST_F(PlatformPackage, releaseHookAnswersFalseForOtherNamesAndKeepsThePointers)
{
    ASSERT_TRUE(package->onRequireGlobal(mutexFactoryName));
    ASSERT_TRUE(package->onRequireGlobal(systemName));
    ASSERT_TRUE(package->onRequireGlobal(timerManagerName));

    // All three pointers are set beforehand, so a looser comparison would clear one. "global2",
    // for instance, would catch a match on the beginning of the name only.
    for (const char* name : {"korvo::IMUTEXFACTORY::global", "korvo::ISystem::global2",
                             " korvo::ITimerManager::global", "korvo::IKeyboardManager::global", ""}) {
        EXPECT_FALSE(package->onReleaseGlobal(name)) << name;
    }
    EXPECT_TRUE(IMutexFactory::global);
    EXPECT_TRUE(ISystem::global);
    EXPECT_TRUE(ITimerManager::global);
}

TEST_F(PlatformPackage, startingWithoutTheCoreManagersIsRefusedAndPublishesNothing)
{
    EXPECT_THROW(package->start(), CError);
    EXPECT_FALSE(package->isStarted());
    EXPECT_EQ(setGlobalPointers(), "");
}

// The program's start-up with the real platform: an action posted from
// another thread runs on the loop's thread and ends the loop.
TEST_F(PlatformPackage, coreAndPlatformRunAPostedActionOnTheLoopThread)
{
    std::atomic<bool> ran{false};
    std::atomic<bool> ranOnLoopThread{false};
    std::string startedPointers;
    std::string stoppedPointers;
    bool stopFailed = false;

    EXPECT_TRUE(endsInTime([&] {
        initialize();
        IPackageManager::global->addPackage(adopt<IPackage>(new win32::CPackage));
        IPackageManager::global->startAllPackages();
        startedPointers = setGlobalPointers();
        EXPECT_TRUE(IPackageManager::global->findPackage("korvo::win32")->isStarted());
        EXPECT_NE(dynamic_cast<win32::CSystem*>(ISystem::global.get()), nullptr);
        EXPECT_NE(dynamic_cast<win32::CTimerManager*>(ITimerManager::global.get()), nullptr);

        // Taken inside the lambda, on the thread that goes on to call run(), so it holds whichever
        // thread endsInTime uses for the body.
        const std::thread::id loopThread = std::this_thread::get_id();
        P<ISystem> system = ISystem::global;

        // The loop tells the poster that it runs; the poster then posts.
        std::promise<void> looping;
        std::future<void> loopingFuture = looping.get_future();
        // Posted before run(), so it waits in the queue and the promise is fulfilled only once the
        // loop is handling actions.
        system->postAction(action([&looping] { looping.set_value(); }));

        std::thread poster([&] {
            // The result of the wait is ignored: after 20 seconds the action is posted anyway, so
            // the exit request is still made.
            loopingFuture.wait_for(std::chrono::seconds(20));
            system->postAction(action([&] {
                ranOnLoopThread = std::this_thread::get_id() == loopThread;
                ran = true;
                ISystem::global->requestExit();
            }));
        });
        system->run();
        // The poster uses the local variables by reference, so it must have ended before system is
        // cleared.
        poster.join();
        // Drops the local reference, which would otherwise keep the system alive while the
        // packages stop.
        system = nullptr;

        // An exception is only noted, so that the package manager is still cleared and the
        // remaining pointers are still recorded.
        try {
            IPackageManager::global->stopAllPackages();
        } catch (...) {
            stopFailed = true;
        }
        IPackageManager::global = nullptr;
        stoppedPointers = setGlobalPointers();
    }));

    EXPECT_EQ(startedPointers,
              "localizer log streams fileSystems processes valueStores mutexFactory system timerManager keyboard "
              "packageManager");
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ranOnLoopThread);
    EXPECT_FALSE(stopFailed);
    EXPECT_EQ(stoppedPointers, "");
}

TEST_F(PlatformPackage, aStartThatFailsHalfWayTakesBackWhatItDid)
{
    ASSERT_TRUE(package->requireGlobal(mutexFactoryName));
    ASSERT_TRUE(package->requireGlobal(systemName));
    // Core managers put in place by hand let start() get beyond the refusal seen without them, as
    // far as the process manager that throws.
    IStreamManager::global = adopt<IStreamManager>(new CStreamManager);
    IFileSystemManager::global = adopt<IFileSystemManager>(new CFileSystemManager);
    IProcessManager::global = adopt<IProcessManager>(new CRefusingProcessManager);
    IValueStoreManager::global = adopt<IValueStoreManager>(new CValueStoreManager);
    testsupport::TemporaryFolder folder;
    // The file really exists, so a failed open below means that no stream factory is registered,
    // not that the file is missing.
    testsupport::writeText(folder.path() / "a.txt", "a");
    const P<IURI> file = nativePathToURI(testsupport::fromUtf8((folder.path() / "a.txt").string()));

    EXPECT_THROW(package->start(), CError);
    EXPECT_FALSE(package->isStarted());
    EXPECT_FALSE(IKeyboardManager::global);
    // Registrations made before the refusal must be gone again, or the second start would add them
    // twice.
    EXPECT_FALSE(IFileSystemManager::global->supportsURI(file.get()));
    EXPECT_FALSE(IStreamManager::global->tryOpenInStream(file.get(), shareRead));

    // Started again once nothing refuses, everything is registered once.
    IProcessManager::global = adopt<IProcessManager>(new CProcessManager);
    package->start();
    EXPECT_TRUE(package->isStarted());
    EXPECT_TRUE(IKeyboardManager::global);
    EXPECT_TRUE(IFileSystemManager::global->supportsURI(file.get()));
    EXPECT_TRUE(IStreamManager::global->tryOpenInStream(file.get(), shareRead));
    package->stop();
    // Stopping takes the registration back too: the file that opened a moment ago no longer does.
    EXPECT_FALSE(IStreamManager::global->tryOpenInStream(file.get(), shareRead));

    // TearDown leaves these four alone, and the next test's SetUp would fail on them.
    IValueStoreManager::global = nullptr;
    IProcessManager::global = nullptr;
    IFileSystemManager::global = nullptr;
    IStreamManager::global = nullptr;
}
