/*
 * Checks how CWorkerManager works out its interval, calls its workers and keeps its list. Fake
 * workers write their calls to a shared log and can run a stored action from inside them, which
 * lets a test change the list, or look at it, in the middle of a pass. Fake parent managers log
 * the interval they read when they are told of a change. The fixture puts in a test system whose
 * clock the tests set, and it keeps the workers alive, since a plain registration does not.
 */
#include "korvo/WorkerManager.h"
#include "LiveObjectCounter.h"
#include "korvo/Errors.h"
#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using namespace korvo;
using korvotest::CCounted;

namespace {

// Writes its name to a shared log on each work call, then runs its action.
// Registration messages are logged as "+name" and "-name".
class CTestWorker : public CCounted, public IWorker {
public:
    // The log is held by reference and must outlive the worker, which still writes to it when the
    // manager goes.
    CTestWorker(char name, int32_t wanted, std::string& log) : wantedInterval(wanted), m_name(name), m_log(log) {}

    void work() override
    {
        // The name is logged before the action runs, so what the action causes comes after it: a
        // worker c that removes itself leaves "c-c".
        m_log += m_name;
        if (action)
            action();
    }
    int64_t getLastWorkTime() override { return 0; }
    // Answers the field as it is now, so a changed wish is seen the next time the manager asks.
    int32_t getWorkInterval() override { return wantedInterval; }
    void addWorkerManager(IWorkerManager* manager) override
    {
        m_log += '+';
        m_log += m_name;
        if (onAdded)
            onAdded(manager);
    }
    bool removeWorkerManager(IWorkerManager* manager) override
    {
        m_log += '-';
        m_log += m_name;
        if (onRemoved)
            onRemoved(manager);
        return true;
    }

    int32_t wantedInterval;
    // Run in each work call while it is set; it may change the manager's list in the middle of a
    // pass.
    std::function<void()> action;
    // This one and onRemoved run inside the joining and leaving messages, so a test can look at
    // the manager at that very moment.
    std::function<void(IWorkerManager*)> onAdded;
    std::function<void(IWorkerManager*)> onRemoved;

private:
    char m_name;
    std::string& m_log;
};

// A manager above the tested one: logs "name:interval" on each
// updateWorkInterval, reading the worker's interval at that moment.
class CParentManager : public CCounted, public IWorkerManager {
public:
    CParentManager(char name, std::string& log) : m_name(name), m_log(log) {}

    void work() override {}
    int64_t getLastWorkTime() override { return 0; }
    int32_t getWorkInterval() override { return 0; }
    void addWorkerManager(IWorkerManager*) override {}
    bool removeWorkerManager(IWorkerManager*) override { return false; }
    void addWorker(IWorker*) override {}
    void addOwnedWorker(IWorker*) override {}
    void removeWorker(IWorker*) override {}
    // The interval is read here, not passed in, so the log proves that the manager had its new
    // value ready before it told the managers above.
    void updateWorkInterval(IWorker* worker) override
    {
        m_log += m_name;
        m_log += ':';
        m_log += std::to_string(worker->getWorkInterval());
        m_log += ' ';
    }

private:
    char m_name;
    std::string& m_log;
};

class WorkerManager : public testing::Test {
protected:
    void SetUp() override { CCounted::alive = 0; }
    void TearDown() override
    {
        // The manager goes before the workers: on its way out it still calls each listed worker,
        // and its plain entries hold no reference that would keep one alive.
        m_manager = nullptr;
        m_workers.clear();
        EXPECT_EQ(CCounted::alive, 0);
    }

    // Makes a worker that the fixture owns but that is not registered yet, for tests that register
    // it in their own way.
    CTestWorker* makeWorker(char name, int32_t wanted = 0)
    {
        m_workers.push_back(adopt(new CTestWorker(name, wanted, m_log)));
        return m_workers.back().get();
    }
    CTestWorker* addWorker(char name, int32_t wanted = 0)
    {
        CTestWorker* worker = makeWorker(name, wanted);
        m_manager->addWorker(worker);
        return worker;
    }

