/*
 * Runs a CSystem's message loop and checks how it wakes, orders its work and ends. The loop tests
 * build an SGlobalSystem inside a lambda given to endsInTime, so the system is made, published and
 * run on one thread and a hang becomes a failure. Actions and idle handlers write to a log vector
 * whose order is compared afterwards, and requestExit or a quit message ends run. The later tests
 * need no loop and call the timer, worker, sleep, exit code and sub system functions directly.
 */
#include "korvo/windows/System.h"

#include "korvo/Callbacks.h"
#include "korvo/Errors.h"
#include "korvo/Object.h"
#include "support/EndsInTime.h"
#include "support/FunctionAction.h"
#include "support/ScopedMutexFactory.h"
#include "support/TestSystem.h"
#include "winapi/user32.h"

#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using korvo::adopt;
using korvo::IBase;
using korvo::P;
using korvo::String;
using korvo::win32::CSystem;
using testsupport::action;
using testsupport::endsInTime;

namespace {

// An idle handler that appends its name to a log and may run a call.
class CIdleHandler : public korvo::CObject {
public:
    CIdleHandler(std::string name, std::vector<std::string>& log, std::function<void()> then = {})
        : m_name(std::move(name))
        , m_log(log)
        , m_then(std::move(then))
    {
    }
    void onIdle(IBase*)
    {
        m_log.push_back(m_name);
        // An empty std::function throws when called, so a handler made without a call only logs.
        if (m_then)
            m_then();
    }

private:
    std::string m_name;
    // Held by reference: the log must outlive the handler, so tests declare it first.
    std::vector<std::string>& m_log;
    std::function<void()> m_then;
};

// A worker with a fixed wish; notes when a manager lets it go.
class CWishingWorker : public korvo::CObject, public korvo::IWorker {
public:
    explicit CWishingWorker(int32_t interval) : m_interval(interval) {}
    void work() override {}
    int64_t getLastWorkTime() override { return 0; }
    int32_t getWorkInterval() override { return m_interval; }
    void addWorkerManager(korvo::IWorkerManager*) override {}
    bool removeWorkerManager(korvo::IWorkerManager*) override
    {
        ++m_removals;
        return true;
    }
    // Public so that a test can read the count after the manager is gone.
    int m_removals = 0;

private:
    int32_t m_interval;
};

class SystemLoop : public testing::Test {
protected:
    testsupport::ScopedMutexFactory mutexFactory;
};

// Stops the work timer, so only the loop's own messages wake it.
void silenceWorkTimer(CSystem& system)
{
    // KillTimer needs the ID, so it has to run before the ID is cleared.
    KillTimer(system.getWorkTimer()->hwnd, system.getWorkTimer()->timerID);
    system.getWorkTimer()->timerID = 0;
}

// A system published as the global one, made and run on the calling thread.
struct SGlobalSystem {
    // Declared before global because global is built from its pointer. Members are destroyed in
    // reverse order, so the global entry ends while the system still exists.
    P<CSystem> system = adopt(new CSystem);
    testsupport::ScopedGlobalSystem global{P<korvo::ISystem>(system.get())};
};

}

TEST_F(SystemLoop, requestExitFromAnotherThreadEndsABlockedRun)
{
    EXPECT_TRUE(endsInTime([] {
        SGlobalSystem made;
        silenceWorkTimer(*made.system);
        std::thread other([&] {
            // The pause gives run time to block first. Without it the request could come before
            // the wait, and waking a blocked loop would go untested.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            made.system->requestExit();
        });
        made.system->run();
        // The thread uses made, and destroying a joinable std::thread terminates the program, so
        // it is joined before the lambda ends.
        other.join();
        EXPECT_TRUE(made.system->isExitRequested());
    }));
}

TEST_F(SystemLoop, quitMessageEndsRun)
{
    EXPECT_TRUE(endsInTime([] {
        SGlobalSystem made;
        silenceWorkTimer(*made.system);
        // PostQuitMessage posts to the calling thread's own queue, so it must be called on the
        // thread that then calls run.
        PostQuitMessage(0);
        made.system->run();
        EXPECT_TRUE(made.system->isExitRequested());
        made.system->run(); // returns at once now
    }));
}

TEST_F(SystemLoop, actionsFromAWorkerThreadRunOnTheLoopThreadInOrder)
{
    EXPECT_TRUE(endsInTime([] {
        SGlobalSystem made;
        const std::thread::id loopThread = std::this_thread::get_id();
        std::vector<std::string> log;
        // Logs a different text when called on another thread, so the one comparison at the end
        // checks both order and thread.
        auto note = [&](const char* name) {
            log.push_back(std::this_thread::get_id() == loopThread ? name : "off the loop thread");
        };
        std::thread worker([&] {
            made.system->postAction(action([&] {
                note("first");
                // Posted while the queue already holds "second" and the exit request, so it lands
                // behind both. The expected log shows that it still runs although exit was
                // requested before its turn.
                made.system->postAction(action([&] { note("posted by first"); }));
            }));
            made.system->postAction(action([&] { note("second"); }));
            made.system->postAction(action([&] { made.system->requestExit(); }));
        });
        // Joining before run puts all three actions in the queue first, which makes the expected
        // order certain.
        worker.join();
        made.system->run();
        EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "posted by first"}));
    }));
}

