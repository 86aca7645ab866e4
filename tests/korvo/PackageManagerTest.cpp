/*
 * Checks how CPackageBase starts, stops and provides globals, how CPackageManager orders and
 * counts these over many packages, and what korvo::initialize sets up. Test packages and listeners
 * append to a shared journal, so one comparison shows both which hooks ran and in what order.
 * Behaviour is injected through the whileStarting and whileStopping functions, which run inside
 * the hooks and may call back into the package or its manager, or throw. Packages and listeners
 * refer to the journal without owning it, so it must outlive them, and tests with several phases
 * clear it in between.
 */
#include "korvo/PackageManager.h"
#include "korvo/CorePackage.h"
#include "korvo/Errors.h"
#include "korvo/GlobalLock.h"
#include "korvo/PackageBase.h"

#include "support/StringText.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace korvo;
using testsupport::utf8;

namespace {

using Journal = std::vector<std::string>;

// A package that writes its hooks' calls into a journal ("start a",
// "a require x") and counts the listeners registered with it.
class CJournalPackage : public CPackageBase {
public:
    // Names not listed in provides are refused by onRequireGlobal, so a package made without the
    // last argument refuses every global.
    CJournalPackage(const std::string& name, Journal& journal, std::set<std::string> provides = {})
        : CPackageBase(String(name.c_str()))
        , m_name(name)
        , m_journal(journal)
        , m_provides(std::move(provides))
    {
    }

    // Counts calls, while the base class does the real registration; adding the same listener
    // twice would count as two.
    void addPackageListener(IPackageListener* listener) override
    {
        ++listenerCount;
        CPackageBase::addPackageListener(listener);
    }
    // The count falls only when the base class reports a removal, so asking for an unknown
    // listener leaves it as it is.
    bool removePackageListener(IPackageListener* listener) override
    {
        const bool removed = CPackageBase::removePackageListener(listener);
        if (removed)
            --listenerCount;
        return removed;
    }

    // Run inside onStart and onStop, after the journal entry.
    std::function<void()> whileStarting;
    std::function<void()> whileStopping;
    // What onReleaseGlobal answers; set to false, the package refuses to take a global back.
    bool releaseAnswer = true;
    int listenerCount = 0;

protected:
    // The entry is written before the injected function runs, so a start that throws or re-enters
    // still shows up in the journal. An entry therefore means that the hook was called, not that
    // the start succeeded.
    void onStart() override
    {
        m_journal.push_back("start " + m_name);
        if (whileStarting)
            whileStarting();
    }
    void onStop() override
    {
        m_journal.push_back("stop " + m_name);
        if (whileStopping)
            whileStopping();
    }
    // Journals the question before answering it, so refused names are visible too. The set
    // compares std::string, so "x" and "X" are different globals.
    bool onRequireGlobal(const String& name) override
    {
        m_journal.push_back(m_name + " require " + utf8(name));
        return m_provides.count(utf8(name)) > 0;
    }
    // Takes any name without looking at m_provides. An entry here thus shows that the caller let
    // the name through, which is what the release tests check.
    bool onReleaseGlobal(const String& name) override
    {
        m_journal.push_back(m_name + " release " + utf8(name));
        return releaseAnswer;
    }

private:
    std::string m_name;
    Journal& m_journal;
    std::set<std::string> m_provides;
};

// Puts its own name before each event, so with several listeners the journal shows who was told
// first: "last started p", then "first started p".
class CJournalListener : public CObject, public IPackageListener {
public:
    CJournalListener(std::string name, Journal& journal) : m_name(std::move(name)), m_journal(journal) {}

