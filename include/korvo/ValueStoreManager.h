// The process-wide value-store manager: keeps the registered value-store
// factories and asks them in registration order for each store to open.
//
// The core package creates the manager and publishes it as
// IValueStoreManager::global; the platform package registers its factories
// when it starts and removes them when it stops. The manager holds one
// reference to each factory. Any thread may call it; its recursive mutex is
// held while the list changes and during a whole pass, so factories run under
// it and may call back into the manager.
#pragma once

#include "korvo/Array.h"
#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/ValueStore.h"

namespace korvo {

class IValueStoreManager : public IValueStoreFactory, public virtual IBase {
public:
    // Set while the core package runs; null before and after.
    static P<IValueStoreManager> global;

    // Appends the factory; one added twice is asked twice.
    virtual void addValueStoreFactory(IValueStoreFactory* factory) = 0;
    // Removes the first registration of the factory, if any.
    virtual void removeValueStoreFactory(IValueStoreFactory* factory) = 0;
};

class CValueStoreManager : public CObject, public IValueStoreManager {
public:
    CValueStoreManager();
    ~CValueStoreManager() override;
    CValueStoreManager(const CValueStoreManager&) = delete;
    CValueStoreManager& operator=(const CValueStoreManager&) = delete;

    // The first store a factory opens, asking from the oldest registration
    // on; null when none serves the URI. A factory's exception ends the pass
    // and passes through.
    P<IValueStore> openValueStore(const IURI* uri, int32_t accessMode) override;
    void addValueStoreFactory(IValueStoreFactory* factory) override;
    void removeValueStoreFactory(IValueStoreFactory* factory) override;

private:
    P<IArray> m_factories;
    P<IMutex> m_mutex;
};

// The global manager's openValueStore. Throws CError while no manager is set.
P<IValueStore> openValueStore(const IURI* uri, int32_t accessMode);

}
