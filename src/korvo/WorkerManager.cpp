/*
 * Runs a group of workers and works out how often they need to run. work() notes the time and
 * calls the workers, newest first; the interval is the greatest common divisor of those they ask
 * for. It is computed anew when a worker is added, removed or reports a change, and the result is
 * announced to the managers above, since a manager is itself a worker that others can run.
 */
#include "korvo/WorkerManager.h"

#include "korvo/Errors.h"
#include "korvo/P.h"
#include "korvo/System.h"

namespace korvo {

namespace {

// Euclid on signed values: remainders until one is 0.
int32_t greatestCommonDivisor(int32_t a, int32_t b)
{
    while (b != 0) {
        const int32_t remainder = a % b;
        a = b;
        b = remainder;
    }
    return a;
}

}

CWorkerManager::CWorkerManager() = default;

CWorkerManager::~CWorkerManager()
{
    IWorkerManager* self = this;
    // Goes from the end, so that a worker leaving the list does not shift those still to be told.
    for (int32_t i = workers.getCount() - 1; i >= 0; --i) {
        // A worker may leave the list while it is told.
        if (i >= workers.getCount())
            continue;
        if (const PFrail<IWorker> worker = workers.getRetained(i))
            worker->removeWorkerManager(self);
    }
}

void CWorkerManager::work()
{
    // Noted before the workers run, so one that asks for the last work time gets the start of this
    // round.
    lastWorkTime = requireSystem()->getTimeMillis();
    workers.notifyNewestFirst([](IWorker* worker) { worker->work(); });
}

int64_t CWorkerManager::getLastWorkTime()
{
    return lastWorkTime;
}

int32_t CWorkerManager::getWorkInterval()
{
    return interval;
}

void CWorkerManager::addWorkerManager(IWorkerManager* manager)
{
    if (!manager)
        throw CInvalidArgError("manager", "korvo::CWorkerManager::addWorkerManager");
    managers.add(manager);
}

bool CWorkerManager::removeWorkerManager(IWorkerManager* manager)
{
    return managers.remove(manager);
}

void CWorkerManager::addWorker(IWorker* worker)
{
    addEntry(worker, false);
}

void CWorkerManager::addOwnedWorker(IWorker* worker)
{
    addEntry(worker, true);
}

void CWorkerManager::addEntry(IWorker* worker, bool keep)
{
    if (!worker)
        throw CInvalidArgError("worker",
                               keep ? "korvo::CWorkerManager::addOwnedWorker" : "korvo::CWorkerManager::addWorker");
    if (keep)
        workers.addKept(worker);
    else
        workers.add(worker);
    // Needs the worker in the list already, or its interval would not count.
    updateInterval();
    worker->addWorkerManager(this);
}

void CWorkerManager::removeWorker(IWorker* worker)
{
    if (!worker)
        throw CInvalidArgError("worker", "korvo::CWorkerManager::removeWorker");
    // An owned entry may hold the last reference.
    const P<IWorker> keptAlive(worker);
    // The worker is told while it is still listed; the interval is computed last, without it.
    worker->removeWorkerManager(this);
    workers.remove(worker);
    updateInterval();
}

void CWorkerManager::updateWorkInterval(IWorker*)
{
    updateInterval();
}

PFrail<IWorker> CWorkerManager::getWorker(int32_t index) const
{
    if (index < 0 || index >= workers.getCount())
        throw CInvalidArgError("index", "korvo::CWorkerManager::getWorker");
    return workers.getRetained(index);
}

void CWorkerManager::updateInterval()
{
    interval = 0;
    const int32_t count = workers.getCount();
    for (int32_t i = 0; i < count; ++i) {
        // A worker may leave the list while it is asked.
        if (i >= workers.getCount())
            break;
        const PFrail<IWorker> worker = workers.getRetained(i);
        if (!worker)
            continue;
        const int32_t wanted = worker->getWorkInterval();
        // 0 expresses no wish. If all workers return it, the interval stays 0.
        if (wanted == 0)
            continue;
        // Workers asking for 40 and 60 give 20, which lets each be met on a whole number of
        // rounds.
        interval = interval == 0 ? wanted : greatestCommonDivisor(wanted, interval);
        // No later worker can lower a divisor of 1, so the search ends; a negative result is
        // raised to 1 here.
        if (interval <= 1) {
            interval = 1;
            break;
        }
    }
    IWorker* self = this;
    // Sent even when the interval has not changed.
    managers.notifyNewestFirst([self](IWorkerManager* manager) { manager->updateWorkInterval(self); });
}

}
