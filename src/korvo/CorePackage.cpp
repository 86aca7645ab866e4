#include "korvo/CorePackage.h"

#include "korvo/CStringLocalizer.h"
#include "korvo/Errors.h"
#include "korvo/FileSystemManager.h"
#include "korvo/LogManager.h"
#include "korvo/Mutex.h"
#include "korvo/PackageManager.h"
#include "korvo/RandomNumbers.h"
#include "korvo/System.h"
#include "korvo/Timer.h"

#include <exception>

namespace korvo {

namespace {

// Publishes a new service in its static pointer and keeps the package's own
// reference, by which the stop recognises it.
template <class T>
void publish(P<T>& kept, P<T>& global, P<T> service)
{
    kept = service;
    global = std::move(service);
}

// Clears the static pointer only while it still holds the package's service.
template <class T>
void withdraw(P<T>& kept, P<T>& global)
{
    const P<T> service = std::move(kept);
    if (service && global == service)
        global = nullptr;
}

// Gives a required global back, once; the first error is kept for later and
// the remaining steps still run.
void releaseRequired(bool& held, const char* name, std::exception_ptr& firstError)
{
    if (!held)
        return;
    held = false;
    try {
        if (const P<IPackageManager> manager = IPackageManager::global)
            manager->releaseGlobal(String::fromLatin1Literal(name));
    } catch (...) {
        if (!firstError)
            firstError = std::current_exception();
    }
}

}

CPackage::CPackage() : CPackageBase(String::fromLatin1Literal("korvo"))
{
}

CPackage::~CPackage() = default;

void CPackage::onStart()
{
    const P<IPackageManager> manager = IPackageManager::global;
    if (!manager)
        throw CError("The package manager is not available.");
    try {
        publish(m_localizer, IStringLocalizer::global, adopt<IStringLocalizer>(new CStringLocalizer));

        m_bHoldsMutexFactory = manager->requireGlobal(String::fromLatin1Literal(IMutexFactory::globalName));
        if (!m_bHoldsMutexFactory || !IMutexFactory::global)
            throw CError("The mutex factory is not available.");

        publish(m_logManager, ILogManager::global, adopt<ILogManager>(new CLogManager));
        publish(m_streamManager, IStreamManager::global, adopt<IStreamManager>(new CStreamManager));
        publish(m_fileSystemManager, IFileSystemManager::global, adopt<IFileSystemManager>(new CFileSystemManager));
        publish(m_processManager, IProcessManager::global, adopt<IProcessManager>(new CProcessManager));
        publish(m_valueStoreManager, IValueStoreManager::global, adopt<IValueStoreManager>(new CValueStoreManager));

        m_bHoldsSystem = manager->requireGlobal(String::fromLatin1Literal(ISystem::globalName));
        const P<ISystem> system = ISystem::global;
        if (!m_bHoldsSystem || !system)
            throw CError("The system service is not available.");
        // The low 32 bits of the clock.
        getRandomGenerator()->seed(static_cast<uint32_t>(system->getTimeMillis()));

        // Nothing here uses the timer manager; a platform without one is fine.
        m_bHoldsTimerManager = manager->requireGlobal(String::fromLatin1Literal(ITimerManager::globalName));
    } catch (...) {
        // A failed start leaves nothing behind; its own error is the one reported.
        try {
            releaseAcquired();
        } catch (...) {
        }
        throw;
    }
}

void CPackage::onStop()
{
    releaseAcquired();
}

void CPackage::releaseAcquired()
{
    std::exception_ptr firstError;
    releaseRequired(m_bHoldsTimerManager, ITimerManager::globalName, firstError);
    releaseRequired(m_bHoldsSystem, ISystem::globalName, firstError);
    withdraw(m_valueStoreManager, IValueStoreManager::global);
    withdraw(m_processManager, IProcessManager::global);
    withdraw(m_fileSystemManager, IFileSystemManager::global);
    withdraw(m_streamManager, IStreamManager::global);
    withdraw(m_logManager, ILogManager::global);
    releaseRequired(m_bHoldsMutexFactory, IMutexFactory::globalName, firstError);
    withdraw(m_localizer, IStringLocalizer::global);
    if (firstError)
        std::rethrow_exception(firstError);
}

}
