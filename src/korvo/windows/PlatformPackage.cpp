/*
 * Connects the Windows implementations to the program's global managers. onStart installs the
 * keyboard manager and the icon lookup, then registers disk streams, the file system, processes
 * and the registry value store with managers that must already exist; onStop takes all of that
 * back. Separately, onRequireGlobal and onReleaseGlobal create and drop the mutex factory, the
 * system object and the timer manager by name.
 */
#include "korvo/windows/PlatformPackage.h"

#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/KeyboardManager.h"
#include "korvo/Mutex.h"
#include "korvo/P.h"
#include "korvo/ProcessManager.h"
#include "korvo/StreamManager.h"
#include "korvo/System.h"
#include "korvo/Timer.h"
#include "korvo/ValueStoreManager.h"
#include "korvo/corewin32/MutexFactory.h"
#include "korvo/windows/DiskFileEntry.h"
#include "korvo/windows/DiskStreamFactory.h"
#include "korvo/windows/FileSystem.h"
#include "korvo/windows/KeyboardManager.h"
#include "korvo/windows/ProcessFactory.h"
#include "korvo/windows/RegistryValueStore.h"
#include "korvo/windows/ShellFolder.h"
#include "korvo/windows/System.h"
#include "korvo/windows/TimerManager.h"

namespace korvo::win32 {

namespace {

bool isName(const String& name, const char* globalName)
{
    return name == String::fromLatin1Literal(globalName);
}

}

CPackage::CPackage() : CPackageBase(String::fromLatin1Literal("korvo::win32"))
{
}

CPackage::~CPackage() = default;

void CPackage::onStart()
{
    // Checked before anything is changed, so this failure has nothing to undo, and the
    // registrations below can use the managers without further tests.
    if (!IStreamManager::global || !IFileSystemManager::global || !IProcessManager::global
        || !IValueStoreManager::global)
        throw CError(String::fromLatin1Literal("The core package must be started before the platform package."));

    // A start that fails half-way takes back what it did, so a later start
    // registers nothing twice.
    try {
        IKeyboardManager::global = adopt<IKeyboardManager>(new CKeyboardManager);
        // Disk file objects show the shell's icons.
        setDiskFileIconLookup(&getShellIconOfFileURI);

        // Each member is set once its registration succeeded: the members
        // are what onStop takes back.
        const P<IStreamFactory> streams = adopt<IStreamFactory>(new CDiskStreamFactory);
        IStreamManager::global->addStreamFactory(streams);
        // Were addStreamFactory to throw, this member would still be null and onStop would not try
        // to remove the factory.
        diskStreamFactory = streams;

        const P<IFileSystem> files = adopt<IFileSystem>(new CFileSystem);
        IFileSystemManager::global->addFileSystem(files);
        fileSystem = files;

        const P<IProcessFactory> processes = adopt<IProcessFactory>(new CProcessFactory);
        IProcessManager::global->addProcessFactory(processes.get());
        processFactory = processes;

        const P<IValueStoreFactory> valueStores = adopt<IValueStoreFactory>(new CRegistryValueStoreFactory);
        IValueStoreManager::global->addValueStoreFactory(valueStores.get());
        registryValueStoreFactory = valueStores;
    } catch (...) {
        // If adding the file system throws, for example, only diskStreamFactory is set, so onStop
        // removes that one factory and clears the icon lookup and the keyboard manager. The error
        // then goes on to the caller.
        onStop();
        throw;
    }
}

// Undoes onStart in reverse order. Each member is tested and then cleared, so a repeated call
// removes nothing twice. The managers must still exist for the members that are set.
void CPackage::onStop()
{
    if (registryValueStoreFactory) {
        IValueStoreManager::global->removeValueStoreFactory(registryValueStoreFactory.get());
        registryValueStoreFactory = nullptr;
    }
    if (processFactory) {
        IProcessManager::global->removeProcessFactory(processFactory.get());
        processFactory = nullptr;
    }
    if (fileSystem) {
        IFileSystemManager::global->removeFileSystem(fileSystem.get());
        fileSystem = nullptr;
    }
    if (diskStreamFactory) {
        IStreamManager::global->removeStreamFactory(diskStreamFactory.get());
        diskStreamFactory = nullptr;
    }
    // These two have no member to record them, so they are cleared whether or not the start got
    // that far; for both, null means not installed.
    setDiskFileIconLookup(nullptr);
    IKeyboardManager::global = nullptr;
}

// Returns true once the named global has been created, and false for a name this package does not
// provide. The three are made one at a time on request, not in onStart, because the system object
// depends on the mutex factory being there first.
bool CPackage::onRequireGlobal(const String& name)
{
    if (isName(name, IMutexFactory::globalName)) {
        IMutexFactory::global = adopt<IMutexFactory>(new CMutexFactory);
        return true;
    }
    if (isName(name, ISystem::globalName)) {
        // The system makes its lock through the mutex factory required before it.
        ISystem::global = adopt<ISystem>(new CSystem);
        return true;
    }
    if (isName(name, ITimerManager::globalName)) {
        ITimerManager::global = adopt<ITimerManager>(new CTimerManager);
        return true;
    }
    return false;
}

// Mirrors onRequireGlobal name for name, so a global added there needs a branch here as well. The
// result tells whether the name belongs to this package, not whether an object was present.
bool CPackage::onReleaseGlobal(const String& name)
{
    if (isName(name, IMutexFactory::globalName)) {
        IMutexFactory::global = nullptr;
        return true;
    }
    if (isName(name, ISystem::globalName)) {
        ISystem::global = nullptr;
        return true;
    }
    if (isName(name, ITimerManager::globalName)) {
        ITimerManager::global = nullptr;
        return true;
    }
    return false;
}

}