    void packageStarted(IPackage* package) override
    {
        m_journal.push_back(m_name + " started " + utf8(package->getName()));
    }
    void packageStopped(IPackage* package) override
    {
        m_journal.push_back(m_name + " stopped " + utf8(package->getName()));
    }

private:
    std::string m_name;
    Journal& m_journal;
};

// The two kinds of error a hook can throw in these tests: the framework's CError, and a standard
// error from outside the framework.
enum class EFailure { korvoError, standardError };

[[noreturn]] void fail(EFailure failure)
{
    if (failure == EFailure::korvoError)
        throw CError("hook failed");
    throw std::runtime_error("hook failed");
}

// Calls the action and answers whether it threw the kind of error expected.
bool throwsKind(const std::function<void()>& action, EFailure failure)
{
    // No exception at all answers false, as does an error of the other kind. An exception that
    // matches neither handler goes on to the caller.
    try {
        action();
    } catch (const CError&) {
        return failure == EFailure::korvoError;
    } catch (const std::runtime_error&) {
        return failure == EFailure::standardError;
    }
    return false;
}

// Rows for the tests that play one scenario with both kinds of error. The name goes into the
// trace, so a failure tells which kind broke.
const struct {
    const char* name;
    EFailure failure;
} failureKinds[] = {
    {"framework error", EFailure::korvoError},
    {"other error", EFailure::standardError},
};

// ---------------------------------------------------------------------------
// CPackageBase

class PackageBase : public testing::Test {
protected:
    // Must stay before package: members are destroyed in reverse order, and the package holds a
    // reference to the journal.
    Journal journal;
    // Provides "x" and "X" as two globals, so that a test can tell whether names are matched by
    // exact case.
    P<CJournalPackage> package = adopt(new CJournalPackage("p", journal, {"x", "X"}));
};

// The owned listener sits between two plain ones, so its removal must leave a gap without
// disturbing the order of the others.
TEST_F(PackageBase, listenersAreToldNewestFirstAndOwnedOnesAreKept)
{
    const P<CJournalListener> first = adopt(new CJournalListener("first", journal));
    const P<CJournalListener> owned = adopt(new CJournalListener("owned", journal));
    const P<CJournalListener> last = adopt(new CJournalListener("last", journal));
    package->addPackageListener(first.get());
    package->addOwnedPackageListener(owned.get());
    package->addPackageListener(last.get());
    // Plain registration takes no reference, so whoever adds such a listener must keep it alive.
    // Owned registration adds one, taking the count from 1 to 2, and removal gives it back.
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(owned->getReferenceCount(), 2);

    package->start();
    // Removed between start and stop, so the listener hears of the start but not of the stop. The
    // second removal finds nothing and answers false.
    EXPECT_TRUE(package->removePackageListener(owned.get()));
    EXPECT_FALSE(package->removePackageListener(owned.get()));
    EXPECT_EQ(owned->getReferenceCount(), 1);
    package->stop();

    EXPECT_EQ(journal,
              (Journal{"start p", "last started p", "owned started p", "first started p", "stop p", "last stopped p",
                       "first stopped p"}));
}

// The rows pin down an asymmetry: starting a started package does nothing, while stopping one that
// was never started still runs the hook and tells the listeners. Calls made from inside a hook are
// dropped, not queued for later.
TEST_F(PackageBase, startAndStopFollowTheStates)
{
    const struct {
        const char* name;
        std::function<void(CJournalPackage&)> act;
        Journal expected;
        bool started;
    } cases[] = {
        {"start twice",
         [](CJournalPackage& p) {
             p.start();
             p.start();
         },
         {"start p", "l started p"},
         true},
        {"stop when not started", [](CJournalPackage& p) { p.stop(); }, {"stop p", "l stopped p"}, false},
        {"start while starting",
         [](CJournalPackage& p) {
             // The hook runs before the package counts as started, so isStarted alone could not
             // stop this inner call from recursing. The single "start p" shows that it is turned
             // away.
             p.whileStarting = [&p] { p.start(); };
             p.start();
         },
         {"start p", "l started p"},
         true},
        {"stop while starting",
         [](CJournalPackage& p) {
             // The inner stop has no effect: the outer start runs to its end, tells the listener
             // and leaves the package started.
             p.whileStarting = [&p] { p.stop(); };
             p.start();
         },
         {"start p", "l started p"},
         true},
        {"start while stopping",
         [](CJournalPackage& p) {
             p.start();
             // Likewise for a start inside onStop: the stop wins and the package ends up stopped.
             p.whileStopping = [&p] { p.start(); };
             p.stop();
         },
         {"start p", "l started p", "stop p", "l stopped p"},
         false},
        {"stop while stopping",
         [](CJournalPackage& p) {
             p.start();
             p.whileStopping = [&p] { p.stop(); };
             p.stop();
         },
         {"start p", "l started p", "stop p", "l stopped p"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has a log, a package and a listener of its own, so no state carries over. The
        // log comes first because the other two refer to it until they are destroyed.
        Journal log;
        const P<CJournalPackage> p = adopt(new CJournalPackage("p", log));
        const P<CJournalListener> listener = adopt(new CJournalListener("l", log));
        p->addPackageListener(listener.get());
        c.act(*p);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(p->isStarted(), c.started);
    }
}

// Regression: the starting and stopping flags stayed set after an error
// outside the CException family, so the package never started or stopped again.
TEST_F(PackageBase, aFailedHookLeavesTheStateAsItWas)
{
    for (const auto& kind : failureKinds) {
        SCOPED_TRACE(kind.name);
        Journal log;
        const P<CJournalPackage> p = adopt(new CJournalPackage("p", log));
        const P<CJournalListener> listener = adopt(new CJournalListener("l", log));
        p->addPackageListener(listener.get());
        const EFailure failure = kind.failure;

        // The error leaves onStart after the journal entry but before the listener is told, so
        // this attempt adds "start p" and nothing more.
        p->whileStarting = [failure] { fail(failure); };
        EXPECT_TRUE(throwsKind([&] { p->start(); }, failure));
        EXPECT_FALSE(p->isStarted());
        // With the function gone, the same package has to start normally. A leftover mark of a
        // start in progress would turn this call into a silent no-op, as in the "start while
        // starting" case.
        p->whileStarting = nullptr;
        p->start();
        EXPECT_TRUE(p->isStarted());

        p->whileStopping = [failure] { fail(failure); };
        // A failed stop leaves the package started, so the stop further down is a real one and not
        // a stop of an idle package.
        EXPECT_TRUE(throwsKind([&] { p->stop(); }, failure));
        EXPECT_TRUE(p->isStarted());
        p->whileStopping = nullptr;
        p->stop();
        EXPECT_FALSE(p->isStarted());

        // Each hook appears twice, for the failed try and for the retry, while the listener hears
        // only of the two that succeeded.
        EXPECT_EQ(log, (Journal{"start p", "start p", "l started p", "stop p", "stop p", "l stopped p"}));
    }
}

// The steps act on one package and build on each other. "x" is granted twice, so two accepted
// releases reach the hook. The refused release between them uses up no grant, and once both are
// gone a release answers false without asking. "xy", the empty name and the other case of a
// granted name never reach the hook.
TEST_F(PackageBase, releaseGlobalAsksTheHookOnlyForProvidedNames)
{
    // Unlike the manager, a package asks its hook at each require, also for a name it has already
    // granted.
    enum EOperation { require, release };
    const struct {
        EOperation operation;
        const char* name;
        bool releaseAnswer;
        bool answer;
        Journal hookCalls;
    } steps[] = {
        {release, "x", true, false, {}},
        {require, "x", true, true, {"p require x"}},
        {require, "y", true, false, {"p require y"}},
        {require, "x", true, true, {"p require x"}},
        {release, "xy", true, false, {}},
        {release, "", true, false, {}},
        {release, "x", true, true, {"p release x"}},
        {release, "x", false, false, {"p release x"}},
        {release, "x", true, true, {"p release x"}},
        {release, "x", true, false, {}},
        {require, "X", true, true, {"p require X"}},
        {release, "x", true, false, {}},
        {release, "X", true, true, {"p release X"}},
    };
    int number = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << ++number);
        // Cleared at each step, so hookCalls holds the calls of that step alone; an empty list
        // claims that the hook was not asked.
        journal.clear();
        package->releaseAnswer = step.releaseAnswer;
        const String name(step.name);
        const bool answer = step.operation == require ? package->requireGlobal(name) : package->releaseGlobal(name);
        EXPECT_EQ(answer, step.answer);
        EXPECT_EQ(journal, step.hookCalls);
    }
}

// ---------------------------------------------------------------------------
// CPackageManager

class PackageManager : public testing::Test {
protected:
    // The caller's pointer is a second reference beside the manager's. It lets a test set the
    // hooks after adding, and examine the package after the manager has let go of it.
    P<CJournalPackage> add(const std::string& name, std::set<std::string> provides = {})
    {
        const P<CJournalPackage> package = adopt(new CJournalPackage(name, journal, std::move(provides)));
        manager->addPackage(package);
        return package;
    }

