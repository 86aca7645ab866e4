#include "korvo/ValueStoreManager.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/corewin32/MutexImpl.h"

namespace korvo {

P<IValueStoreManager> IValueStoreManager::global;

// The manager's lock comes straight from the platform: the value-store
// manager does not depend on the mutex factory.
CValueStoreManager::CValueStoreManager() : m_factories(newArray()), m_mutex(win32::createMutex())
{
}

CValueStoreManager::~CValueStoreManager() = default;

P<IValueStore> CValueStoreManager::openValueStore(const IURI* uri, int32_t accessMode)
{
    if (!uri)
        throw CInvalidArgError("uri", "korvo::CValueStoreManager::openValueStore");
    CMutexLock lock(m_mutex);
    // A factory may change the list through the manager: the count is read
    // anew and the factory asked is held during its call.
    for (int32_t i = 0; i < m_factories->getSize(); ++i) {
        const P<IBase> element(m_factories->getAt(i));
        IValueStoreFactory* factory = cast<IValueStoreFactory>(element.get());
        if (!factory)
            continue;
        if (P<IValueStore> store = factory->openValueStore(uri, accessMode))
            return store;
    }
    return nullptr;
}

void CValueStoreManager::addValueStoreFactory(IValueStoreFactory* factory)
{
    if (!factory)
        throw CInvalidArgError("factory", "korvo::CValueStoreManager::addValueStoreFactory");
    CMutexLock lock(m_mutex);
    m_factories->add(P<IBase>(factory));
}

void CValueStoreManager::removeValueStoreFactory(IValueStoreFactory* factory)
{
    CMutexLock lock(m_mutex);
    m_factories->remove(factory);
}

P<IValueStore> openValueStore(const IURI* uri, int32_t accessMode)
{
    const P<IValueStoreManager> manager = IValueStoreManager::global;
    if (!manager)
        throw CError("The value store manager is not available.");
    return manager->openValueStore(uri, accessMode);
}

}
