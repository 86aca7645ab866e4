/*
 * Covers lazily built singletons and the releases that run at process exit. getSingleton() calls
 * the given builder when the holder is not ready and returns the holder's object; the tests drive
 * this with racing threads, builders that throw and builders that need another singleton. Places
 * where a locking mistake would hang are run through endsInTime(), so that it shows as a failed
 * test. Static holders outlive their test, so each test releases what it built before the next
 * SetUp checks that nothing is alive. The exit tests run in child processes and compare what is
 * written to stderr.
 */
#include "korvo/Singleton.h"
#include "korvo/ExitReleases.h"
#include "korvo/GlobalLock.h"
#include "korvo/Object.h"

#include "support/EndsInTime.h"
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>

#include <gtest/gtest.h>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

using korvo::adopt;
using korvo::cancelReleaseAtExit;
using korvo::getSingleton;
using korvo::P;
using korvo::registerReleaseAtExit;
using korvo::TSingletonHolder;

namespace {

using testsupport::endsInTime;

// Counts how many were made and how many are alive; the constructor fails
// when told to.
class CBuiltObject : public korvo::CObject {
public:
    enum class Outcome { succeed, fail };

    // Throws before either counter changes, and no destructor runs for an object whose constructor
    // threw, so a failed build leaves both counts as they were.
    explicit CBuiltObject(Outcome outcome = Outcome::succeed)
    {
        if (outcome == Outcome::fail)
            throw std::runtime_error("constructor failed");
        ++made;
        ++alive;
    }
    ~CBuiltObject() override { --alive; }
    CBuiltObject(const CBuiltObject&) = delete;
    CBuiltObject& operator=(const CBuiltObject&) = delete;

    static inline std::atomic<int> made{0};
    static inline std::atomic<int> alive{0};
};

P<CBuiltObject> makeCounted()
{
    return adopt(new CBuiltObject);
}

class Singleton : public testing::Test {
protected:
    void SetUp() override
    {
        // The live count is checked and not reset, so an object left in a static holder by an
        // earlier test is reported here.
        ASSERT_EQ(CBuiltObject::alive.load(), 0);
        CBuiltObject::made = 0;
    }
};

}

