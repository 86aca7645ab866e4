// _beginthreadex over a detached pthread. The thread's start record shares
// the thread object with the handle table, so the object outlives a handle
// closed while the thread runs, and the handle stays waitable after the
// thread has ended.
#include "winapi/kernel32.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/threads/WaitableObject.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <pthread.h>

namespace {

using winapi::ThreadObject;

struct SThreadStart {
    std::shared_ptr<ThreadObject> thread;
    unsigned (*procedure)(void*);
    void* argument;

    // The creator waits until the thread has told its id (never 0).
    std::mutex mutex;
    std::condition_variable started;
    DWORD id = 0;
};

void* runThread(void* startRecord) noexcept
{
    // The creator frees the record once it has the id: take what we need
    // first, and notify under the lock, so the record is not touched after.
    auto* start = static_cast<SThreadStart*>(startRecord);
    const std::shared_ptr<ThreadObject> thread = start->thread;
    unsigned (*const procedure)(void*) = start->procedure;
    void* const argument = start->argument;
    {
        std::lock_guard lock(start->mutex);
        start->id = GetCurrentThreadId();
        start->started.notify_all();
    }
    thread->finish(procedure(argument));
    return nullptr;
}

// errno and the last error for a failed start; answers 0.
uintptr_t failStart(int error)
{
    errno = error;
    switch (error) {
    case EAGAIN:
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        break;
    default:
        winapi::setLastErrorFromErrno(error);
        break;
    }
    return 0;
}

}

uintptr_t _beginthreadex(void*, unsigned stackSize, unsigned (*startAddress)(void*), void* argList,
                         unsigned initFlag, unsigned* threadId)
{
    if (!startAddress || initFlag != 0)
        return failStart(EINVAL);

    pthread_attr_t attributes;
    if (const int error = pthread_attr_init(&attributes))
        return failStart(error);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, std::max<size_t>(stackSize, PTHREAD_STACK_MIN));

    std::unique_ptr<SThreadStart> start;
    HANDLE handle = nullptr;
    try {
        start.reset(new SThreadStart{std::make_shared<ThreadObject>(), startAddress, argList, {}, {}, 0});
        handle = winapi::insertHandle(start->thread);
    } catch (const std::bad_alloc&) {
        pthread_attr_destroy(&attributes);
        return failStart(ENOMEM);
    }
    if (!handle) {
        // insertHandle set the last error; errno as for too many threads.
        pthread_attr_destroy(&attributes);
        errno = EAGAIN;
        return 0;
    }

    pthread_t pthread;
    const int error = pthread_create(&pthread, &attributes, &runThread, start.get());
    pthread_attr_destroy(&attributes);
    if (error) {
        winapi::removeHandle(handle);
        return failStart(error);
    }
    DWORD id = 0;
    {
        std::unique_lock lock(start->mutex);
        start->started.wait(lock, [&] { return start->id != 0; });
        id = start->id;
    }
    if (threadId)
        *threadId = id;
    return reinterpret_cast<uintptr_t>(handle);
}

BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode)
{
    const auto object = winapi::lookupHandleAs<ThreadObject>(thread, winapi::ObjectKind::thread);
    if (!object)
        return FALSE;
    *exitCode = object->exitCode();
    return TRUE;
}
