/*
 * Drives the core package through start and stop against a platform double that records which
 * globals are required and released. A start acquires the mutex factory, the system service and
 * the timer manager, then the services are reachable through their global pointers; a stop undoes
 * this in reverse. setGlobalPointers() lists the pointers currently set, so one string comparison
 * shows both missing and leftover services. The tests also cover failed starts, repeated starts
 * and globals shared with other holders.
 */
#include "korvo/CorePackage.h"
#include "korvo/CStringLocalizer.h"
#include "korvo/Errors.h"
#include "korvo/FileSystemManager.h"
#include "korvo/LogManager.h"
#include "korvo/Mutex.h"
#include "korvo/PackageManager.h"
#include "korvo/RandomNumbers.h"
#include "korvo/System.h"
#include "korvo/TextFileLog.h"

#include "support/FileText.h"
#include "support/PosixFileStreams.h"
#include "support/SetGlobalPointers.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestPlatformPackage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace korvo;
using testsupport::CTestPlatformPackage;

using testsupport::fromUtf8;
using testsupport::utf8;

namespace {

using testsupport::setGlobalPointers;

using Calls = std::vector<std::string>;
using EPackageAnswer = CTestPlatformPackage::EAnswer;

const std::string mutexFactoryName = CTestPlatformPackage::mutexFactoryName;
const std::string systemName = CTestPlatformPackage::systemName;
const std::string timerManagerName = CTestPlatformPackage::timerManagerName;

// The program's start-up with the platform double: korvo::initialize, then the
// platform package. Every pointer is null again when the test ends.
class CorePackage : public testing::Test {
protected:
    void SetUp() override
    {
        // Globals outlive a test, so one left set elsewhere is reported here instead of distorting
        // the results below.
        ASSERT_EQ(setGlobalPointers(), "");
        initialize();
        IPackageManager::global->addPackage(platform);
    }
    void TearDown() override
    {
        // The pointer can already be null here: the test of failed starts clears it after its last
        // case.
        if (IPackageManager::global) {
            // An exception from the stop must not skip the clearing below, or the package manager
            // would leak into the next test.
            try {
                IPackageManager::global->stopAllPackages();
            } catch (...) {
                ADD_FAILURE() << "stop failed";
            }
        }
        IPackageManager::global = nullptr;
        EXPECT_EQ(setGlobalPointers(), "");
    }

    P<IPackage> core() { return IPackageManager::global->findPackage("korvo"); }
    P<IURI> fileURI(const std::string& name) { return nativePathToURI(fromUtf8(folder.file(name))); }
    std::string contents(const std::string& name) { return testsupport::readText(folder.file(name)); }

