/*
 * Checks that core window factories can be registered, looked up, listed and removed by id, and
 * that a worker may do so while the window system is in the middle of a work pass. The registry
 * tests go through one fixture's window system and compare factories by pointer, so the objects
 * registered need no behaviour of their own. The mutex tests run a worker that calls back into the
 * registry from inside work(). One of them counts the lock depth with a recursive mutex slipped in
 * at construction, the other only asks that the pass comes to an end.
 */
#include "korvo/gui/window/WindowSystemBase.h"

#include "korvo/CValueList.h"
#include "support/EndsInTime.h"
#include "support/ErrorText.h"
#include "support/ScopedMutexFactory.h"
#include "support/TestSystem.h"
#include "support/gui/FakeWindowSystem.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

String key(const char* text)
{
    return String::fromLatin1Literal(text);
}

// The registry takes any IBase, so an empty value list will do. Each call makes a new object,
// which lets the tests tell two factories under one id apart by address.
P<IBase> newFactory()
{
    return adopt<IBase>(new CValueList(nullptr));
}

// Members are built in the order declared and destroyed in reverse, so the mutex factory is there
// before the window system is constructed and goes after it. Keep this order.
class WindowSystemBase : public testing::Test {
protected:
    ScopedMutexFactory m_mutexFactory;
    P<CFakeWindowSystem> system = adopt(new CFakeWindowSystem("native"));
};

// A recursive mutex that tells how deep it is locked.
class CObservedMutex : public CObject, public IMutex {
public:
    int depth = 0;
    int deepest = 0;

    void lock() override
    {
        m_mutex.lock();
        // Counted only once the lock is held, so the mutex guards its own counters. Locks nested
        // three deep leave deepest at 3 even after depth has gone back to 0.
        deepest = std::max(deepest, ++depth);
    }
    void unlock() override
    {
        // Must come before the unlock, while this thread still owns the mutex and no other can
        // touch the counter.
        --depth;
        m_mutex.unlock();
    }

private:
    std::recursive_mutex m_mutex;
};

class CObservedMutexFactory : public CObject, public IMutexFactory {
public:
    // Only the latest mutex is kept, so a test must read it before anything else asks this factory
    // for one.
    P<CObservedMutex> last;

    P<IMutex> createMutex() override
    {
        last = adopt(new CObservedMutex);
        return last;
    }
};

// On each pass: how deep the window system's mutex was locked (when the
// test observes it), and whether the registry answered from inside the pass.
class CReenteringWorker : public CObject, public IWorker {
public:
    // Both pointers are raw and hold no reference, so the test must keep the objects alive for as
    // long as the worker can run. The mutex may be null, and depthDuringWork then stays 0.
    CReenteringWorker(IWindowSystem* windowSystem, CObservedMutex* mutex) : m_system(windowSystem), m_mutex(mutex) {}

    int passes = 0;
    int depthDuringWork = 0;
    bool foundFactory = false;

    void work() override
    {
        ++passes;
        // Read before the registry calls below, so it shows the depth that the pass alone has
        // caused.
        if (m_mutex)
            depthDuringWork = m_mutex->depth;
        foundFactory = bool(m_system->findCoreWindowFactory(key(coreTestWindowFactoryKey)));
        // The result does not matter here. The call is made for its locking: with the pass at
        // depth 1, get locks to 2 and the find within it to 3.
        m_system->getCoreWindowFactory(key(coreTestWindowFactoryKey));
    }
    int64_t getLastWorkTime() override { return 0; }
    int32_t getWorkInterval() override { return 10; }
    void addWorkerManager(IWorkerManager*) override {}
    bool removeWorkerManager(IWorkerManager*) override { return true; }

private:
    IWindowSystem* m_system;
    CObservedMutex* m_mutex;
};

}

TEST_F(WindowSystemBase, handsOutTheFirstOfTwoFactoriesUnderOneIDAndTheOtherOnceItIsGone)
{
    const P<IBase> first = newFactory();
    const P<IBase> second = newFactory();
    system->addCoreWindowFactory(key("korvo.gui.CoreGadgetFactory"), first);
    system->addCoreWindowFactory(key("korvo.gui.CoreGadgetFactory"), second);
    EXPECT_EQ(system->getCoreWindowFactory(key("korvo.gui.CoreGadgetFactory")).get(), first.get());
    EXPECT_EQ(system->findCoreWindowFactory(key("korvo.gui.CoreGadgetFactory")).get(), first.get());

    // Id and pointer must both match: the factory is registered, but not under this id, so nothing
    // is removed.
    EXPECT_FALSE(system->removeCoreWindowFactory(key("korvo.gui.CoreCheckBoxFactory"), first.get()));
    EXPECT_TRUE(system->removeCoreWindowFactory(key("korvo.gui.CoreGadgetFactory"), first.get()));
    EXPECT_EQ(system->getCoreWindowFactory(key("korvo.gui.CoreGadgetFactory")).get(), second.get());
    // The id still has a factory, the second one, but the first is no longer among them.
    EXPECT_FALSE(system->removeCoreWindowFactory(key("korvo.gui.CoreGadgetFactory"), first.get()));
}