    // Declared before the manager, so that packages held by the manager alone are destroyed while
    // the journal they refer to still exists.
    Journal journal;
    P<CPackageManager> manager = adopt(new CPackageManager);
};

// The package named "korvo" goes to the front wherever it was added, and the others keep their
// adding order: a, b, korvo starts as korvo, a, b. Without such a package the adding order stands
// as it is. Stopping is the exact reverse.
TEST_F(PackageManager, startAllStartsTheCorePackageFirstAndStopAllReverses)
{
    const struct {
        std::vector<std::string> added;
        Journal starts;
        Journal stops;
    } cases[] = {
        {{"korvo", "platform", "a", "b"},
         {"start korvo", "start platform", "start a", "start b"},
         {"stop b", "stop a", "stop platform", "stop korvo"}},
        {{"a", "b", "korvo"}, {"start korvo", "start a", "start b"}, {"stop b", "stop a", "stop korvo"}},
        {{"a", "korvo", "b"}, {"start korvo", "start a", "start b"}, {"stop b", "stop a", "stop korvo"}},
        {{"a", "b"}, {"start a", "start b"}, {"stop b", "stop a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.added));
        journal.clear();
        // Each row needs a new manager, or the stopped packages of earlier rows would be started
        // again along with its own.
        manager = adopt(new CPackageManager);
        std::vector<P<CJournalPackage>> packages;
        for (const std::string& name : c.added)
            packages.push_back(add(name));

        manager->startAllPackages();
        EXPECT_EQ(journal, c.starts);
        // The journal is deliberately kept from the first call, so comparing it with the same
        // starts proves that nothing was added.
        manager->startAllPackages();
        EXPECT_EQ(journal, c.starts) << "a second start-all starts nothing";

        journal.clear();
        manager->stopAllPackages();
        EXPECT_EQ(journal, c.stops);
        for (const auto& package : packages)
            EXPECT_FALSE(package->isStarted());
        journal.clear();
        manager->stopAllPackages();
        EXPECT_EQ(journal, Journal{}) << "a second stop-all stops nothing";
    }
}

// Starting a starts b from inside a's hook, so b finishes first although a began first. The start
// order is thus b, a, and stopping reverses it to a, b. A package that starts another one it needs
// is in this way stopped before it.
TEST_F(PackageManager, theStartOrderIsTheOrderInWhichStartsFinish)
{
    const P<CJournalPackage> a = add("a");
    const P<CJournalPackage> b = add("b");
    // The hooks capture a plain pointer. A counted one would close a cycle, since the manager
    // holds the package, the package its function and the function the manager.
    CPackageManager* const m = manager.get();
    a->whileStarting = [m] { EXPECT_TRUE(m->startPackage("b")); };

    manager->startAllPackages();
    manager->stopAllPackages();

    EXPECT_EQ(journal, (Journal{"start a", "start b", "stop a", "stop b"}));
}

// The inner call answers true although a is not started yet: the package is known and its start is
// under way. The journal must show one "start a".
TEST_F(PackageManager, startingAPackageFromItsOwnStartDoesNotRecurse)
{
    const P<CJournalPackage> a = add("a");
    CPackageManager* const m = manager.get();
    a->whileStarting = [m] { EXPECT_TRUE(m->startPackage("a")); };

    EXPECT_TRUE(manager->startPackage("a"));

    EXPECT_EQ(journal, Journal{"start a"});
    EXPECT_TRUE(a->isStarted());
}

// The new package arrives while the manager is going through its packages, so that pass must cope
// with a list that grows. c was added last, so it starts last and stops first.
TEST_F(PackageManager, startAllReachesPackagesAddedWhileItRuns)
{
    const P<CJournalPackage> a = add("a");
    const P<CJournalPackage> b = add("b");
    Journal& log = journal;
    CPackageManager* const m = manager.get();
    // The adopted pointer is a temporary, so once the call is over the manager's reference is the
    // one that keeps c alive.
    a->whileStarting = [m, &log] { m->addPackage(adopt<IPackage>(new CJournalPackage("c", log))); };

    manager->startAllPackages();
    manager->stopAllPackages();

    EXPECT_EQ(journal, (Journal{"start a", "start b", "start c", "stop c", "stop b", "stop a"}));
}

// Covers two ways around the manager: early is already running when it is added, and own is
// started directly afterwards. Both must be stopped by stopAllPackages, newest first, while idle
// was never started and so gets no stop.
TEST_F(PackageManager, packagesStartedOutsideTheManagerEnterTheStartOrder)
{
    const P<CJournalPackage> early = adopt(new CJournalPackage("early", journal));
    early->start();
    manager->addPackage(early);
    const P<CJournalPackage> own = add("own");
    own->start();
    const P<CJournalPackage> idle = add("idle");

    journal.clear();
    manager->stopAllPackages();
    EXPECT_EQ(journal, (Journal{"stop own", "stop early"}));

    // The direct stop must take own out of the start order. As a package runs onStop even when it
    // is not started, a leftover entry could stop it a second time.
    own->start();
    own->stop();
    journal.clear();
    manager->stopAllPackages();
    EXPECT_EQ(journal, Journal{}) << "a package stopped on its own leaves the start order";
}

TEST_F(PackageManager, aRemovedPackageIsNoLongerHeldHeardOrStopped)
{
    const P<CJournalPackage> a = add("a");
    const P<CJournalPackage> b = add("b");
    // One reference is the test's and one the manager's, and the single listener is the manager
    // itself, which is how it hears of starts and stops made without it.
    EXPECT_EQ(a->getReferenceCount(), 2);
    EXPECT_EQ(a->listenerCount, 1);
    manager->startAllPackages();

    // Removal gives up the reference, the listener registration and the place in the start order
    // together. A second removal finds nothing and answers false.
    EXPECT_TRUE(manager->removePackage(a.get()));
    EXPECT_FALSE(manager->removePackage(a.get()));
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_EQ(a->listenerCount, 0);
    EXPECT_FALSE(manager->findPackage("a"));

    journal.clear();
    manager->stopAllPackages();
    EXPECT_EQ(journal, Journal{"stop b"});
    // Removing does not stop: a goes on running, and whoever still holds it has to stop it.
    EXPECT_TRUE(a->isStarted());
}

// Regression: packages that outlived their manager kept it as a listener and
// called it after it was deleted.
TEST_F(PackageManager, aDestroyedManagerStopsListeningToItsPackages)
{
    const P<CJournalPackage> a = add("a");
    // Names need not be unique. This second package is held by the manager alone, so the manager
    // goes away with two packages of one name to leave.
    add("a");
    EXPECT_EQ(a->listenerCount, 1);

    // Drops the last reference to the manager while a is still held here. The count of listeners
    // must fall to 0, because listeners are kept without a reference and a would otherwise notify
    // a deleted object.
    manager = nullptr;
    EXPECT_EQ(a->listenerCount, 0);
    EXPECT_EQ(a->getReferenceCount(), 1);
    a->start();
    a->stop();
    EXPECT_EQ(journal, (Journal{"start a", "stop a"}));
}

// Of two packages with one name, the lookup yields the one added first. A different case, a mere
// prefix, a longer name and the empty name all miss.
TEST_F(PackageManager, packagesAreFoundByTheirExactName)
{
    const P<CJournalPackage> first = add("net");
    const P<CJournalPackage> second = add("net");
    add("Net.x");

    EXPECT_EQ(manager->findPackage("net"), first);
    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"net", true}, {"Net", false}, {"ne", false}, {"nets", false}, {"", false}, {"Net.x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        EXPECT_EQ(static_cast<bool>(manager->findPackage(c.name)), c.found);
        EXPECT_EQ(manager->startPackage(c.name), c.found);
        EXPECT_EQ(manager->stopPackage(c.name), c.found);
        // A known name leaves two entries, one start and one stop, since each row stops what it
        // started. An unknown name must leave none.
        EXPECT_EQ(journal.size(), c.found ? 2u : 0u);
    }
    EXPECT_THROW(manager->addPackage(nullptr), CInvalidArgError);
}

// Packages are asked only while a name is not held. After "x" is granted, a further require just
// raises the count, and two requires need two releases, of which the second alone reaches the
// provider. From then on the name is asked for anew.
TEST_F(PackageManager, globalsAreCountedAndAskedForNewestFirst)
{
    // Asked newest first: b, then a.
    add("a", {"x", "shared"});
    // Being newer, b answers for "shared" before a is reached, and the release goes back to b
    // alone, the package that granted it.
    add("b", {"shared"});
    enum EOperation { require, release };
    // A refusal is not remembered: "nobody" is put to both packages each time. Releasing a name
    // that is not held, "X" included, answers false and asks no package.
    const struct {
        EOperation operation;
        const char* name;
        bool answer;
        Journal calls;
    } steps[] = {
        {require, "x", true, {"b require x", "a require x"}},
        {require, "x", true, {}},
        {release, "x", true, {}},
        {release, "x", true, {"a release x"}},
        {require, "x", true, {"b require x", "a require x"}},
        {release, "X", false, {}},
        {release, "x", true, {"a release x"}},
        {release, "x", false, {}},
        {require, "nobody", false, {"b require nobody", "a require nobody"}},
        {require, "nobody", false, {"b require nobody", "a require nobody"}},
        {release, "nobody", false, {}},
        {require, "shared", true, {"b require shared"}},
        {release, "shared", true, {"b release shared"}},
    };
    int number = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << ++number << " " << step.name);
        journal.clear();
        const String name(step.name);
        const bool answer = step.operation == require ? manager->requireGlobal(name) : manager->releaseGlobal(name);
        EXPECT_EQ(answer, step.answer);
        EXPECT_EQ(journal, step.calls);
    }
}

