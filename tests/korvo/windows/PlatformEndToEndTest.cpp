// The platform from start-up to exit: the core and platform packages start,
// a file is read through the stream manager, a folder is listed through the
// file-system manager, a setting goes to the registry and back, a timer
// fires on the loop, and the loop ends on an exit request.
#include "korvo/Callbacks.h"
#include "korvo/FileSystem.h"
#include "korvo/Object.h"
#include "korvo/PackageManager.h"
#include "korvo/StreamManager.h"
#include "korvo/System.h"
#include "korvo/Timer.h"
#include "korvo/ValueStoreManager.h"
#include "korvo/windows/PlatformPackage.h"

#include "support/ScopedEnvironment.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace korvo;
using testsupport::fromUtf8;
using testsupport::utf8;

namespace {

// Counts its ticks and asks the system to stop at the second.
class CTickCounter : public CObject {
public:
    void onTick(IBase*)
    {
        if (++ticks == 2)
            ISystem::global->requestExit();
    }

    int ticks = 0;
};

class PlatformEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        environment.set("KORVO_REGISTRY_DIR", registry.path().string());
        initialize();
        IPackageManager::global->addPackage(adopt<IPackage>(new win32::CPackage));
        IPackageManager::global->startAllPackages();
    }

    void TearDown() override
    {
        IPackageManager::global->stopAllPackages();
        IPackageManager::global = nullptr;
    }

    P<IURI> fileURI(const std::string& name) { return nativePathToURI(fromUtf8((folder.path() / name).string())); }

    testsupport::TemporaryFolder folder;
    testsupport::TemporaryFolder registry;
    testsupport::ScopedEnvironment environment;
};

}

TEST_F(PlatformEndToEnd, readsFilesListsFoldersKeepsSettingsAndRunsTimersUntilExit)
{
    std::ofstream(folder.path() / "picture.txt") << "pixels";
    std::filesystem::create_directory(folder.path() / "album");

    // A file read through the stream manager.
    const P<IURI> pictureURI = fileURI("picture.txt");
    const P<IInStream> in = openInStream(pictureURI.get(), shareRead);
    uint8_t bytes[6] = {};
    in->readFully(bytes, 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 6), "pixels");
    EXPECT_TRUE(in->isAtEnd());
    in->close();

    // The folder listed through the file-system manager.
    const P<IURI> folderURI = nativePathToURI(concatLatin1(fromUtf8(folder.path().string()), "/"));
    std::vector<std::string> names;
    for (P<IFileObjectCursor> cursor = IFileSystemManager::global->getFolderCursor(folderURI.get()); cursor->next();)
        names.push_back(utf8(cursor->getName()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"album", "picture.txt"}));

    // A setting written to the registry and read back through a new store.
    const P<IURI> settings = createURI(String::fromLatin1("registry:HKEY_CURRENT_USER/Software/Lumivex/Test"));
    openValueStore(settings.get(), ValueStoreAccess::write)
        ->setString(String::fromLatin1("lastFolder"), folderURI->getText());
    bool found = false;
    const String stored = openValueStore(settings.get(), ValueStoreAccess::read)
                              ->getString(String::fromLatin1("lastFolder"), String(), &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(utf8(stored), utf8(folderURI->getText()));

    // A repeating timer ends the loop at its second tick.
    const P<CTickCounter> counter = adopt(new CTickCounter);
    const P<ITimer> timer = ITimerManager::global->createTimer();
    timer->setInterval(10);
    addCallback(timer->getCallbacks(), makeMethodCallback(counter.get(), &CTickCounter::onTick));
    timer->startRepeating();
    // The loop runs on this thread, which owns the timers' window; a late
    // one-shot timer ends it should the ticks never come.
    const P<CTickCounter> guard = adopt(new CTickCounter);
    guard->ticks = 1;
    const P<ITimer> deadline = ITimerManager::global->createTimer();
    deadline->setInterval(20000);
    addCallback(deadline->getCallbacks(), makeMethodCallback(guard.get(), &CTickCounter::onTick));
    deadline->startOnce();
    ISystem::global->run();
    timer->stop();
    deadline->stop();
    removeCallback(timer->getCallbacks(), counter.get(), &CTickCounter::onTick);
    removeCallback(deadline->getCallbacks(), guard.get(), &CTickCounter::onTick);
    // A loaded machine may fire once more in the pass that saw the exit request.
    EXPECT_GE(counter->ticks, 2);
    EXPECT_EQ(guard->ticks, 1) << "the loop ended by the deadline";
    EXPECT_TRUE(ISystem::global->isExitRequested());
}
