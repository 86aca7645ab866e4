// Counts under contention: several threads each add 1 to one counter many
// times, reading and writing apart so that an unguarded update loses counts.
// A lock that excludes the other threads gives threadCount × rounds.
#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace testsupport {

constexpr int contendingThreads = 4;
constexpr int contendingRounds = 20000;

inline long countUnderContention(const std::function<void()>& lock, const std::function<void()>& unlock)
{
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < contendingThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < contendingRounds; ++i) {
                lock();
                const long seen = counter;
                std::this_thread::yield();
                counter = seen + 1;
                unlock();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return counter;
}

}
