/*
 * Runs the message loop and the periodic work of the system service, and guards its state with one
 * lock. run() handles window messages until requestExit() sets the exit flag, while a timer on the
 * message window calls work(). That method runs the workers, drains the waiting messages and then
 * runs the posted actions. The lock is released around messages, workers and actions so that they
 * can call back into the service, which is why shared state is looked at again after such a gap.
 */
#include "korvo/windows/System.h"

#include "korvo/Callbacks.h"
#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "winapi/kernel32.h"
#include "winapi/user32.h"
#include "winapi/winmm.h"

#include <cstdlib>

namespace korvo::win32 {

namespace {

// Asks the global system to stop, as a WM_QUIT does.
void requestGlobalExit()
{
    if (P<ISystem> system = ISystem::global)
        system->requestExit();
}

void translateAndDispatch(const MSG& message)
{
    // Translation comes first: it queues the character messages that belong to a key message.
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// A peeked WM_QUIT asks for the exit before it is dispatched.
void dispatchPeeked(const MSG& message)
{
    if (message.message == WM_QUIT)
        requestGlobalExit();
    translateAndDispatch(message);
}

}

CSystem::CSystem() : messageWindow(adopt(new CMessageWindow)), subSystems(adopt(new CPartitionedBucket))
{
    SetErrorMode(0x8001);
    lock = korvo::createMutex();
    lineSeparator = String::fromLatin1Literal("\r\n");
    startClock();
    workTimer = createWindowTimer(messageWindow->hwnd);
    // The listener and the interval are in place before the timer starts, so the first tick
    // already finds both.
    workTimer->timerListeners.add(this);
    setTimerInterval();
    workTimer->start();
    srand(timeGetTime());
    applicationURI = findApplicationURI();
}

CSystem::~CSystem()
{
    {
        CMutexLock guard(lock);
        // Index 0 is taken again and again because a removal shortens the list. The base-class
        // removal is called directly, since the lock is already held here and the override would
        // take it again.
        while (getWorkerCount() > 0) {
            PFrail<IWorker> worker = getWorker(0);
            CWorkerManager::removeWorker(worker.get());
        }
    }
    clearCallbacks(idleHandlers);
    applicationURI = nullptr;
    actionQueue.clear();
    subSystems = nullptr;
    // The listener goes while the timer still exists, so no later tick can reach a half-destroyed
    // system.
    workTimer->timerListeners.remove(this);
    messageWindow = nullptr;
    workTimer = nullptr;
}

// A work interval of 0 gives a tick of 100 ms, and anything else below 20 is raised to 20. So 5
// becomes 20, and 250 stays 250.
int32_t CSystem::timerIntervalFor(int32_t workInterval)
{
    if (workInterval == 0)
        return 100;
    return workInterval < 20 ? 20 : workInterval;
}

void CSystem::setTimerInterval()
{
    workTimer->setInterval(timerIntervalFor(CWorkerManager::getWorkInterval()));
}

CCallbackRecord*& CSystem::getIdleHandlers()
{
    return idleHandlers;
}

// Both callers, run() and work(), hold the lock when they call this.
void CSystem::callIdleHandlers()
{
    callCallbacks(idleHandlers, static_cast<ISystem*>(this));
}

void CSystem::run()
{
    CMutexLock guard(lock);
    while (!exitRequested) {
        const bool idle = idleHandlers != nullptr;
        // The release lasts to the end of the loop body, so the lock is held again when the loop
        // condition reads the exit flag.
        CMutexUnlock unlock(lock);
        MSG message{};
        bool wait = true;
        if (idle) {
            if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                dispatchPeeked(message);
                wait = false;
            } else {
                // Reached when idle handlers exist and no message is waiting. The wait flag stays
                // true, so the handlers run once and the loop then blocks in GetMessageW instead
                // of spinning.
                CMutexLock idleGuard(lock);
                callIdleHandlers();
            }
        }
        if (wait) {
            const BOOL result = GetMessageW(&message, nullptr, 0, 0);
            // GetMessageW answers -1 on an error, when there is no message to dispatch, and 0 for
            // WM_QUIT, which is dispatched and then turned into an exit request.
            if (result != -1)
                translateAndDispatch(message);
            if (result == 0)
                requestGlobalExit();
        }
    }
}

// Posting does not wake the loop: the action waits for the next work() call.
void CSystem::postAction(P<IAction> action)
{
    CMutexLock guard(lock);
    actionQueue.push_back(std::move(action));
}

void CSystem::sleep(int32_t milliseconds)
{
    // A negative time would turn into a wait of some 49 days.
    SleepEx(milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds), FALSE);
}

