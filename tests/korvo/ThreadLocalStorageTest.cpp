/*
 * Checks that a storage slot keeps a separate integer and object reference for each thread, and
 * that slot indices are handed out, given back and reused without mixing up their contents. A
 * CThreadLocalStorage takes an index from a manager and gives it back when it is destroyed, while
 * the manager keeps the threads' records. Worker threads stay alive between calls, so a test can
 * change a slot from the main thread and then look again at what another thread sees. The fixture
 * compares the count of live objects before and after each test, which turns a reference left
 * behind in a record into a failure.
 */
#include "korvo/ThreadLocalStorage.h"
#include "LiveObjectCounter.h"
#include "korvo/Errors.h"
#include "korvo/corewin32/NativeThreadLocalStorage.h"

#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

using korvo::adopt;
using korvo::CThreadLocalStorage;
using korvo::CThreadLocalStorageManager;
using korvo::IBase;
using korvo::ISimpleThreadLocalStorage;
using korvo::P;
using korvotest::CCounted;

namespace {

// A thread that stays alive between calls, so its record outlives each call.
class WorkerThread {
public:
    WorkerThread() : m_thread([this] { serve(); }) {}
    // A call still pending is run before the thread ends. The join is required because destroying
    // a joinable std::thread terminates the process.
    ~WorkerThread()
    {
        {
            // Setting the flag under the mutex keeps the worker from missing it between testing
            // its wait condition and going to sleep.
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        // The lock is released by now; joining while holding it would deadlock, since the worker
        // needs the mutex to wake up and leave.
        m_changed.notify_all();
        m_thread.join();
    }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs `call` on the thread and returns when it is done.
    void run(std::function<void()> call)
    {
        // The caller blocks until the call has finished, so lambdas passed here may capture locals
        // by reference. The call runs with the mutex held by the worker, so it must not call run()
        // on the same WorkerThread.
        std::unique_lock lock(m_mutex);
        m_call = std::move(call);
        m_hasCall = true;
        m_changed.notify_all();
        // Waiting releases the mutex, which lets the worker pick up the call. The same condition
        // variable carries both "call ready" and "call done", so each side waits with its own
        // predicate.
        m_changed.wait(lock, [this] { return !m_hasCall; });
    }

private:
    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_hasCall || m_stopping; });
            // The wait ends with a call or a stop request, so no call here means stopping.
            if (!m_hasCall)
                return;
            m_call();
            // Dropping the callable before reporting completion destroys its captures before run()
            // returns, so they cannot keep objects alive past the call.
            m_call = nullptr;
            m_hasCall = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_call;
    bool m_hasCall = false;
    bool m_stopping = false;
    // Declared last so that the mutex, condition variable and flags are initialised before the
    // thread starts using them in serve().
    std::thread m_thread;
};

// Each fresh manager starts its indices at 0, which lets tests predict them; the process-wide
// manager gives no such guarantee.
P<CThreadLocalStorageManager> newManager()
{
    return adopt(new CThreadLocalStorageManager);
}

P<CThreadLocalStorage> newStorage(const P<CThreadLocalStorageManager>& manager)
{
    return adopt(new CThreadLocalStorage(manager));
}

// SetUp runs before a test's locals exist and TearDown after they are gone, so an object counted
// in TearDown is held by something that outlived the test body. A failed assertion in SetUp skips
// the body, where the absolute counts would mislead.
class ThreadLocalStorage : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CCounted::alive, 0); }
    void TearDown() override { EXPECT_EQ(CCounted::alive, 0); }
};

}

