/*
 * Runs four threads that allocate, fill and check large buffers while a fifth keeps giving back
 * the kept one. Each worker stamps its own number, so a foreign byte reveals a buffer held by two
 * threads at once.
 */
#include "lumivex/image/LargeBuffer.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

constexpr size_t bufferStep = size_t{2} << 20;
constexpr size_t pageBytes = 4096;

// Threads ask for and free buffers of a few sizes while another gives the
// kept one back: each buffer is its holder's alone.
TEST(LargeBufferThreads, handEachBufferToOneThreadAtATime)
{
    std::atomic<bool> done{false};
    std::thread releaser([&] {
        while (!done) {
            lvx::releaseUnusedLargeBuffer();
            std::this_thread::yield();
        }
    });
    std::atomic<int> sharedBuffers{0};
    std::vector<std::thread> workers;
    for (int worker = 1; worker <= 4; ++worker) {
        workers.emplace_back([worker, &sharedBuffers] {
            for (int round = 0; round < 16; ++round) {
                // Cycles through 2, 4 and 6 MiB, offset by worker so that sizes mix.
                const size_t bytes = bufferStep * static_cast<size_t>(1 + (round + worker) % 3);
                const lvx::ULargeBuffer buffer = lvx::allocateLargeBuffer(bytes);
                std::memset(buffer.get(), worker, bytes);
                std::this_thread::yield();
                for (size_t at = 0; at < bytes; at += pageBytes) {
                    if (buffer.get()[at] != worker)
                        ++sharedBuffers;
                }
            }
        });
    }
    for (std::thread& thread : workers)
        thread.join();
    // Set only after the workers end, so releasing overlaps all their rounds.
    done = true;
    releaser.join();
    EXPECT_EQ(sharedBuffers, 0);
    // At most one buffer of the largest size stays kept.
    EXPECT_LE(lvx::keptLargeBufferBytes(), 3 * bufferStep);
}

}
