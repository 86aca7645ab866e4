// Each registration adds one std::atexit call that runs the latest release
// still pending. The releases thus run in reverse order and interleave with
// the destructors of static objects exactly as if each release were one of
// them: a static made before a release was registered is destroyed after it.
#include "korvo/ExitReleases.h"

#include <cstdlib>
#include <iterator>
#include <mutex>
#include <new>
#include <vector>

namespace korvo {

namespace {

struct SRelease {
    void (*release)(void*);
    void* context;
};

constinit std::mutex releasesMutex;

// Never destroyed: releases are registered and run while statics go away.
std::vector<SRelease>& pendingReleases()
{
    static auto* releases = new std::vector<SRelease>;
    return *releases;
}

void runLatestRelease()
{
    SRelease latest;
    {
        std::lock_guard lock(releasesMutex);
        std::vector<SRelease>& releases = pendingReleases();
        // A cancelled registration leaves its call with nothing to do.
        if (releases.empty())
            return;
        latest = releases.back();
        releases.pop_back();
    }
    latest.release(latest.context);
}

}

void registerReleaseAtExit(void (*release)(void*), void* context)
{
    if (std::atexit(&runLatestRelease) != 0)
        throw std::bad_alloc();
    std::lock_guard lock(releasesMutex);
    pendingReleases().push_back({release, context});
}

bool cancelReleaseAtExit(void (*release)(void*), void* context)
{
    std::lock_guard lock(releasesMutex);
    std::vector<SRelease>& releases = pendingReleases();
    for (auto it = releases.rbegin(); it != releases.rend(); ++it) {
        if (it->release == release && it->context == context) {
            releases.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

}