TEST_F(SystemLoop, idleHandlersRunNewestFirstAfterAPassThatHandledSomething)
{
    EXPECT_TRUE(endsInTime([] {
        SGlobalSystem made;
        CSystem& system = *made.system;
        silenceWorkTimer(system);
        std::vector<std::string> log;
        P<CIdleHandler> older = adopt(new CIdleHandler("older", log));
        P<CIdleHandler> newer = adopt(new CIdleHandler("newer", log));
        korvo::addCallback(system.getIdleHandlers(), korvo::makeMethodCallback(older.get(), &CIdleHandler::onIdle));
        korvo::addCallback(system.getIdleHandlers(), korvo::makeMethodCallback(newer.get(), &CIdleHandler::onIdle));

        // A pass with an empty queue must not call the idle handlers.
        system.work();
        EXPECT_TRUE(log.empty()) << "nothing was handled";

        // An action that does nothing still counts as something handled, so this pass does reach
        // the idle handlers.
        system.postAction(action([] {}));
        system.work();
        EXPECT_EQ(log, (std::vector<std::string>{"newer", "older"}));
        // The handlers are declared after made and so are destroyed before it. The list is emptied
        // while they still exist.
        korvo::clearCallbacks(system.getIdleHandlers());
    }));
}

TEST_F(SystemLoop, runCallsIdleHandlersOnceTheQueueIsEmpty)
{
    EXPECT_TRUE(endsInTime([] {
        SGlobalSystem made;
        std::vector<std::string> log;
        // The handler itself asks for the exit, so run returns only if it is called. The single
        // log entry shows that it is not called again afterwards.
        P<CIdleHandler> handler = adopt(new CIdleHandler("idle", log, [&] { made.system->requestExit(); }));
        korvo::addCallback(made.system->getIdleHandlers(),
                           korvo::makeMethodCallback(handler.get(), &CIdleHandler::onIdle));
        made.system->run();
        EXPECT_EQ(log, std::vector<std::string>{"idle"});
        korvo::clearCallbacks(made.system->getIdleHandlers());
    }));
}

// A wish of 40 is taken as it is, 10 is raised to 20, and 0 gives the same 100 as having no
// workers. Each worker is removed at the end of its case so that it can't affect the next.
TEST_F(SystemLoop, workTimerFollowsTheWorkersWish)
{
    P<CSystem> system = adopt(new CSystem);
    EXPECT_EQ(system->getWorkTimer()->interval, 100) << "no workers";
    const struct {
        int32_t wish;
        int32_t timer;
    } cases[] = {{40, 40}, {10, 20}, {0, 100}};
    for (const auto& c : cases) {
        P<CWishingWorker> worker = adopt(new CWishingWorker(c.wish));
        system->addWorker(worker.get());
        system->updateWorkInterval(worker.get());
        EXPECT_EQ(system->getWorkTimer()->interval, c.timer) << c.wish;
        system->removeWorker(worker.get());
    }
}

TEST_F(SystemLoop, destructionLetsTheWorkersGo)
{
    // Owned outside the inner block, so the count can still be read once the system is destroyed.
    P<CWishingWorker> worker = adopt(new CWishingWorker(0));
    {
        P<CSystem> system = adopt(new CSystem);
        system->addWorker(worker.get());
    }
    EXPECT_EQ(worker->m_removals, 1);
}

// A negative time must not turn into a wait of some 49 days.
TEST_F(SystemLoop, negativeSleepReturns)
{
    P<CSystem> system = adopt(new CSystem);
    EXPECT_TRUE(endsInTime([&] { system->sleep(-1); }));
}

TEST_F(SystemLoop, exitCodeIsKept)
{
    P<CSystem> system = adopt(new CSystem);
    EXPECT_EQ(system->getExitCode(), 0);
    system->setExitCode(-3);
    EXPECT_EQ(system->getExitCode(), -3);
}

TEST_F(SystemLoop, subSystemsByTypeKey)
{
    P<CSystem> system = adopt(new CSystem);
    const String key = String::fromLatin1Literal("test::IThing");
    // Caught by hand rather than with EXPECT_THROW because the message must name the missing key.
    try {
        system->getSubSystem(key);
        ADD_FAILURE() << "no sub system was added";
    } catch (const korvo::CNoSuchObjectError& error) {
        EXPECT_NE(std::string(error.what()).find("test::IThing"), std::string::npos) << error.what();
    }
    // For an unknown key findSubSystem gives an empty result where getSubSystem throws.
    EXPECT_FALSE(system->findSubSystem(key));

    P<IBase> first = adopt<IBase>(new CWishingWorker(0));
    P<IBase> second = adopt<IBase>(new CWishingWorker(0));
    system->addSubSystem(key, first);
    // A key may hold several objects. The first one added is found until it is removed, then the
    // second takes its place.
    system->addSubSystem(key, second);
    EXPECT_EQ(system->getSubSystem(key).get(), first.get());
    EXPECT_TRUE(system->removeSubSystem(key, first.get()));
    // Removal needs the matching key as well: second is registered, but not under "other".
    EXPECT_FALSE(system->removeSubSystem(String::fromLatin1Literal("other"), second.get()));
    EXPECT_EQ(system->findSubSystem(key).get(), second.get());
}