// The manager asks newest first, so user gets its own question while it is still starting, before
// platform grants it. The reverse stop order then lets user hand the service back while platform
// is still running.
TEST_F(PackageManager, aPackageMayRequireGlobalsWhileItStarts)
{
    add("platform", {"service"});
    const P<CJournalPackage> user = add("user");
    CPackageManager* const m = manager.get();
    user->whileStarting = [m] { EXPECT_TRUE(m->requireGlobal("service")); };
    user->whileStopping = [m] { EXPECT_TRUE(m->releaseGlobal("service")); };

    manager->startAllPackages();
    manager->stopAllPackages();

    EXPECT_EQ(journal,
              (Journal{"start platform", "start user", "user require service", "platform require service",
                       "stop user", "platform release service", "stop platform"}));
}

// Regression: a start that failed with an error outside the CException family
// left the package among those being started, so it was never started again.
TEST_F(PackageManager, aFailedStartEndsStartAllAndCanBeRetried)
{
    for (const auto& kind : failureKinds) {
        SCOPED_TRACE(kind.name);
        journal.clear();
        manager = adopt(new CPackageManager);
        const P<CJournalPackage> a = add("a");
        const P<CJournalPackage> b = add("b");
        const EFailure failure = kind.failure;
        a->whileStarting = [failure] { fail(failure); };

        // The error from a ends the pass and reaches the caller unchanged, so b is never reached
        // although nothing is wrong with it.
        EXPECT_TRUE(throwsKind([&] { manager->startAllPackages(); }, failure));
        EXPECT_FALSE(a->isStarted());
        EXPECT_FALSE(b->isStarted());

        a->whileStarting = nullptr;
        // a must not still count as being started, or this pass would skip it and start b alone.
        // The journal shows a's two tries, then b.
        manager->startAllPackages();
        EXPECT_EQ(journal, (Journal{"start a", "start a", "start b"}));
        manager->stopAllPackages();
    }
}