    testsupport::TemporaryFolder folder;
    // The fixture keeps its own reference, so the recorded calls can still be read after the
    // packages have stopped.
    P<CTestPlatformPackage> platform = adopt(new CTestPlatformPackage);
};

TEST_F(CorePackage, startSetsTheServicesAndStopClearsThemInReverse)
{
    // Only the low 32 bits of the clock seed the generator.
    platform->system()->setTimeMillis(0x7A'2345'6789LL);

    IPackageManager::global->startAllPackages();

    EXPECT_TRUE(core()->isStarted());
    EXPECT_TRUE(platform->isStarted());
    // All pointers are expected in the helper's fixed order, which is not the order in which the
    // start sets them.
    EXPECT_EQ(setGlobalPointers(),
              "localizer log streams fileSystems processes valueStores mutexFactory system packageManager");
    EXPECT_NE(dynamic_cast<CStringLocalizer*>(IStringLocalizer::global.get()), nullptr);
    EXPECT_NE(dynamic_cast<CLogManager*>(ILogManager::global.get()), nullptr);
    EXPECT_NE(dynamic_cast<CStreamManager*>(IStreamManager::global.get()), nullptr);
    EXPECT_NE(dynamic_cast<CFileSystemManager*>(IFileSystemManager::global.get()), nullptr);
    EXPECT_NE(dynamic_cast<CProcessManager*>(IProcessManager::global.get()), nullptr);
    EXPECT_NE(dynamic_cast<CValueStoreManager*>(IValueStoreManager::global.get()), nullptr);
    EXPECT_EQ(ISystem::global, platform->system());
    EXPECT_EQ(platform->calls(),
              (Calls{"require " + mutexFactoryName, "require " + systemName, "require " + timerManagerName}));

    const P<CMersenneTwisterRandomNumberGenerator> expected = adopt(new CMersenneTwisterRandomNumberGenerator);
    expected->seed(0x23456789u);
    // Equal first numbers show equal seeds. This must be the first draw after the start, since an
    // earlier one would move the package's generator ahead of the expected one.
    EXPECT_EQ(getRandomGenerator()->next(), expected->next());

    IPackageManager::global->stopAllPackages();

    EXPECT_FALSE(core()->isStarted());
    EXPECT_FALSE(platform->isStarted());
    // The package manager is not the core package's to clear; it stays until the fixture drops it.
    EXPECT_EQ(setGlobalPointers(), "packageManager");
    EXPECT_EQ(platform->calls(),
              (Calls{"require " + mutexFactoryName, "require " + systemName, "require " + timerManagerName,
                     "release " + timerManagerName, "release " + systemName, "release " + mutexFactoryName}));
}

TEST_F(CorePackage, aStartedCorePackageWritesALogFile)
{
    // 45000 days plus 10:20:30, in milliseconds. The log shows only the time of day. The LL suffix
    // keeps the product, about 3.9 * 10^12, from overflowing a 32-bit int.
    platform->system()->setTimeMillis(((45000LL * 24 + 10) * 60 + 20) * 60 * 1000 + 30 * 1000);
    IPackageManager::global->startAllPackages();
    // The stream manager exists only after the start, so the factory cannot be registered earlier.
    IStreamManager::global->addStreamFactory(adopt<IStreamFactory>(new testsupport::CPosixFileStreamFactory));
    const P<IURI> uri = fileURI("lumivex.log");
    ILogManager::global->addLog(String(), adopt<ILog>(new CTextFileLog(uri.get())));

    logInfo("Lumivex", "started");
    // The key has no entry, so localize returns the text passed along with it.
    logError("Lumivex", localize("lvx.missing", "no such text"));
    IPackageManager::global->stopAllPackages();

    EXPECT_EQ(contents("lumivex.log"),
              "10:20:30 [Lumivex] - started\r\n10:20:30 [Lumivex] ERROR - no such text\r\n");
}

TEST_F(CorePackage, aSecondStartBuildsFreshServices)
{
    IPackageManager::global->startAllPackages();
    // These references keep the first set of services alive past the stop. Without them a new
    // service could be allocated at the old address, and the pointer comparisons below would fail
    // by chance.
    const P<IStringLocalizer> localizer = IStringLocalizer::global;
    const P<ILogManager> logManager = ILogManager::global;
    const P<IValueStoreManager> valueStoreManager = IValueStoreManager::global;
    IPackageManager::global->stopAllPackages();

    IPackageManager::global->startAllPackages();
    ASSERT_TRUE(ILogManager::global);
    EXPECT_NE(IStringLocalizer::global, localizer);
    EXPECT_NE(ILogManager::global, logManager);
    EXPECT_NE(IValueStoreManager::global, valueStoreManager);
    // The second start is still running, so its require has no matching release yet.
    EXPECT_EQ(platform->requireCount(systemName), 2);
    EXPECT_EQ(platform->releaseCount(systemName), 1);
}

// Regression: the core package used the mutex factory and the system service
// without looking at requireGlobal's answer and dereferenced null.
TEST_F(CorePackage, aMissingPlatformGlobalFailsTheStartAndLeavesNothingBehind)
{
    const struct {
        const char* name;
        std::string global;
        EPackageAnswer answer;
        const char* error; // the CError's text; null for the platform's own error
        int mutexFactoryReleases;
        int systemReleases;
    } cases[] = {
        {"mutex factory refused", mutexFactoryName, EPackageAnswer::refuse, "The mutex factory is not available.", 0,
         0},
        {"mutex factory not set", mutexFactoryName, EPackageAnswer::answerWithoutService,
         "The mutex factory is not available.", 1, 0},
        {"system refused", systemName, EPackageAnswer::refuse, "The system service is not available.", 1, 0},
        {"system not set", systemName, EPackageAnswer::answerWithoutService, "The system service is not available.",
         1, 1},
        {"timer manager fails", timerManagerName, EPackageAnswer::fail, nullptr, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new double per case starts its counts at zero, which the absolute numbers below rely
        // on.
        platform = adopt(new CTestPlatformPackage);
        initialize();
        IPackageManager::global->addPackage(platform);
        platform->setAnswer(c.global, c.answer);

        try {
            IPackageManager::global->startAllPackages();
            ADD_FAILURE() << "the start succeeded";
        } catch (const CError& error) {
            // If the platform's own error was expected, a CError lands on the placeholder text and
            // fails the comparison.
            EXPECT_EQ(utf8(error.getDescription()), c.error ? c.error : "(not a CError)");
        } catch (const std::runtime_error& error) {
            // Only the timer manager case, whose error is null, may end here; it shows that the
            // platform's exception passes through unchanged.
            EXPECT_EQ(c.error, nullptr) << error.what();
        }
        EXPECT_FALSE(core()->isStarted());
        EXPECT_FALSE(platform->isStarted());
        EXPECT_EQ(setGlobalPointers(), "packageManager");
        EXPECT_EQ(platform->releaseCount(mutexFactoryName), c.mutexFactoryReleases);
        EXPECT_EQ(platform->releaseCount(systemName), c.systemReleases);
        // In none of the cases was the timer manager acquired.
        EXPECT_EQ(platform->releaseCount(timerManagerName), 0);

        // A stop after the failed start gives nothing back twice.
        const Calls callsBeforeStop = platform->calls();
        // Stopping a package that is not running still reports success.
        EXPECT_TRUE(IPackageManager::global->stopPackage("korvo"));
        EXPECT_EQ(platform->calls(), callsBeforeStop);

        // Once the platform provides everything, the same packages start.
        platform->setAnswer(c.global, EPackageAnswer::provide);
        IPackageManager::global->startAllPackages();
        EXPECT_TRUE(core()->isStarted());
        EXPECT_TRUE(platform->isStarted());
        IPackageManager::global->stopAllPackages();
        EXPECT_EQ(setGlobalPointers(), "packageManager");
        IPackageManager::global = nullptr;
    }
}

// Regression: the core package's stop released every global and cleared every
// pointer, also those its start had not acquired or set.
TEST_F(CorePackage, theStopReleasesOnlyWhatTheStartAcquired)
{
    // Another requirer holds the system service while the core package never ran.
    ASSERT_TRUE(IPackageManager::global->requireGlobal(fromUtf8(systemName)));
    EXPECT_TRUE(IPackageManager::global->stopPackage("korvo"));
    EXPECT_EQ(ISystem::global, platform->system());
    EXPECT_EQ(platform->releaseCount(systemName), 0);

    // Started and stopped, it leaves the other requirer's hold in place.
    IPackageManager::global->startPackage("korvo");
    IPackageManager::global->stopPackage("korvo");
    EXPECT_EQ(ISystem::global, platform->system());
    // The start above required the system service too, but the platform was asked only once: the
    // package manager counts holders and forwards the first require and the last release.
    EXPECT_EQ(platform->requireCount(systemName), 1);
    EXPECT_EQ(platform->releaseCount(systemName), 0);
    EXPECT_TRUE(IPackageManager::global->releaseGlobal(fromUtf8(systemName)));
    EXPECT_EQ(platform->releaseCount(systemName), 1);
    EXPECT_FALSE(ISystem::global);

    // A service that someone else published meanwhile stays published.
    IPackageManager::global->startPackage("korvo");
    const P<ILogManager> replacement = adopt(new CLogManager);
    ILogManager::global = replacement;
    IPackageManager::global->stopPackage("korvo");
    // The stop clears a pointer only while it still refers to the service its own start published.
    EXPECT_EQ(ILogManager::global, replacement);
    EXPECT_EQ(setGlobalPointers(), "log packageManager");
    // The core package no longer looks after this pointer, so the test clears it; otherwise the
    // check in TearDown would fail.
    ILogManager::global = nullptr;

    // A platform without a timer manager: the name is not given back.
    platform->setAnswer(timerManagerName, EPackageAnswer::refuse);
    IPackageManager::global->startPackage("korvo");
    // Unlike the mutex factory and the system service, a refused timer manager does not fail the
    // start.
    EXPECT_TRUE(core()->isStarted());
    IPackageManager::global->stopPackage("korvo");
    // Each of the three starts asked for it, the refused request included, but only the first two
    // got it and gave it back.
    EXPECT_EQ(platform->requireCount(timerManagerName), 3);
    EXPECT_EQ(platform->releaseCount(timerManagerName), 2);
}

// Uses no fixture, because the fixture would create the package manager whose absence is being
// tested.
TEST(CorePackageAlone, aStartWithoutPackageManagerFails)
{
    ASSERT_FALSE(IPackageManager::global);
    const P<CPackage> core = adopt(new CPackage);
    EXPECT_EQ(utf8(core->getName()), "korvo");
    try {
        core->start();
        ADD_FAILURE() << "the start succeeded";
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getDescription()), "The package manager is not available.");
    }
    EXPECT_FALSE(core->isStarted());
    // The failed start must not leave a published service behind.
    EXPECT_FALSE(IStringLocalizer::global);
}

}
