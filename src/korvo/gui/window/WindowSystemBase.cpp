/*
 * Keeps window factories grouped by id and runs the worker manager's operations under one mutex.
 * Factories live in m_factories; m_foundFactories remembers the first factory found for an id, so
 * repeated lookups skip the bucket. Adding or removing a factory empties that memory under the
 * same lock. The worker methods only take the lock and forward to CWorkerManager.
 */
#include "korvo/gui/window/WindowSystemBase.h"

#include "korvo/Array.h"
#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

namespace korvo::gui {

CWindowSystemBase::CWindowSystemBase() : m_factories(adopt(new CPartitionedBucket)), m_mutex(createMutex())
{
}

// The remembered lookups are dropped on every change, since the first factory of an id may be
// another one afterwards.
void CWindowSystemBase::addCoreWindowFactory(const String& id, P<IBase> factory)
{
    const CMutexLock lock(m_mutex);
    m_foundFactories.clear();
    m_factories->add(id, std::move(factory));
}

// Clearing the remembered lookups also gives up their references; otherwise a removed factory
// would stay alive and still be found.
bool CWindowSystemBase::removeCoreWindowFactory(const String& id, const IBase* factory)
{
    const CMutexLock lock(m_mutex);
    m_foundFactories.clear();
    return m_factories->remove(id, factory);
}

P<IBase> CWindowSystemBase::getCoreWindowFactory(const String& id)
{
    // findCoreWindowFactory locks m_mutex again on this thread, so the mutex has to be re-entrant.
    const CMutexLock lock(m_mutex);
    P<IBase> factory = findCoreWindowFactory(id);
    if (!factory) {
        const String text =
            localize(String::fromLatin1Literal("korvo.gui.CWindowSystemBase.noCoreWindowFactoryOfThisType"),
                     String::fromLatin1Literal("No core window factory of type %TYPE% was found."));
        throw CNoSuchObjectError(text.replace(String::fromLatin1Literal("%TYPE%"), id));
    }
    return factory;
}

P<IBase> CWindowSystemBase::findCoreWindowFactory(const String& id)
{
    const CMutexLock lock(m_mutex);
    // A null id goes straight to the bucket and is never remembered.
    if (id.isNull())
        return firstFactory(id);
    for (const auto& [key, factory] : m_foundFactories) {
        if (key.equals(id))
            return factory;
    }
    // Only hits are remembered. An id without a factory is looked up afresh each time.
    P<IBase> factory = firstFactory(id);
    if (factory)
        m_foundFactories.emplace_back(id, factory);
    return factory;
}

// Takes no lock itself, so the caller must hold m_mutex. Gives null when the id has no factory.
P<IBase> CWindowSystemBase::firstFactory(const String& id) const
{
    const P<IEnum> factories = m_factories->getEnum(id);
    return factories->hasMoreElements() ? factories->nextElement() : P<IBase>();
}

P<IEnum> CWindowSystemBase::enumCoreWindowFactories(const String& id)
{
    const CMutexLock lock(m_mutex);
    // A copy: the partition may change on another thread once the lock is gone.
    const P<IArray> snapshot = newArray();
    snapshot->addAll(m_factories->getEnum(id).get());
    return snapshot->getEnum();
}

// The lock is held for the whole pass, so another thread that adds or removes a worker waits until
// the pass ends.
void CWindowSystemBase::work()
{
    const CMutexLock lock(m_mutex);
    CWorkerManager::work();
}

int64_t CWindowSystemBase::getLastWorkTime()
{
    const CMutexLock lock(m_mutex);
    return CWorkerManager::getLastWorkTime();
}

int32_t CWindowSystemBase::getWorkInterval()
{
    const CMutexLock lock(m_mutex);
    return CWorkerManager::getWorkInterval();
}

void CWindowSystemBase::addWorkerManager(IWorkerManager* manager)
{
    const CMutexLock lock(m_mutex);
    CWorkerManager::addWorkerManager(manager);
}

bool CWindowSystemBase::removeWorkerManager(IWorkerManager* manager)
{
    const CMutexLock lock(m_mutex);
    return CWorkerManager::removeWorkerManager(manager);
}

void CWindowSystemBase::addWorker(IWorker* worker)
{
    const CMutexLock lock(m_mutex);
    CWorkerManager::addWorker(worker);
}

void CWindowSystemBase::addOwnedWorker(IWorker* worker)
{
    const CMutexLock lock(m_mutex);
    CWorkerManager::addOwnedWorker(worker);
}

void CWindowSystemBase::removeWorker(IWorker* worker)
{
    const CMutexLock lock(m_mutex);
    CWorkerManager::removeWorker(worker);
}

void CWindowSystemBase::updateWorkInterval(IWorker* worker)
{
    const CMutexLock lock(m_mutex);
    CWorkerManager::updateWorkInterval(worker);
}

}