void CSystem::requestExit()
{
    CMutexLock guard(lock);
    exitRequested = true;
    // The posted message wakes a run() that is blocked in GetMessageW; without it the flag would
    // go unnoticed until some other message came.
    PostMessageW(messageWindow->hwnd, exitRequestMessage, 0, 0);
}

bool CSystem::isExitRequested()
{
    CMutexLock guard(lock);
    return exitRequested;
}

void CSystem::setExitCode(int32_t code)
{
    CMutexLock guard(lock);
    exitCode = code;
}

int32_t CSystem::getExitCode()
{
    CMutexLock guard(lock);
    return exitCode;
}

void CSystem::addSubSystem(const String& typeKey, P<IBase> subSystem)
{
    CMutexLock guard(lock);
    subSystems->add(typeKey, std::move(subSystem));
}

bool CSystem::removeSubSystem(const String& typeKey, IBase* subSystem)
{
    CMutexLock guard(lock);
    return subSystems->remove(typeKey, subSystem);
}

// The strict form of findSubSystem, which answers null where this one throws. The lock is already
// released when the error is built.
P<IBase> CSystem::getSubSystem(const String& typeKey)
{
    P<IBase> found = findSubSystem(typeKey);
    if (!found)
        throw CNoSuchObjectError(localize(String::fromLatin1Literal("korvo.win32.CSystem.NoSuchSubSystem"),
                                          String::fromLatin1Literal("No sub system of type %TYPE% was found."))
                                     .replace(String::fromLatin1Literal("%TYPE%"), typeKey));
    return found;
}

P<IBase> CSystem::findSubSystem(const String& typeKey)
{
    CMutexLock guard(lock);
    if (subSystems->getCount(typeKey) == 0)
        return nullptr;
    P<IEnum> objects = subSystems->getEnum(typeKey);
    return objects->nextElement();
}

P<IEnum> CSystem::getSubSystems(const String& typeKey)
{
    CMutexLock guard(lock);
    return subSystems->getEnum(typeKey);
}

void CSystem::work()
{
    CMutexLock guard(lock);
    lastWorkTime = getTimeMillis();
    // The walk goes backwards, and the index is checked again because workers may be removed while
    // the lock is released. If the worker at index 4 of five removes two, the count is 3, index 3
    // is passed over and the walk goes on at 2.
    for (int32_t index = getWorkerCount() - 1; index >= 0; --index) {
        if (index >= getWorkerCount())
            continue;
        PFrail<IWorker> worker = getWorker(index);
        if (!worker)
            continue;
        CMutexUnlock unlock(lock);
        worker->work();
    }
    int32_t handled = 0;
    {
        CMutexUnlock unlock(lock);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            dispatchPeeked(message);
            ++handled;
        }
    }
    lastWorkTime = getTimeMillis();
    while (!actionQueue.empty()) {
        // The action leaves the queue before the lock is released, so a nested work() cannot run
        // it a second time. Actions posted meanwhile are still run by this loop.
        P<IAction> action = std::move(actionQueue.front());
        actionQueue.pop_front();
        {
            CMutexUnlock unlock(lock);
            action->run();
        }
        ++handled;
    }
    // Messages and actions count as handled, but workers do not, so a tick that only ran workers
    // does not call the idle handlers.
    if (handled > 0)
        callIdleHandlers();
}

int64_t CSystem::getLastWorkTime()
{
    CMutexLock guard(lock);
    return lastWorkTime;
}

int32_t CSystem::getWorkInterval()
{
    CMutexLock guard(lock);
    return CWorkerManager::getWorkInterval();
}

void CSystem::addWorkerManager(IWorkerManager* manager)
{
    CMutexLock guard(lock);
    CWorkerManager::addWorkerManager(manager);
}

bool CSystem::removeWorkerManager(IWorkerManager* manager)
{
    CMutexLock guard(lock);
    return CWorkerManager::removeWorkerManager(manager);
}

void CSystem::addWorker(IWorker* worker)
{
    CMutexLock guard(lock);
    CWorkerManager::addWorker(worker);
}

void CSystem::addOwnedWorker(IWorker* worker)
{
    CMutexLock guard(lock);
    CWorkerManager::addOwnedWorker(worker);
}

void CSystem::removeWorker(IWorker* worker)
{
    CMutexLock guard(lock);
    CWorkerManager::removeWorker(worker);
}

void CSystem::updateWorkInterval(IWorker* worker)
{
    CMutexLock guard(lock);
    CWorkerManager::updateWorkInterval(worker);
    // The timer follows the interval that the base class has just updated.
    setTimerInterval();
}

void CSystem::onTimer(CWindowTimer*)
{
    static_cast<IWorker*>(this)->work();
}

}