// A factory once found must not outlive its removal, whatever case the id is asked in.
TEST_F(WindowSystemBase, aFactoryFoundBeforeIsGoneOnceRemovedInAnyCaseOfItsID)
{
    const P<IBase> factory = newFactory();
    system->addCoreWindowFactory(key("korvo.gui.CoreSliderFactory"), factory);
    // Both spellings are looked up before the removal, so that anything remembered from a
    // successful find would show up as a stale answer afterwards.
    EXPECT_EQ(system->findCoreWindowFactory(key("korvo.gui.CoreSliderFactory")).get(), factory.get());
    EXPECT_EQ(system->findCoreWindowFactory(key("KORVO.GUI.CORESLIDERFACTORY")).get(), factory.get());

    // Removes by a third spelling, all in lower case, what was added in mixed case.
    system->removeCoreWindowFactory(key("korvo.gui.coresliderfactory"), factory.get());
    EXPECT_FALSE(system->findCoreWindowFactory(key("korvo.gui.CoreSliderFactory")));
    EXPECT_FALSE(system->findCoreWindowFactory(key("KORVO.GUI.CORESLIDERFACTORY")));

    const P<IBase> another = newFactory();
    system->addCoreWindowFactory(key("KORVO.GUI.CoreSliderFactory"), another);
    EXPECT_EQ(system->findCoreWindowFactory(key("korvo.gui.CoreSliderFactory")).get(), another.get());
}

TEST_F(WindowSystemBase, aMissingFactoryIsNoSuchObjectForGetAndNullForFind)
{
    EXPECT_EQ(errorText<CNoSuchObjectError>([&] { system->getCoreWindowFactory(key("korvo.gui.CoreDialFactory")); }),
              "No core window factory of type korvo.gui.CoreDialFactory was found.");
    EXPECT_FALSE(system->findCoreWindowFactory(key("korvo.gui.CoreDialFactory")));

    const P<IBase> factory = newFactory();
    system->addCoreWindowFactory(key("korvo.gui.CoreDialFactory"), factory);
    // Leaves the id known but without a factory, which is a different state from the id never seen
    // above. Both must end in the same error.
    system->removeCoreWindowFactory(key("korvo.gui.CoreDialFactory"), factory.get());
    EXPECT_THROW(system->getCoreWindowFactory(key("korvo.gui.CoreDialFactory")), CNoSuchObjectError)
        << "an emptied partition has none either";
}

TEST_F(WindowSystemBase, enumCoreWindowFactoriesListsThePartitionAsItWas)
{
    const P<IBase> first = newFactory();
    const P<IBase> second = newFactory();
    system->addCoreWindowFactory(key("korvo.gui.CoreKnobFactory"), first);
    system->addCoreWindowFactory(key("korvo.gui.CoreKnobFactory"), second);
    const P<IEnum> factories = system->enumCoreWindowFactories(key("korvo.gui.CoreKnobFactory"));
    // Added after the enumeration was taken, so it must not appear there: the count stays 2
    // although the id now has three factories.
    system->addCoreWindowFactory(key("korvo.gui.CoreKnobFactory"), newFactory());

    EXPECT_EQ(factories->getCount(), 2);
    EXPECT_EQ(factories->nextElement().get(), first.get());
    EXPECT_EQ(factories->nextElement().get(), second.get());
    EXPECT_FALSE(factories->hasMoreElements());
    EXPECT_FALSE(system->enumCoreWindowFactories(key("korvo.gui.CoreSpinnerFactory"))->hasMoreElements());
}