TEST_F(ThreadLocalStorage, eachThreadSeesOnlyWhatItStored)
{
    P<CThreadLocalStorage> storage = adopt(new CThreadLocalStorage);
    EXPECT_EQ(storage->getValue(), 0);
    EXPECT_EQ(storage->getObject(), nullptr);

    P<CCounted> mine = adopt(new CCounted);
    storage->setValue(7);
    storage->setObject(mine.get());
    WorkerThread other;
    other.run([&] {
        EXPECT_EQ(storage->getValue(), 0);
        EXPECT_EQ(storage->getObject(), nullptr);
        storage->setValue(9);
        EXPECT_EQ(storage->getValue(), 9);
    });
    EXPECT_EQ(storage->getValue(), 7);
    EXPECT_EQ(storage->getObject(), mine.get());
    // The worker's 9 is still there in a later call because the record belongs to the thread, not
    // to the call.
    other.run([&] { EXPECT_EQ(storage->getValue(), 9); });
}

TEST_F(ThreadLocalStorage, keepsOneReferenceToTheObjectUntilReplaced)
{
    P<CThreadLocalStorage> storage = newStorage(newManager());
    P<CCounted> first = adopt(new CCounted);
    P<CCounted> second = adopt(new CCounted);

    storage->setObject(first.get());
    // One reference is the local pointer's and one is the slot's.
    EXPECT_EQ(first->getReferenceCount(), 2);
    storage->setObject(first.get());
    EXPECT_EQ(first->getReferenceCount(), 2) << "storing the same object again";

    storage->setObject(second.get());
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(second->getReferenceCount(), 2);
    EXPECT_EQ(storage->getObject(), second.get());

    storage->setObject(nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1);
    EXPECT_EQ(storage->getObject(), nullptr);
}

TEST_F(ThreadLocalStorage, givingTheSlotBackClearsWhatEveryThreadStored)
{
    P<CThreadLocalStorageManager> manager = newManager();
    P<CThreadLocalStorage> storage = newStorage(manager);
    const int32_t index = storage->getIndex();
    WorkerThread first;
    WorkerThread second;
    const auto store = [&](int32_t value) {
        storage->setValue(value);
        // The adopting pointer is a temporary that dies at the end of this statement, leaving the
        // slot as the object's only owner. The live count therefore equals the number of threads
        // that have stored.
        storage->setObject(adopt(new CCounted).get());
    };
    store(1);
    first.run([&] { store(2); });
    second.run([&] { store(3); });
    EXPECT_EQ(CCounted::alive, 3);

    // Both workers are still running here, so the clearing has to reach the records of other
    // threads, not just the caller's.
    storage = nullptr;
    EXPECT_EQ(CCounted::alive, 0);

    // The index comes back; nothing of the old slot shows through it.
    storage = newStorage(manager);
    // Fatal, because finding a different index empty would prove nothing about the old one.
    ASSERT_EQ(storage->getIndex(), index);
    const auto expectEmpty = [&] {
        EXPECT_EQ(storage->getValue(), 0);
        EXPECT_EQ(storage->getObject(), nullptr);
    };
    expectEmpty();
    first.run(expectEmpty);
    second.run(expectEmpty);
}

TEST_F(ThreadLocalStorage, slotMadeAfterAThreadStoredIsServedByGrowingItsRecord)
{
    P<CThreadLocalStorageManager> manager = newManager();
    P<CThreadLocalStorage> early = newStorage(manager);
    WorkerThread other;
    // This store makes the worker's record while index 0 is the only slot, so indices 1 and 2 lie
    // beyond it.
    other.run([&] { early->setValue(3); });

    P<CThreadLocalStorage> late = newStorage(manager);
    P<CThreadLocalStorage> later = newStorage(manager);
    P<CCounted> object = adopt(new CCounted);
    other.run([&] {
        EXPECT_EQ(later->getValue(), 0);
        EXPECT_EQ(later->getObject(), nullptr);
        // Storing at index 2 first makes the record grow past index 1 in one step; the entry at
        // index 0 has to survive the growth.
        later->setObject(object.get());
        late->setValue(4);
        EXPECT_EQ(early->getValue(), 3);
        EXPECT_EQ(late->getValue(), 4);
        EXPECT_EQ(later->getObject(), object.get());
    });
    EXPECT_EQ(later->getObject(), nullptr);
}