TEST_F(Singleton, racingCallersShareOneObjectBuiltOnce)
{
    static TSingletonHolder<CBuiltObject> holder;
    constexpr int threadCount = 8;
    std::latch start(threadCount);
    std::vector<CBuiltObject*> seen(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            // Holds the threads until all eight have arrived, so that they call getSingleton() at
            // nearly the same moment.
            start.arrive_and_wait();
            // Each thread writes only its own element, and the joins below come before the reads,
            // so the vector needs no lock. The raw pointers stay valid because the holder keeps
            // its reference until release().
            seen[t] = getSingleton(holder, [] {
                          // Keep the build open while the others arrive.
                          std::this_thread::sleep_for(std::chrono::milliseconds(20));
                          return makeCounted();
                      }).get();
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(CBuiltObject::made.load(), 1);
    ASSERT_NE(seen[0], nullptr);
    for (int t = 0; t < threadCount; ++t)
        EXPECT_EQ(seen[t], seen[0]) << "thread " << t;
    // Both words carry their fixed values once the object is built, and release() sets them back
    // to zero.
    EXPECT_EQ(holder.readyWord1.load(), 0x3D92A405u);
    EXPECT_EQ(holder.readyWord2.load(), 0x73DF5089u);

    holder.release();
    EXPECT_EQ(CBuiltObject::alive.load(), 0);
    EXPECT_EQ(holder.readyWord1.load(), 0u);
    EXPECT_EQ(holder.readyWord2.load(), 0u);
}

// Fault: a constructor that threw left the built flag and the build-started
// flag set, so every later caller waited for ready words that never came.
TEST_F(Singleton, aFailedBuildIsRetriedByTheNextCaller)
{
    static TSingletonHolder<CBuiltObject> holder;
    EXPECT_THROW(getSingleton(holder, [] { return adopt(new CBuiltObject(CBuiltObject::Outcome::fail)); }),
                 std::runtime_error);
    // The exception reaches the caller, and the holder must look untouched afterwards or the next
    // call would not build.
    EXPECT_FALSE(holder.isReady());
    EXPECT_EQ(holder.object, nullptr);

    CBuiltObject* built = nullptr;
    ASSERT_TRUE(endsInTime([&] { built = getSingleton(holder, makeCounted).get(); }));
    EXPECT_NE(built, nullptr);
    EXPECT_EQ(CBuiltObject::made.load(), 1);

    holder.release();
    EXPECT_EQ(CBuiltObject::alive.load(), 0);
}

// Fault: a caller already waiting for the ready words when the build failed
// waited forever; it must build the object itself.
TEST_F(Singleton, aCallerWaitingOnAFailedBuildBuildsItself)
{
    static TSingletonHolder<CBuiltObject> holder;
    std::atomic<int> attempts{0};
    std::promise<void> firstBuildBegun;
    std::promise<void> waiterCalling;
    std::shared_future<void> waiterCallingFuture = waiterCalling.get_future().share();
    // Shared by both callers. The first call announces itself, waits until the other caller is
    // about to enter, and then throws; the second call builds normally. That gives exactly two
    // attempts.
    auto create = [&] {
        if (attempts++ == 0) {
            firstBuildBegun.set_value();
            waiterCallingFuture.wait();
            // Let the waiter reach its wait; it must end up building either way.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return adopt(new CBuiltObject(CBuiltObject::Outcome::fail));
        }
        return makeCounted();
    };

    bool firstCallerSawTheError = false;
    std::thread firstCaller([&] {
        try {
            getSingleton(holder, create);
        } catch (const std::runtime_error&) {
            firstCallerSawTheError = true;
        }
    });
    // Makes sure the first caller is inside its builder, and so has taken attempt 0, before the
    // second caller starts.
    firstBuildBegun.get_future().wait();

    CBuiltObject* built = nullptr;
    const bool waiterEnded = endsInTime([&] {
        waiterCalling.set_value();
        built = getSingleton(holder, create).get();
    });
    // Joined before the assertion, because ASSERT_TRUE returns from the test on failure and
    // destroying a joinable std::thread ends the process. The join also makes the plain bool
    // firstCallerSawTheError safe to read.
    firstCaller.join();
    ASSERT_TRUE(waiterEnded);

    EXPECT_TRUE(firstCallerSawTheError);
    EXPECT_EQ(attempts.load(), 2);
    EXPECT_NE(built, nullptr);
    EXPECT_EQ(holder.object.get(), built);

    holder.release();
    EXPECT_EQ(CBuiltObject::alive.load(), 0);
}

TEST_F(Singleton, aBuilderMayBuildAnotherSingletonItNeeds)
{
    static TSingletonHolder<CBuiltObject> inner;
    static TSingletonHolder<CBuiltObject> outer;
    // The global lock is taken again on the same thread.
    ASSERT_TRUE(endsInTime([] {
        // The inner build runs to its end while the outer one is still open, so both holders are
        // ready afterwards and two objects were made.
        getSingleton(outer, [] {
            getSingleton(inner, makeCounted);
            return makeCounted();
        });
    }));
    EXPECT_TRUE(inner.isReady());
    EXPECT_TRUE(outer.isReady());
    EXPECT_EQ(CBuiltObject::made.load(), 2);

    outer.release();
    inner.release();
    EXPECT_EQ(CBuiltObject::alive.load(), 0);
}

// Fault: a thread that had claimed a singleton's build then waited for the
// global lock, held by a builder on another thread that needed the same
// singleton and waited for the claimer's build: both waited for ever.
TEST_F(Singleton, aBuilderNeedingASingletonAnotherThreadClaimedBuildsItItself)
{
    static TSingletonHolder<CBuiltObject> inner;
    static TSingletonHolder<CBuiltObject> outer;
    std::thread claimer;
    std::atomic<CBuiltObject*> claimed{nullptr};
    const bool built = endsInTime([&] {
        getSingleton(outer, [&] {
            // Claimed on another thread while this one holds the global lock.
            claimer = std::thread([&] { claimed = getSingleton(inner, makeCounted).get(); });
            // Waits until the other thread has marked inner as being built. Without this the
            // builder could get there first and the contested case would not occur.
            while (!inner.buildStarted.load())
                std::this_thread::yield();
            // The claimer cannot finish while this thread holds the global lock, so the object has
            // to be built here. The claimer later returns the same object, which keeps the number
            // made at 2.
            getSingleton(inner, makeCounted);
            return makeCounted();
        });
    });
    if (!built) {
        // Joining a stuck thread would block the test for good, and destroying it while joinable
        // would end the process, so it is detached.
        claimer.detach();
        FAIL() << "the builder and the claimer wait for each other";
    }
    claimer.join();
    EXPECT_TRUE(outer.isReady());
    EXPECT_EQ(claimed.load(), inner.object.get());
    EXPECT_EQ(CBuiltObject::made.load(), 2);

    outer.release();
    inner.release();
    EXPECT_EQ(CBuiltObject::alive.load(), 0);
}

TEST_F(Singleton, aReleasedHolderBuildsAgain)
{
    static TSingletonHolder<CBuiltObject> holder;
    const P<CBuiltObject> first = getSingleton(holder, makeCounted);
    holder.release();
    EXPECT_EQ(CBuiltObject::alive.load(), 1) << "a caller's own reference keeps the old object";
    // The old object is still alive through first, so the new one cannot have the same address and
    // comparing pointers is reliable.
    EXPECT_NE(getSingleton(holder, makeCounted).get(), first.get());
    EXPECT_EQ(CBuiltObject::made.load(), 2);
    holder.release();
}

namespace {

// Writes to stderr because that is the stream an exit test matches against its pattern.
void say(const char* text)
{
    std::fputs(text, stderr);
}

void sayAtExit(void* text)
{
    say(static_cast<const char*>(text));
}

char firstText[] = "[first]";
char secondText[] = "[second]";
char cancelledText[] = "[cancelled]";
char thirdText[] = "[third]";

// At namespace scope so that the destructor of COuter can ask whether it is still ready.
TSingletonHolder<CBuiltObject> exitInner;

class COuter : public korvo::CObject {
public:
    // Reports the state of both holders at the moment the outer object dies, which turns the
    // release order into text the test can match.
    ~COuter() override
    {
        say("[outer");
        if (!outer.isReady())
            say(" after its words were cleared");
        if (exitInner.isReady())
            say(", inner still there");
        say("]");
    }
    static inline TSingletonHolder<COuter> outer;
};

class CAnnounced : public CBuiltObject {
public:
    ~CAnnounced() override { say("[inner]"); }
};

}

TEST(ExitReleasesDeathTest, runInReverseOrderOfRegistrationAtExit)
{
    // The four registrations share one function and differ in their argument, so cancelling must
    // match the argument too. The remaining three run last to first.
    EXPECT_EXIT(
        {
            registerReleaseAtExit(&sayAtExit, firstText);
            registerReleaseAtExit(&sayAtExit, secondText);
            registerReleaseAtExit(&sayAtExit, cancelledText);
            registerReleaseAtExit(&sayAtExit, thirdText);
            cancelReleaseAtExit(&sayAtExit, cancelledText);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "\\[third\\]\\[second\\]\\[first\\]");
}

TEST(ExitReleasesDeathTest, singletonsGoBeforeWhatTheyWereBuiltFrom)
{
    EXPECT_EXIT(
        {
            getSingleton(COuter::outer, [] {
                // The inner singleton is complete before the outer object exists. At exit the
                // outer one goes first, with its own ready words already cleared, and can still
                // use the inner one in its destructor.
                getSingleton(exitInner, [] { return adopt(new CAnnounced); });
                return adopt(new COuter);
            });
            std::exit(0);
        },
        testing::ExitedWithCode(0), "\\[outer after its words were cleared, inner still there\\]\\[inner\\]");
}
