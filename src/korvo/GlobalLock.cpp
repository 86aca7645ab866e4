/*
 * Provides the process-wide mutex, created on first use and released at exit, and a per-thread
 * count of the singleton builds in progress.
 */
#include "korvo/GlobalLock.h"

#include "korvo/ExitReleases.h"
#include "korvo/Singleton.h"
#include "korvo/corewin32/MutexImpl.h"
#include "winapi/kernel32.h"

namespace korvo {

namespace {

void releaseGlobalLock(void* lock)
{
    static_cast<P<IMutex>*>(lock)->reset();
}

}

const P<IMutex>& getGlobalLock()
{
    // The platform's own mutex: the global lock exists before any package runs.
    static P<IMutex> lock = win32::createMutex();
    // Must follow the lock: being registered later, the release runs before the static pointer it
    // resets is destroyed.
    static const bool releaseRegistered = (registerReleaseAtExit(&releaseGlobalLock, &lock), true);
    static_cast<void>(releaseRegistered);
    return lock;
}

namespace detail {

namespace {

// A count, because scopes can nest: leaving the inner one goes from 2 to 1 and still reports a
// build.
thread_local int singletonBuildDepth = 0;

}

void waitForSingleton()
{
    Sleep(1);
}

bool isBuildingSingleton()
{
    return singletonBuildDepth > 0;
}

CSingletonBuildScope::CSingletonBuildScope()
{
    ++singletonBuildDepth;
}

CSingletonBuildScope::~CSingletonBuildScope()
{
    --singletonBuildDepth;
}

}

}