    // Members are built top down and destroyed bottom up, so the system exists before the guard
    // that makes it the global one, and both outlast the manager.
    const P<testsupport::CTestSystem> m_system = adopt(new testsupport::CTestSystem());
    const testsupport::ScopedGlobalSystem m_globalSystem{m_system};
    P<CWorkerManager> m_manager = adopt(new CWorkerManager());
    std::vector<P<CTestWorker>> m_workers;
    std::string m_log;
};

// The interval is the greatest common divisor of the wishes, where 0 counts as no wish. For {50,
// 0, 120} the steps are 120 % 50 = 20, 50 % 20 = 10 and 20 % 10 = 0, which gives 10. A negative
// result is raised to 1.
TEST_F(WorkerManager, intervalIsTheDivisorOfTheWishesClampedToOne)
{
    struct Case {
        std::initializer_list<int32_t> wanted;
        int32_t interval;
    };
    // A remainder in C++ takes the sign of the dividend. {6, -4} gives 6 % -4 = 2 and -4 % 2 = 0,
    // so 2 is left; {40, -5} gives 40 % -5 = 0, so -5 is left and becomes 1.
    const Case cases[] = {
        {{}, 0},
        {{0}, 0},
        {{0, 0}, 0},
        {{60}, 60},
        {{50, 0, 120}, 10},
        {{30, 45}, 15},
        {{0, 60, 0, 90}, 30},
        {{7, 10}, 1},
        {{1}, 1},
        {{100, 1, 100}, 1},
        {{-5}, 1},
        {{40, -5}, 1},
        {{40, INT32_MIN}, 1},
        // Euclid on signed values: a negative wish after a positive one may
        // leave a positive divisor.
        {{6, -4}, 2},
        {{INT32_MIN}, 1},
        {{INT32_MAX, INT32_MAX}, INT32_MAX},
    };
    for (const Case& c : cases) {
        std::string wanted;
        for (const int32_t w : c.wanted)
            wanted += std::to_string(w) + " ";
        SCOPED_TRACE(wanted);
        // Each row needs a fresh manager, or the wishes of the row before would still count.
        m_manager = adopt(new CWorkerManager());
        EXPECT_EQ(m_manager->getWorkInterval(), 0);
        char name = 'a';
        for (const int32_t w : c.wanted)
            addWorker(name++, w);
        EXPECT_EQ(m_manager->getWorkInterval(), c.interval);
        m_manager = nullptr;
        m_workers.clear();
    }
}

// A changed wish counts only once the manager is told. 50 and 120 give 10, and b's new 75 leaves
// that at 10 until updateWorkInterval, when 50 and 75 give 25. Removals count at once, leaving 75
// and then 0.
TEST_F(WorkerManager, intervalFollowsRemovalsAndChangedWishes)
{
    CTestWorker* a = addWorker('a', 50);
    CTestWorker* b = addWorker('b', 120);
    EXPECT_EQ(m_manager->getWorkInterval(), 10);
    b->wantedInterval = 75;
    EXPECT_EQ(m_manager->getWorkInterval(), 10);
    m_manager->updateWorkInterval(b);
    EXPECT_EQ(m_manager->getWorkInterval(), 25);
    m_manager->removeWorker(a);
    EXPECT_EQ(m_manager->getWorkInterval(), 75);
    m_manager->removeWorker(b);
    EXPECT_EQ(m_manager->getWorkInterval(), 0);
}

// Each step must tell both parents once, Y before X, with the interval already worked out: 20 with
// a alone, 10 when b's 30 joins. An unchanged wish and the removal of an unlisted worker send the
// message too.
TEST_F(WorkerManager, everyListChangeTellsTheManagersAboveNewestFirst)
{
    std::string parents;
    const P<CParentManager> older = adopt(new CParentManager('X', parents));
    const P<CParentManager> newer = adopt(new CParentManager('Y', parents));
    m_manager->addWorkerManager(older.get());
    m_manager->addWorkerManager(newer.get());
    // Its wish of 7 would pull the interval down to 1 if it were ever counted.
    const P<CTestWorker> stranger = adopt(new CTestWorker('s', 7, m_log));

    struct Step {
        const char* what;
        std::function<void()> run;
        const char* told;
    };
    CTestWorker* a = makeWorker('a', 20);
    CTestWorker* b = makeWorker('b', 30);
    const Step steps[] = {
        {"add", [&] { m_manager->addWorker(a); }, "Y:20 X:20 "},
        {"add owned", [&] { m_manager->addOwnedWorker(b); }, "Y:10 X:10 "},
        {"unchanged wish", [&] { m_manager->updateWorkInterval(a); }, "Y:10 X:10 "},
        {"remove a stranger", [&] { m_manager->removeWorker(stranger.get()); }, "Y:10 X:10 "},
        {"remove", [&] { m_manager->removeWorker(a); }, "Y:30 X:30 "},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        parents.clear();
        step.run();
        EXPECT_EQ(parents, step.told);
    }

    // The first call finds the entry; the second must answer false and leave X in place.
    EXPECT_TRUE(m_manager->removeWorkerManager(newer.get()));
    EXPECT_FALSE(m_manager->removeWorkerManager(newer.get()));
    parents.clear();
    // A null worker is accepted here. The parent still reads an interval of 30, so it is not
    // handed that null pointer.
    m_manager->updateWorkInterval(nullptr);
    EXPECT_EQ(parents, "X:30 ");
    // The last worker leaves while the parents and their log still exist; TearDown runs after
    // these locals are gone.
    m_manager->removeWorker(b);
}

// Both messages must find two workers listed and the interval at 20, the divisor of 40 and 60.
TEST_F(WorkerManager, workersAreToldAfterJoiningAndBeforeLeaving)
{
    CTestWorker* a = makeWorker('a', 40);
    std::vector<std::pair<int32_t, int32_t>> seen;
    auto record = [&](IWorkerManager* manager) {
        EXPECT_EQ(manager, static_cast<IWorkerManager*>(m_manager.get()));
        seen.emplace_back(m_manager->getWorkerCount(), manager->getWorkInterval());
    };
    a->onAdded = record;
    a->onRemoved = record;
    addWorker('b', 60);
    m_manager->addWorker(a);
    m_manager->removeWorker(a);
    // Counted with the worker when added, still listed when removed.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{2, 20}, {2, 20}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(m_manager->getWorkerCount(), 1);
    // Index 1 is b: a was made first, although b was registered first.
    m_manager->removeWorker(m_workers[1].get());
}

// The list b, a, a is called from its end, which gives "aab". One removal drops one entry, not
// both.
TEST_F(WorkerManager, aWorkerAddedTwiceIsCalledTwiceUntilRemovedOnce)
{
    CTestWorker* a = makeWorker('a');
    addWorker('b');
    m_manager->addWorker(a);
    m_manager->addWorker(a);
    m_log.clear();
    m_manager->work();
    EXPECT_EQ(m_log, "aab");

    m_log.clear();
    m_manager->removeWorker(a);
    m_manager->work();
    EXPECT_EQ(m_log, "-aab");

    m_log.clear();
    // The first of these two calls takes the last entry of a. The second finds none, yet the
    // worker is told again: "-a-ab" is two leaving messages followed by b's call.
    m_manager->removeWorker(a);
    m_manager->removeWorker(a);
    m_manager->work();
    EXPECT_EQ(m_log, "-a-ab");
    EXPECT_EQ(m_manager->getWorkerCount(), 1);
    m_manager->removeWorker(m_workers[1].get());
}

// The wishes of 1000, 0 and 10 hold no worker back: the second pass comes 10 milliseconds after
// the first and still calls all three.
TEST_F(WorkerManager, aPassCallsEveryWorkerNewestFirstAndStampsTheTime)
{
    addWorker('a', 1000);
    addWorker('b', 0);
    addWorker('c', 10);
    EXPECT_EQ(m_manager->getLastWorkTime(), 0);
    // Both times need more than 32 bits, so a stamp cut to int32_t would not compare equal.
    for (const int64_t now : {int64_t{3'900'000'000'000}, int64_t{3'900'000'000'010}}) {
        m_log.clear();
        m_system->setTimeMillis(now);
        m_manager->work();
        EXPECT_EQ(m_log, "cba");
        EXPECT_EQ(m_manager->getLastWorkTime(), now);
    }
    for (const P<CTestWorker>& worker : m_workers)
        m_manager->removeWorker(worker.get());
}

// A pass must neither skip nor repeat a worker when the list changes under it. When c at index 2
// removes a, c itself moves to index 1, and a plain countdown would call it again; the expected
// pass is "dc-ab". A worker added during a pass waits for the next one: "dcb+ea", then "edcba".
TEST_F(WorkerManager, changesDuringAPass)
{
    struct Case {
        const char* what;
        char acting;
        // Runs during the acting worker's work call; workers a to d are
        // registered, a first.
        std::function<void()> action;
        const char* pass;
        const char* nextPass;
    };
    // The actions read m_manager and m_workers when they run, not when the table is built, so they
    // act on the objects made for their own row.
    const Case cases[] = {
        {"a worker removes itself", 'c', [this] { m_manager->removeWorker(m_workers[2].get()); }, "dc-cba", "dba"},
        {"a worker removes one not yet called", 'c', [this] { m_manager->removeWorker(m_workers[0].get()); },
         "dc-ab", "dcb"},
        {"a worker removes one already called", 'b', [this] { m_manager->removeWorker(m_workers[3].get()); },
         "dcb-da", "cba"},
        {"the newest removes every other worker", 'd',
         [this] {
             for (int i = 0; i < 3; ++i)
                 m_manager->removeWorker(m_workers[i].get());
         },
         "d-a-b-c", "d"},
        {"a worker adds another", 'b', [this] { addWorker('e'); }, "dcb+ea", "edcba"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_manager = adopt(new CWorkerManager());
        m_workers.clear();
        for (const char name : {'a', 'b', 'c', 'd'})
            addWorker(name);
        // The letter gives the index: 'c' - 'a' is 2, the third worker registered.
        m_workers[c.acting - 'a']->action = c.action;
        m_log.clear();
        m_manager->work();
        EXPECT_EQ(m_log, c.pass);
        // Without this the second pass would change the list again instead of showing what the
        // first one left.
        for (const P<CTestWorker>& worker : m_workers)
            worker->action = nullptr;
        m_log.clear();
        m_manager->work();
        EXPECT_EQ(m_log, c.nextPass);
    }
}

// An owned entry holds a reference: both workers outlive the pointers of the block, one until its
// removal and the other until the manager goes.
TEST_F(WorkerManager, ownedWorkersAreKeptUntilRemovedOrTheManagerGoes)
{
    CTestWorker* removed = nullptr;
    CTestWorker* kept = nullptr;
    {
        const P<CTestWorker> first = adopt(new CTestWorker('a', 0, m_log));
        const P<CTestWorker> second = adopt(new CTestWorker('b', 0, m_log));
        removed = first.get();
        kept = second.get();
        m_manager->addOwnedWorker(removed);
        m_manager->addOwnedWorker(kept);
    }
    EXPECT_EQ(CCounted::alive, 2);
    m_log.clear();
    m_manager->work();
    EXPECT_EQ(m_log, "ba");

    m_manager->removeWorker(removed);
    EXPECT_EQ(CCounted::alive, 1);
    m_manager = nullptr;
    EXPECT_EQ(CCounted::alive, 0);
}

// Plain and owned workers alike get the leaving message when the manager ends, in the order of a
// pass.
TEST_F(WorkerManager, goingTellsEveryWorkerLastToFirst)
{
    addWorker('a');
    addWorker('b');
    m_manager->addOwnedWorker(makeWorker('c'));
    const int32_t referencesOfA = m_workers[0]->getReferenceCount();
    m_log.clear();
    m_manager = nullptr;
    EXPECT_EQ(m_log, "-c-b-a");
    // A plain registration held no reference.
    EXPECT_EQ(m_workers[0]->getReferenceCount(), referencesOfA);
}

// Indexes follow the order of registration, the reverse of the calling order. With two entries, 2
// and -1 are both out of range and must be refused.
TEST_F(WorkerManager, getWorkerAnswersTheEntriesInRegistrationOrder)
{
    addWorker('a');
    m_manager->addOwnedWorker(makeWorker('b'));
    for (int32_t i = 0; i < 2; ++i) {
        const PFrail<IWorker> worker = m_manager->getWorker(i);
        EXPECT_EQ(worker.get(), static_cast<IWorker*>(m_workers[i].get()));
        EXPECT_TRUE(worker.holdsReference());
    }
    EXPECT_THROW(m_manager->getWorker(2), CInvalidArgError);
    EXPECT_THROW(m_manager->getWorker(-1), CInvalidArgError);
    m_manager->removeWorker(m_workers[0].get());
}

// These calls refuse null, while updateWorkInterval takes it.
TEST_F(WorkerManager, rejectsNullArguments)
{
    EXPECT_THROW(m_manager->addWorker(nullptr), CInvalidArgError);
    EXPECT_THROW(m_manager->addOwnedWorker(nullptr), CInvalidArgError);
    EXPECT_THROW(m_manager->removeWorker(nullptr), CInvalidArgError);
    EXPECT_THROW(m_manager->addWorkerManager(nullptr), CInvalidArgError);
}

// A manager can be a worker of another one. The child's 60 and a's 40 give 20. When b wishes 25,
// only the child is told, and the manager above must follow by itself to 5, the divisor of 40 and
// 25.
TEST_F(WorkerManager, managersNest)
{
    const P<CWorkerManager> child = adopt(new CWorkerManager());
    m_manager->addWorker(child.get());
    addWorker('a', 40);
    CTestWorker* b = makeWorker('b', 60);
    child->addWorker(b);
    EXPECT_EQ(m_manager->getWorkInterval(), 20);
    b->wantedInterval = 25;
    child->updateWorkInterval(b);
    EXPECT_EQ(m_manager->getWorkInterval(), 5);

    // The child was registered first and so is called last: a comes before b, which the child
    // calls.
    m_log.clear();
    m_system->setTimeMillis(500);
    m_manager->work();
    EXPECT_EQ(m_log, "ab");
    EXPECT_EQ(m_manager->getLastWorkTime(), 500);
    EXPECT_EQ(child->getLastWorkTime(), 500);

    // The empty child answers 0, which counts as no wish, so a's 40 is left.
    child->removeWorker(b);
    EXPECT_EQ(m_manager->getWorkInterval(), 40);
    // The child is a local that ends before TearDown, and its plain entry holds no reference, so
    // it has to leave the list here.
    m_manager->removeWorker(child.get());
    m_manager->removeWorker(m_workers[0].get());
}

// A service interface built on the manager interface, as the system service's is.
class IServiceManager : public virtual IWorkerManager {
public:
    virtual int serviceKind() = 0;
};

// Only serviceKind is written here. CWorkerManager answers the manager calls of IServiceManager
// too, because both bases inherit IWorkerManager virtually and share one such part.
class CServiceManager : public CWorkerManager, public IServiceManager {
public:
    int serviceKind() override { return 7; }
};

// A worker added through the interface shows up in the class's own count, so both reach the same
// list.
TEST_F(WorkerManager, aSubclassWithADerivedManagerInterfaceSharesTheManagerFace)
{
    const P<CServiceManager> service = adopt(new CServiceManager());
    IServiceManager* face = service.get();
    CTestWorker* a = makeWorker('a', 30);
    face->addWorker(a);
    EXPECT_EQ(face->getWorkInterval(), 30);
    EXPECT_EQ(service->getWorkerCount(), 1);
    m_log.clear();
    face->work();
    EXPECT_EQ(m_log, "a");
    face->removeWorker(a);
    EXPECT_EQ(service->getWorkerCount(), 0);
    EXPECT_EQ(face->serviceKind(), 7);
}

TEST_F(WorkerManager, aPassWithoutASystemServiceThrowsAndCallsNoWorker)
{
    addWorker('a');
    m_log.clear();
    // Takes away the system that the fixture put in. The pass must fail before the first worker is
    // called and leave the last work time at 0.
    ISystem::global = nullptr;
    EXPECT_THROW(m_manager->work(), CError);
    EXPECT_EQ(m_log, "");
    EXPECT_EQ(m_manager->getLastWorkTime(), 0);
    m_manager->removeWorker(m_workers[0].get());
}

}
