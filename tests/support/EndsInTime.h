// Runs a call on a thread of its own, for tests that must not hang.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace testsupport {

// Waits for `call` with a generous bound; false when it did not end (the
// thread is then left behind).
inline bool endsInTime(std::function<void()> call)
{
    std::promise<void> ended;
    std::future<void> endedFuture = ended.get_future();
    std::thread thread([call = std::move(call), ended = std::move(ended)]() mutable {
        call();
        ended.set_value();
    });
    if (endedFuture.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        thread.detach();
        return false;
    }
    thread.join();
    return true;
}

}
