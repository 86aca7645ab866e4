// The reusable worker manager that the system service and the window systems
// derive from.
//
// Its interval is the greatest common divisor of its workers' wanted
// intervals (workers that want 0 do not count), at least 1 once any worker
// wants one, and 0 otherwise. Every change of the worker list recomputes it
// through the virtual updateInterval and tells each manager above, newest
// first, with updateWorkInterval, even when the value stayed the same.
//
// A work pass calls every registered worker, newest first, whatever the
// worker's own interval; it walks the frail array (korvo/FrailArray.h), so a
// worker added during a pass is not called in it, one removed before its turn
// is not called, and none is called twice. A worker added twice is called
// twice.
//
// IWorkerManager is a virtual base, so a subclass that also implements an
// interface derived from it (the system service) has one manager face, served
// by this class.
//
// The manager takes no lock: subclasses reached from several threads wrap
// every operation of both faces in their own mutex. Managers above are not
// told when this one goes; remove it from them first.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/Object.h"
#include "korvo/PFrail.h"
#include "korvo/Workers.h"

#include <cstdint>

namespace korvo {

class CWorkerManager : public CObject, public virtual IWorkerManager {
public:
    CWorkerManager();
    // Tells every worker, last to first, that this manager no longer drives it.
    ~CWorkerManager() override;
    CWorkerManager(const CWorkerManager&) = delete;
    CWorkerManager& operator=(const CWorkerManager&) = delete;

    // Records the time of the global system service's millisecond clock,
    // then calls every worker's work, newest first. Throws CError while no
    // system service is set.
    void work() override;
    int64_t getLastWorkTime() override;
    int32_t getWorkInterval() override;
    void addWorkerManager(IWorkerManager* manager) override;
    bool removeWorkerManager(IWorkerManager* manager) override;

    // The worker is told addWorkerManager after the interval counts it.
    void addWorker(IWorker* worker) override;
    void addOwnedWorker(IWorker* worker) override;
    // The worker is told removeWorkerManager before it leaves the list, even
    // when it is not registered.
    void removeWorker(IWorker* worker) override;
    // Does not look at the worker.
    void updateWorkInterval(IWorker* worker) override;

    // The worker at the index, retained; null when the entry is no worker.
    // An index outside 0 to count - 1 throws CInvalidArgError.
    PFrail<IWorker> getWorker(int32_t index) const;
    int32_t getWorkerCount() const { return workers.getCount(); }

protected:
    // Recomputes the interval and tells the managers above; called on every
    // change of the worker list.
    virtual void updateInterval();

private:
    void addEntry(IWorker* worker, bool keep);

    // Entries from addOwnedWorker hold a reference, those from addWorker none.
    TFrailArray<IWorker> workers;
    int32_t interval = 0;
    int64_t lastWorkTime = 0;
    // The managers that drive this one; not retained.
    TFrailArray<IWorkerManager> managers;
};

}