// Fault: an index equal to the record's count was read from past its entries.
TEST_F(ThreadLocalStorage, indexEqualToTheRecordCountReadsNothing)
{
    P<CThreadLocalStorageManager> manager = newManager();
    P<CThreadLocalStorage> first = newStorage(manager);
    // The store must come before the second slot is made, so that the record covers index 0 only.
    first->setValue(1);
    P<CThreadLocalStorage> second = newStorage(manager);
    ASSERT_EQ(second->getIndex(), 1);

    EXPECT_EQ(second->getValue(), 0);
    EXPECT_EQ(second->getObject(), nullptr);
}

TEST_F(ThreadLocalStorage, threadsStoringAtOnceKeepTheirOwnEntries)
{
    constexpr int threadCount = 8;
    P<CThreadLocalStorageManager> manager = newManager();
    P<CThreadLocalStorage> shared = newStorage(manager);
    std::vector<P<CCounted>> objects;
    for (int i = 0; i < threadCount; ++i)
        objects.push_back(adopt(new CCounted));

    // Holds every thread until all eight have arrived, so that their stores overlap as much as
    // possible.
    std::latch start(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        // The loop counter is captured by value, since it changes while the thread is running.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // Each thread also takes a slot of its own, so records grow while
            // others are made.
            P<CThreadLocalStorage> own = newStorage(manager);
            shared->setValue(i + 1);
            own->setValue(-(i + 1));
            shared->setObject(objects[i].get());
            EXPECT_EQ(shared->getValue(), i + 1);
            EXPECT_EQ(own->getValue(), -(i + 1));
            EXPECT_EQ(shared->getObject(), objects[i].get());
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(shared->getValue(), 0);
    // The threads have ended, yet their records still hold one reference each beside the vector's.
    // Only giving the slot back releases them.
    for (const P<CCounted>& object : objects)
        EXPECT_EQ(object->getReferenceCount(), 2);
    shared = nullptr;
    for (const P<CCounted>& object : objects)
        EXPECT_EQ(object->getReferenceCount(), 1);
}

TEST_F(ThreadLocalStorage, recordOfAReusedThreadIdReplacesTheStaleOne)
{
    // The test keeps its own pointer to the native storage, so it can erase this thread's record
    // pointer without the manager knowing.
    P<ISimpleThreadLocalStorage> tls = korvo::win32::createThreadLocalStorage();
    P<CThreadLocalStorageManager> manager = adopt(new CThreadLocalStorageManager(tls));
    P<CThreadLocalStorage> storage = newStorage(manager);
    P<CCounted> stale = adopt(new CCounted);
    P<CCounted> otherThreads = adopt(new CCounted);
    WorkerThread other;
    other.run([&] { storage->setObject(otherThreads.get()); });
    storage->setObject(stale.get());
    storage->setValue(4);

    // As a new thread that was given this thread's id sees it: no record yet.
    tls->setValue(nullptr);
    EXPECT_EQ(storage->getValue(), 0);
    EXPECT_EQ(storage->getObject(), nullptr);
    EXPECT_EQ(stale->getReferenceCount(), 2) << "replaced only when the thread stores";

    // The first store makes a new record under the same thread id, which pushes out the old record
    // and releases its object. The worker's record has another id and must stay untouched.
    storage->setValue(5);
    EXPECT_EQ(stale->getReferenceCount(), 1);
    EXPECT_EQ(storage->getValue(), 5);
    EXPECT_EQ(otherThreads->getReferenceCount(), 2);
    other.run([&] { EXPECT_EQ(storage->getObject(), otherThreads.get()); });
}

TEST_F(ThreadLocalStorage, destroyingTheManagerReleasesWhatIsStillStored)
{
    P<CThreadLocalStorageManager> manager = newManager();
    // The index is taken directly from the manager, with no CThreadLocalStorage involved, so
    // nothing gives the slot back before the manager goes.
    const int32_t index = manager->allocateIndex();
    WorkerThread other;
    manager->setObject(index, adopt(new CCounted).get());
    other.run([&] { manager->setObject(index, adopt(new CCounted).get()); });
    ASSERT_EQ(CCounted::alive, 2);

    manager = nullptr;
    EXPECT_EQ(CCounted::alive, 0);
}

TEST_F(ThreadLocalStorage, defaultStorageTakesASlotOfTheProcessManager)
{
    const P<CThreadLocalStorageManager>& manager = korvo::getThreadLocalStorageManager();
    EXPECT_EQ(manager.get(), korvo::getThreadLocalStorageManager().get());
    P<CThreadLocalStorage> storage = adopt(new CThreadLocalStorage);
    const int32_t index = storage->getIndex();
    // A new slot takes the index at the current count, so it is the topmost one whatever other
    // slots the process already uses.
    EXPECT_EQ(manager->getSlotCount(), index + 1);
    manager->setValue(index, 12);
    EXPECT_EQ(storage->getValue(), 12);
}

TEST_F(ThreadLocalStorage, nullManagerIsRejected)
{
    EXPECT_THROW(CThreadLocalStorage(P<CThreadLocalStorageManager>()), korvo::CInvalidArgError);
    EXPECT_THROW(CThreadLocalStorageManager(P<ISimpleThreadLocalStorage>()), korvo::CInvalidArgError);
}

TEST_F(ThreadLocalStorage, slotCountFallsPastMarkedIndicesWhenTheTopGoesBack)
{
    struct Case {
        const char* name;
        int made;
        std::vector<int> givenBack;
        int32_t slotCount;
    };
    // Giving back a lower index only marks it; giving back the top one lowers the count past every
    // marked index directly below. In "middle then top", returning 1 leaves the count at 3, then
    // returning 2 drops it past both to 1. In the last case the count stops at 2 because index 1
    // is live, although 0 is marked.
    const Case cases[] = {
        {"top", 3, {2}, 2},
        {"middle only", 3, {1}, 3},
        {"middle then top", 3, {1, 2}, 1},
        {"top then middle", 3, {2, 1}, 1},
        {"bottom up", 3, {0, 1, 2}, 0},
        {"top down", 3, {2, 1, 0}, 0},
        {"stops at an unmarked index", 4, {0, 2, 3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<CThreadLocalStorageManager> manager = newManager();
        std::vector<P<CThreadLocalStorage>> storages;
        for (int i = 0; i < c.made; ++i)
            storages.push_back(newStorage(manager));
        for (int i : c.givenBack)
            storages[i] = nullptr;
        EXPECT_EQ(manager->getSlotCount(), c.slotCount);
        // Marked indices below the count are not handed out: with only the middle of three given
        // back, the next index is 3, not 1.
        EXPECT_EQ(newStorage(manager)->getIndex(), c.slotCount) << "the next index handed out";
    }
}

// Fault: an index handed out again kept its old free mark, so giving back the
// index above it later also dropped the count below the live index.
TEST_F(ThreadLocalStorage, indexHandedOutAgainLosesItsFreeMark)
{
    P<CThreadLocalStorageManager> manager = newManager();
    P<CThreadLocalStorage> bottom = newStorage(manager);
    P<CThreadLocalStorage> middle = newStorage(manager);
    P<CThreadLocalStorage> top = newStorage(manager);
    middle = nullptr;
    top = nullptr;
    ASSERT_EQ(manager->getSlotCount(), 1);

    P<CThreadLocalStorage> reused = newStorage(manager);
    ASSERT_EQ(reused->getIndex(), 1);
    P<CThreadLocalStorage> above = newStorage(manager);
    // Index 2 goes back while index 1 is live, so the count must stop at 2. A leftover mark on 1
    // would lower it to 1, and the next slot would share index 1 with `reused`.
    above = nullptr;
    EXPECT_EQ(manager->getSlotCount(), 2);

    P<CThreadLocalStorage> newest = newStorage(manager);
    EXPECT_NE(newest->getIndex(), reused->getIndex());
    reused->setValue(5);
    // With a shared index this store would overwrite the 5 read back below.
    newest->setValue(6);
    EXPECT_EQ(reused->getValue(), 5);
}
