// Lazily created singletons.
//
// Each singleton has one static holder. Its first user builds the object under
// the global lock and then writes the two ready words; every other user waits,
// without the lock, in 1 ms sleeps until both words are there, so no caller
// sees a half-built object:
//
//     const P<CFoo>& getFoo()
//     {
//         static TSingletonHolder<CFoo> holder;
//         return getSingleton(holder, [] { return adopt(new CFoo); });
//     }
//
// A constructor that throws leaves the holder empty: the error reaches the
// caller that was building, and the next caller, or one that was waiting,
// builds again. A constructor must not ask for its own singleton.
//
// A builder that needs another singleton whose build another thread has
// claimed builds it itself instead of waiting: the claimer may be waiting
// for the global lock the builder holds.
//
// The object is released at exit, in the reverse order of completion (so an
// object goes before the singletons it was built from): the ready words are
// cleared first, then the object is released.
#pragma once

#include "korvo/ExitReleases.h"
#include "korvo/GlobalLock.h"
#include "korvo/Mutex.h"
#include "korvo/P.h"

#include <atomic>
#include <cstdint>

namespace korvo {

inline constexpr uint32_t singletonReadyWord1 = 0x3D92A405u;
inline constexpr uint32_t singletonReadyWord2 = 0x73DF5089u;

template <class T>
struct TSingletonHolder {
    constexpr TSingletonHolder() noexcept = default;
    ~TSingletonHolder() { release(); }
    TSingletonHolder(const TSingletonHolder&) = delete;
    TSingletonHolder& operator=(const TSingletonHolder&) = delete;

    // Both ready words are written: the object is complete.
    bool isReady() const noexcept
    {
        return readyWord1.load(std::memory_order_acquire) == singletonReadyWord1
            && readyWord2.load(std::memory_order_acquire) == singletonReadyWord2;
    }

    // Empties the holder now instead of at exit; a later use builds again.
    // No other thread may use the singleton meanwhile.
    void release() noexcept
    {
        if (releaseRegistered)
            cancelReleaseAtExit(&releaseAtExit, this);
        empty();
    }

    static void releaseAtExit(void* holder) noexcept { static_cast<TSingletonHolder*>(holder)->empty(); }

    P<T> object;
    std::atomic<uint32_t> readyWord1{0};
    std::atomic<uint32_t> readyWord2{0};
    // Set by the caller that goes on to build; cleared again when the build fails.
    std::atomic<bool> buildStarted{false};
    // Under the global lock: a builder has begun or finished the object.
    bool built = false;
    bool releaseRegistered = false;

private:
    void empty() noexcept
    {
        releaseRegistered = false;
        readyWord1.store(0, std::memory_order_release);
        readyWord2.store(0, std::memory_order_release);
        object = nullptr;
        built = false;
        buildStarted.store(false, std::memory_order_release);
    }
};

namespace detail {

// One 1 ms sleep of a caller that waits for another thread's build.
void waitForSingleton();

// Whether this thread is inside a builder, and so holds the global lock.
bool isBuildingSingleton();

// Marks this thread as inside a builder while it lives.
class CSingletonBuildScope {
public:
    CSingletonBuildScope();
    ~CSingletonBuildScope();
    CSingletonBuildScope(const CSingletonBuildScope&) = delete;
    CSingletonBuildScope& operator=(const CSingletonBuildScope&) = delete;
};

template <class T, class Create>
void buildSingleton(TSingletonHolder<T>& holder, Create& create)
{
    CMutexLock lock(getGlobalLock());
    if (holder.built)
        return;
    const CSingletonBuildScope scope;
    holder.built = true;
    holder.readyWord1.store(0, std::memory_order_relaxed);
    holder.readyWord2.store(0, std::memory_order_relaxed);
    try {
        holder.object = create();
        if (!holder.releaseRegistered) {
            registerReleaseAtExit(&TSingletonHolder<T>::releaseAtExit, &holder);
            holder.releaseRegistered = true;
        }
    } catch (...) {
        // Leave the holder as it was before the build, or every later caller
        // would wait for words that never come.
        holder.object = nullptr;
        holder.built = false;
        holder.buildStarted.store(false, std::memory_order_release);
        throw;
    }
    holder.readyWord1.store(singletonReadyWord1, std::memory_order_release);
    holder.readyWord2.store(singletonReadyWord2, std::memory_order_release);
}

}

// Answers the holder's object, building it with create() -> P<T> on first use.
template <class T, class Create>
const P<T>& getSingleton(TSingletonHolder<T>& holder, Create create)
{
    while (!holder.isReady()) {
        // A caller that finds the flag clear builds: the first one, or a
        // waiting one after a build failed.
        if ((!holder.buildStarted.load(std::memory_order_acquire)
             && !holder.buildStarted.exchange(true, std::memory_order_acq_rel))
            || detail::isBuildingSingleton())
            detail::buildSingleton(holder, create);
        else
            detail::waitForSingleton();
    }
    return holder.object;
}

}