// Being newest, b is stopped first and fails, which ends the pass before a. Both remain started,
// and b keeps its place in the start order, so the retry stops b again and then a.
TEST_F(PackageManager, aFailedStopEndsStopAllAndCanBeRetried)
{
    for (const auto& kind : failureKinds) {
        SCOPED_TRACE(kind.name);
        journal.clear();
        manager = adopt(new CPackageManager);
        const P<CJournalPackage> a = add("a");
        const P<CJournalPackage> b = add("b");
        manager->startAllPackages();
        const EFailure failure = kind.failure;
        b->whileStopping = [failure] { fail(failure); };

        EXPECT_TRUE(throwsKind([&] { manager->stopAllPackages(); }, failure));
        EXPECT_TRUE(a->isStarted());
        EXPECT_TRUE(b->isStarted());

        b->whileStopping = nullptr;
        manager->stopAllPackages();
        EXPECT_FALSE(a->isStarted());
        EXPECT_FALSE(b->isStarted());
        EXPECT_EQ(journal, (Journal{"start a", "start b", "stop b", "stop b", "stop a"}));
    }
}

// ---------------------------------------------------------------------------
// korvo::initialize

TEST(FrameworkInitialize, setsAManagerWithTheUnstartedCorePackage)
{
    // The global manager is shared by the whole process. This test relies on finding it null and
    // sets it back to null at the end, so that later tests find it the same way.
    ASSERT_FALSE(IPackageManager::global);

    initialize();
    // A reference of its own keeps the first manager alive over the second initialize, so it can
    // be compared and its count read.
    const P<IPackageManager> first = IPackageManager::global;
    ASSERT_TRUE(first);
    const P<IPackage> core = first->findPackage("korvo");
    ASSERT_TRUE(core);
    // Checks the concrete type as well as the name. The package is registered but left unstarted,
    // so starting it is up to the caller.
    EXPECT_NE(dynamic_cast<CPackage*>(core.get()), nullptr);
    EXPECT_FALSE(core->isStarted());
    EXPECT_TRUE(getGlobalLock());

    // A second call puts a new manager in place instead of keeping the one that is there.
    initialize();
    EXPECT_NE(IPackageManager::global, first);
    EXPECT_EQ(dynamic_cast<CPackageManager*>(first.get())->getReferenceCount(), 1)
        << "the previous manager is released";

    IPackageManager::global = nullptr;
}

}