// Guards against a mutex that a worker could not re-enter: the window system
// holds its mutex for the whole pass, and a worker may use the registry.
TEST(WindowSystemBaseMutex, isHeldDuringAWorkPassAndLetsAWorkerUseTheRegistry)
{
    const P<CObservedMutexFactory> mutexFactory = adopt(new CObservedMutexFactory);
    const P<IMutexFactory> previous = IMutexFactory::global;
    // The observing factory is global only while the window system is constructed. Putting the
    // previous one back at once keeps later objects from creating mutexes through it and
    // overwriting last.
    IMutexFactory::global = mutexFactory;
    const P<CFakeWindowSystem> system = adopt(new CFakeWindowSystem("native"));
    IMutexFactory::global = previous;
    const P<CObservedMutex> mutex = mutexFactory->last;
    const P<CTestSystem> clock = adopt(new CTestSystem);
    const ScopedGlobalSystem globalSystem{clock};

    const P<CReenteringWorker> worker = adopt(new CReenteringWorker(system.get(), mutex.get()));
    system->addOwnedWorker(worker.get());
    // Forgets the locks taken during construction and registration, so that the maximum below
    // belongs to the pass alone.
    mutex->deepest = 0;
    system->work();
    EXPECT_EQ(worker->depthDuringWork, 1);
    EXPECT_TRUE(worker->foundFactory);
    EXPECT_EQ(mutex->deepest, 3) << "the pass, getCoreWindowFactory and its find";
    // Each lock has been matched by an unlock, otherwise other threads would stay shut out after
    // the pass.
    EXPECT_EQ(mutex->depth, 0);
    // The window system passes on the interval of its one worker.
    EXPECT_EQ(system->getWorkInterval(), 10);
    system->removeWorker(worker.get());
    EXPECT_EQ(system->getWorkerCount(), 0);
}

// Guards against a window-system mutex that is not recursive: the worker's
// registry calls would wait for ever on the mutex its own pass holds.
TEST_F(WindowSystemBase, aWorkerMayUseTheRegistryUnderThePlatformsMutex)
{
    const P<CTestSystem> clock = adopt(new CTestSystem);
    const ScopedGlobalSystem globalSystem{clock};
    // Without a mutex to observe, the worker records only its passes and whether the find
    // succeeded.
    const P<CReenteringWorker> worker = adopt(new CReenteringWorker(system.get(), nullptr));
    system->addOwnedWorker(worker.get());
    // An assertion that ends the test, since the checks below mean nothing if the pass is stuck.
    ASSERT_TRUE(endsInTime([&] { system->work(); }));
    EXPECT_EQ(worker->passes, 1);
    EXPECT_TRUE(worker->foundFactory);
    system->removeWorker(worker.get());
}

TEST_F(WindowSystemBase, theFakeOffersCursorsAFontTheScreenAndDrawings)
{
    for (int32_t index = 0; index < standardCursorCount; ++index) {
        const auto* cursor = dynamic_cast<CFakeMouseCursor*>(system->getStandardCursor(index).get());
        // Stops the test on a null or foreign cursor, because the next line dereferences it.
        ASSERT_TRUE(cursor);
        EXPECT_EQ(cursor->index, index);
    }
    // Valid indexes run from 0 to standardCursorCount - 1, so the count itself is the first one
    // too many.
    EXPECT_FALSE(system->getStandardCursor(standardCursorCount));
    EXPECT_FALSE(system->getStandardCursor(-1));
    EXPECT_EQ(system->getDefaultFont()->getHeight(), 13);
    EXPECT_EQ(system->getScreenSize(), (CSize{1024, 768}));
    // The same width as the screen but 28 less in height, 768 against 740, so code that mixes up
    // the two areas gets a different result.
    EXPECT_EQ(system->getWorkArea(), (CRect{0, 0, 1024, 740}));

    const P<IImageDraw> draw = system->createImageDraw({4, 3});
    EXPECT_EQ(draw->getImage()->getSize(), (CSize{4, 3}));
    EXPECT_FALSE(draw->getImage()->isOpaque());
    draw->fillRect({0, 0, 2, 2});
    EXPECT_EQ(dynamic_cast<CFakeImageDraw*>(draw.get())->recording->calls.back(), "fillRect 0,0,2,2");

    const P<IDragDropOperation> drag = system->createDragDropOperation(nullptr, 0, dropEffectCopy | dropEffectMove);
    EXPECT_FALSE(drag->hasStarted());
    EXPECT_EQ(drag->getAllowedEffects(), dropEffectCopy | dropEffectMove);
    // Set before start(), which finishes the operation at once: there is no user to drop anything,
    // so the test decides the outcome.
    dynamic_cast<CFakeDragDropOperation*>(drag.get())->resultEffect = dropEffectMove;
    drag->start();
    EXPECT_TRUE(drag->hasFinished());
    EXPECT_EQ(drag->getResultEffect(), dropEffectMove);
}
