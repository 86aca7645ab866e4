// The process-wide process manager: keeps the registered process factories
// and asks them in registration order to start a process.
//
// The core package creates the manager and publishes it as
// IProcessManager::global; the platform package registers its factory when
// it starts and removes it when it stops. The manager holds one reference to
// each registration. Any thread may call it; its recursive mutex is held
// while the list changes and during a whole pass, so factories run under it
// and may call back into the manager.
#pragma once

#include "korvo/CleaningSimpleArray.h"
#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Process.h"

namespace korvo {

class IProcessManager : public IProcessFactory, public virtual IBase {
public:
    // Set while the core package runs; null before and after.
    static P<IProcessManager> global;

    // Appends the factory; one added twice is asked twice.
    virtual void addProcessFactory(IProcessFactory* factory) = 0;
    // Removes the first registration of the factory; later ones move down.
    // A factory that is not registered is ignored.
    virtual void removeProcessFactory(IProcessFactory* factory) = 0;
};

class CProcessManager : public CObject, public IProcessManager {
public:
    CProcessManager();
    ~CProcessManager() override;
    CProcessManager(const CProcessManager&) = delete;
    CProcessManager& operator=(const CProcessManager&) = delete;

    // The first process a factory's tryStartProcess yields, asking from the
    // oldest registration on; null when none serves the URI. A factory's
    // exception ends the pass and passes through.
    P<IProcess> tryStartProcess(const IURI* executable, const String& arguments,
                                const OptionalFolder& workingFolder = std::nullopt,
                                const OptionalReserved& reserved = std::nullopt) override;
    // tryStartProcess; null throws CURITypeNotSupportedError for the URI.
    P<IProcess> startProcess(const IURI* executable, const String& arguments,
                             const OptionalFolder& workingFolder = std::nullopt,
                             const OptionalReserved& reserved = std::nullopt) override;
    void addProcessFactory(IProcessFactory* factory) override;
    void removeProcessFactory(IProcessFactory* factory) override;

private:
    P<IMutex> m_mutex;
    P<TCleaningSimpleArray<P<IProcessFactory>>> m_factories;
};

// The global manager's startProcess. Throws CError while no manager is set.
P<IProcess> startProcess(const IURI* executable, const String& arguments,
                         const OptionalFolder& workingFolder = std::nullopt,
                         const OptionalReserved& reserved = std::nullopt);

}
