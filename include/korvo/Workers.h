// Periodic work on the main thread, and command objects.
//
// A worker is called by the worker managers that drive it, once on each of
// their work passes; its wanted interval only tells the manager how often
// passes should come. A worker manager is itself a worker, so managers nest:
// the system service is the top one. An action is a command with one
// operation, run later on the main thread or on a user command.
//
// Work passes run on the main thread; registration may come from any thread
// only where the manager locks (see korvo::CWorkerManager).
#pragma once

#include "korvo/IBase.h"

#include <cstdint>

namespace korvo {

class IWorkerManager;

class IWorker : public virtual IBase {
public:
    // One pass of the worker's work.
    virtual void work() = 0;
    // Milliseconds since 1900-01-01 on the system clock; 0 before the first pass.
    virtual int64_t getLastWorkTime() = 0;
    // The wanted interval between passes in milliseconds; 0 for no wish.
    virtual int32_t getWorkInterval() = 0;
    // The manager now drives this worker; it is not retained.
    virtual void addWorkerManager(IWorkerManager* manager) = 0;
    // The manager no longer drives this worker; false when it did not.
    virtual bool removeWorkerManager(IWorkerManager* manager) = 0;
};

class IWorkerManager : public virtual IWorker, public virtual IBase {
public:
    // Registers the worker without keeping it alive: it must be removed
    // before it goes.
    virtual void addWorker(IWorker* worker) = 0;
    // Registers the worker and keeps one reference to it.
    virtual void addOwnedWorker(IWorker* worker) = 0;
    // Removes one registration of the worker.
    virtual void removeWorker(IWorker* worker) = 0;
    // The worker's wanted interval changed; the manager recomputes its own.
    virtual void updateWorkInterval(IWorker* worker) = 0;
};

class IAction : public virtual IBase {
public:
    virtual void run() = 0;
};

}
