// The common base of the window systems: the registry of core factories and
// the worker manager that drives the window system's periodic work. Every
// operation of the registry and of both worker faces holds the window
// system's mutex for its whole run, work passes included; the mutex is
// recursive, so a worker may use the registry or the worker list while a
// pass runs. The mutex comes from the global mutex factory when the object
// is made. The concrete systems add the cursors, fonts, drags, screen and
// image drawing.
#pragma once

#include "korvo/Mutex.h"
#include "korvo/PartitionedBucket.h"
#include "korvo/WorkerManager.h"
#include "korvo/gui/window/WindowSystem.h"

#include <utility>
#include <vector>

namespace korvo::gui {

class CWindowSystemBase : public CWorkerManager, public virtual IWindowSystem {
public:
    // CError while no mutex factory is set.
    CWindowSystemBase();
    CWindowSystemBase(const CWindowSystemBase&) = delete;
    CWindowSystemBase& operator=(const CWindowSystemBase&) = delete;

    void addCoreWindowFactory(const String& id, P<IBase> factory) override;
    bool removeCoreWindowFactory(const String& id, const IBase* factory) override;
    P<IBase> getCoreWindowFactory(const String& id) override;
    P<IBase> findCoreWindowFactory(const String& id) override;
    // Over the factories registered under the id when it was called.
    P<IEnum> enumCoreWindowFactories(const String& id) override;

    void work() override;
    int64_t getLastWorkTime() override;
    int32_t getWorkInterval() override;
    void addWorkerManager(IWorkerManager* manager) override;
    bool removeWorkerManager(IWorkerManager* manager) override;
    void addWorker(IWorker* worker) override;
    void addOwnedWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updateWorkInterval(IWorker* worker) override;

protected:
    // The window system's lock (recursive), for the subclasses' own state.
    const P<IMutex>& getLock() const { return m_mutex; }

private:
    // The first factory of the id's partition, null when there is none.
    P<IBase> firstFactory(const String& id) const;

    // Every window asks for its factory; the bucket's key lookup folds the
    // case and hashes on each call. Found factories by the exact key asked
    // for, emptied whenever the factories change.
    std::vector<std::pair<String, P<IBase>>> m_foundFactories;
    P<CPartitionedBucket> m_factories;
    P<IMutex> m_mutex;
};

}
