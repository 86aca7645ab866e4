/*
 * Questions a volume on a helper thread and waits for the answer under a time limit. The two
 * threads meet in a shared record: the helper stores the answer and sets done under the lock, then
 * notifies; the caller takes the answer or gives up.
 */
#include "lumivex/mainwindow/places/PlacesVolumeProbe.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace lvx {

namespace {

// Shared by the caller and the helper, so it outlives whichever ends first.
struct SProbeState {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    SPlacesVolumeAnswer answer;
};

// Turns korvo and standard exceptions into failed answers, since an exception leaving the helper's
// thread function would end the program.
SPlacesVolumeAnswer askVolume(korvo::IFileSystemManager& fileSystems, const korvo::String& volumeID)
{
    SPlacesVolumeAnswer answer;
    try {
        const korvo::P<korvo::IFileSystemVolume> volume = fileSystems.getVolume(volumeID);
        // Only whether it answers: a drive without media throws here.
        static_cast<void>(volume->getFreeSpace());
        answer.outcome = getVolumeInfo(*volume, answer.info) ? SPlacesVolumeAnswer::EOutcome::suitable
                                                             : SPlacesVolumeAnswer::EOutcome::notMounted;
    } catch (const korvo::CException& error) {
        answer.outcome = SPlacesVolumeAnswer::EOutcome::failed;
        answer.error = error.clone();
    } catch (const std::exception& error) {
        answer.outcome = SPlacesVolumeAnswer::EOutcome::failed;
        answer.error = korvo::adopt<korvo::CException>(new korvo::CError(korvo::String(error.what())));
    }
    return answer;
}

}

CPlacesVolumeProbe::CPlacesVolumeProbe(std::chrono::milliseconds timeLimit) : m_timeLimit(timeLimit)
{
}

SPlacesVolumeAnswer CPlacesVolumeProbe::probe(korvo::P<korvo::IFileSystemManager> fileSystems,
                                              const korvo::String& volumeID) const
{
    auto state = std::make_shared<SProbeState>();
    std::thread([state, fileSystems = std::move(fileSystems), volumeID]() mutable {
        // Asked without the lock: wait_for must take the lock again before it can return, so a
        // hanging volume would otherwise hold up the caller past the limit.
        SPlacesVolumeAnswer answer = askVolume(*fileSystems, volumeID);
        // Released before done is set, so a caller that gets an answer knows the helper no longer
        // holds the manager.
        fileSystems = nullptr;
        const std::lock_guard<std::mutex> guard(state->lock);
        state->answer = std::move(answer);
        state->done = true;
        state->finished.notify_all();
    }).detach();

    std::unique_lock<std::mutex> guard(state->lock);
    // The predicate covers an answer that came before the wait began, and spurious wake-ups. The
    // empty answer returned below has the outcome timedOut by default.
    if (!state->finished.wait_for(guard, m_timeLimit, [&] { return state->done; }))
        return {};
    return std::move(state->answer);
}

}
