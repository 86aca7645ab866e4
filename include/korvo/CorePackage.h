// The core package "korvo": while it runs, the framework's own services are
// set: the string localizer, the log, stream, file-system, process and
// value-store managers. Its start also requires the platform's globals from
// IPackageManager::global, in the order the services need them:
//
//     localizer
//     require "korvo::IMutexFactory::global"    (the next managers lock with it)
//     log, stream, file-system, process, value-store managers
//     require "korvo::ISystem::global"          (seeds the random generator)
//     require "korvo::ITimerManager::global"
//
// Its stop undoes the same steps in reverse. The package remembers what its
// start acquired and releases only that: a global that was not provided is
// not released, and a service pointer that someone else has set meanwhile is
// left alone. A start that fails gives back what it had acquired before it
// passes the error on. Without a package manager, mutex factory or system
// service the start fails with CError.
#pragma once

#include "korvo/FileSystem.h"
#include "korvo/Log.h"
#include "korvo/P.h"
#include "korvo/PackageBase.h"
#include "korvo/ProcessManager.h"
#include "korvo/StreamManager.h"
#include "korvo/StringLocalizer.h"
#include "korvo/ValueStoreManager.h"

namespace korvo {

class CPackage : public CPackageBase {
public:
    CPackage();
    ~CPackage() override;

protected:
    void onStart() override;
    void onStop() override;

private:
    // Gives back everything recorded below, newest first.
    void releaseAcquired();

    P<IStringLocalizer> m_localizer;
    bool m_bHoldsMutexFactory = false;
    P<ILogManager> m_logManager;
    P<IStreamManager> m_streamManager;
    P<IFileSystemManager> m_fileSystemManager;
    P<IProcessManager> m_processManager;
    P<IValueStoreManager> m_valueStoreManager;
    bool m_bHoldsSystem = false;
    bool m_bHoldsTimerManager = false;
};

}
