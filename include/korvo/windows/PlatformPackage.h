// The platform package "korvo::win32". Started after the core package, it
// publishes the keyboard manager and registers the disk-stream factory, the
// file system, the process factory and the registry value-store factory with
// the core's managers; stopping undoes that in reverse order.
//
// It also provides the globals the core package requires by name, each made
// on request and published in its static pointer:
//
//     "korvo::IMutexFactory::global"   a CMutexFactory
//     "korvo::ISystem::global"         a CSystem, as ISystem
//     "korvo::ITimerManager::global"   a CTimerManager, as ITimerManager
//
// Giving a name back releases the pointer and sets it to null. Names are
// compared exactly; any other name is not provided.
#pragma once

#include "korvo/FileSystem.h"
#include "korvo/P.h"
#include "korvo/PackageBase.h"
#include "korvo/Process.h"
#include "korvo/Streams.h"
#include "korvo/String.h"
#include "korvo/ValueStore.h"

namespace korvo::win32 {

class CPackage : public CPackageBase {
public:
    CPackage();
    ~CPackage() override;

protected:
    void onStart() override;
    void onStop() override;
    bool onRequireGlobal(const String& name) override;
    bool onReleaseGlobal(const String& name) override;

private:
    P<IStreamFactory> diskStreamFactory;
    P<IProcessFactory> processFactory;
    P<IValueStoreFactory> registryValueStoreFactory;
    P<IFileSystem> fileSystem;
};

}
