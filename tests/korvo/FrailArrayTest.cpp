/*
 * Checks TFrailArray, a listener list whose entries may or may not hold a reference, and PFrail,
 * the pointer type with that flag. Listeners log their letter when pinged and can run an action
 * that changes the list in the middle of a walk. Expected results are therefore short strings: the
 * order of calls, or the remaining entries. Reference counts and the number of live objects show
 * who keeps a listener alive. Frail entries depend on the fixture, which owns listeners A to E and
 * drops the list before them.
 */
#include "korvo/FrailArray.h"
#include "LiveObjectCounter.h"
#include "korvo/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace korvo;
using korvotest::CCounted;

namespace {

// Both interfaces derive virtually from IBase, so an object implementing the two has one shared
// IBase but a different address for each interface.
class IPing : public virtual IBase {
public:
    virtual void ping() = 0;
};

class IOther : public virtual IBase {
public:
    virtual int other() const = 0;
};

// Writes its name to a shared log when pinged, then runs its action.
class CPingListener : public CCounted, public IOther, public IPing {
public:
    // The log is held by reference and must outlive the listener.
    CPingListener(char name, std::string& log) : m_name(name), m_log(log) {}

    void ping() override
    {
        m_log += m_name;
        if (action)
            action();
        // Touches the object after the action, which may have removed it.
        m_log += m_suffix;
    }
    int other() const override { return 0; }
    char name() const { return m_name; }

    std::function<void()> action;

private:
    char m_name;
    std::string& m_log;
    std::string m_suffix;
};

class FrailArray : public testing::Test {
protected:
    void SetUp() override
    {
        // The counter is shared by all counted objects. The five listeners bring it to 5, so a
        // test that makes one more expects 6.
        CCounted::alive = 0;
        for (char name = 'A'; name <= 'E'; ++name)
            m_listeners.push_back(adopt(new CPingListener(name, m_log)));
    }
    void TearDown() override
    {
        // The list goes first: it gives back the references of its kept entries, and its frail
        // entries never point at released listeners.
        m_list = nullptr;
        m_listeners.clear();
        EXPECT_EQ(CCounted::alive, 0) << "every listener is released exactly once";
    }

    // Valid for 'A' to 'E'; 'C' gives index 2. The fixture keeps the reference.
    CPingListener* listener(char name) const { return m_listeners[static_cast<size_t>(name - 'A')].get(); }

    // Adds the named listeners, frail, in order.
    void addAll(const char* names)
    {
        for (const char* name = names; *name; ++name)
            m_list->add(listener(*name));
    }

    std::string notify()
    {
        m_log.clear();
        m_list->notifyNewestFirst([](IPing* target) { target->ping(); });
        return m_log;
    }

    // The entries, oldest first, as names; '+' marks an entry that holds a reference.
    std::string entries() const
    {
        std::string names;
        const P<IFrailEnum> enumeration = m_list->getEnum();
        while (enumeration->hasMoreElements()) {
            const PFrail<IBase> entry = enumeration->next();
            // Entries are given out as IBase, so the cast finds the concrete listener; anything
            // else would show as '-'.
            const auto* target = dynamic_cast<const CPingListener*>(entry.get());
            names += target ? target->name() : '-';
            if (entry.holdsReference())
                names += '+';
        }
        return names;
    }

    // Runs the listener's action on its first call only.
    void once(char name, std::function<void()> action)
    {
        // std::function copies its closure, so the flag is shared by pointer. It is set before the
        // action runs, because the action may start a nested walk that pings this same listener
        // again.
        auto done = std::make_shared<bool>(false);
        listener(name)->action = [done, action] {
            if (!*done) {
                *done = true;
                action();
            }
        };
    }

    // Declared before the listeners and so destroyed after them, since they refer to it.
    std::string m_log;
    std::vector<P<CPingListener>> m_listeners;
    P<TFrailArray<IPing>> m_list = adopt(new TFrailArray<IPing>);
};

}

TEST_F(FrailArray, frailPointerHoldsAReferenceOnlyWithItsFlag)
{
    CPingListener* target = listener('A');
    const PFrail<CPingListener> empty;
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_TRUE(empty.holdsReference()) << "the default state is null with the flag set";

    PFrail<CPingListener> held = PFrail<CPingListener>::fromP(target);
    // One reference from the fixture and one from held.
    EXPECT_EQ(target->getReferenceCount(), 2);
    EXPECT_TRUE(PFrail<CPingListener>::fromP(nullptr).holdsReference());

    PFrail<CPingListener> frail(target, false);
    PFrail<CPingListener> copy = frail;
    EXPECT_EQ(target->getReferenceCount(), 2) << "copying a frail pointer takes no reference";
    copy = held;
    // Fixture, held and copy now have one reference each.
    EXPECT_EQ(target->getReferenceCount(), 3);
    EXPECT_TRUE(copy.holdsReference());
    copy = frail;
    EXPECT_EQ(target->getReferenceCount(), 2) << "assignment gives the held reference back";
    EXPECT_FALSE(copy.holdsReference());

    // Assigning a frail pointer to itself dropped the pointer and leaked its reference.
    held = held;
    EXPECT_EQ(held.get(), target) << "self-assignment";
    EXPECT_EQ(target->getReferenceCount(), 2) << "self-assignment";
    // The reference changes hands: the count stays at 2 and the source is left null.
    PFrail<CPingListener> moved = std::move(held);
    EXPECT_EQ(target->getReferenceCount(), 2) << "moving passes the reference on";
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_TRUE(moved == frail) << "equal pointers compare equal whatever their flags";
    moved.reset();
    EXPECT_EQ(target->getReferenceCount(), 1);
}

TEST_F(FrailArray, listenersAreNotifiedNewestFirst)
{
    addAll("ABC");
    EXPECT_EQ(notify(), "CBA");
}

TEST_F(FrailArray, changesDuringANotification)
{
    // calls lists the letters in the order they are logged, left the remaining entries from oldest
    // to newest. In the last case D removes B and appends it again, giving ACDB; the walk goes on
    // below D with C and A, so B is not called.
    struct Case {
        const char* what;
        char actor;
        const char* removed;
        const char* added;
        const char* calls;
        const char* left;
    };
    const Case cases[] = {
        {"a listener removes itself", 'C', "C", "", "DCBA", "ABD"},
        {"the newest removes itself", 'D', "D", "", "DCBA", "ABC"},
        {"a listener not yet called is skipped", 'D', "B", "", "DCA", "ACD"},
        // The walk used to read indexes past the count once entries below it had gone.
        {"the newest removes itself and the two below", 'D', "DCB", "", "DA", "A"},
        {"the newest removes everything", 'D', "ABCD", "", "D", ""},
        {"removing below the caller calls no one twice", 'C', "A", "", "DCB", "BCD"},
        {"removing a listener already called", 'B', "D", "", "DCBA", "ABC"},
        {"a listener added meanwhile waits for the next walk", 'C', "", "E", "DCBA", "ABCDE"},
        {"removed and added again", 'D', "B", "B", "DCA", "ACDB"},
    };
    for (const Case& c : cases) {
        // The cases change the list, so each starts from a new one holding ABCD.
        m_list = adopt(new TFrailArray<IPing>);
        addAll("ABCD");
        once(c.actor, [&] {
            for (const char* name = c.removed; *name; ++name)
                EXPECT_TRUE(m_list->remove(listener(*name))) << c.what;
            for (const char* name = c.added; *name; ++name)
                m_list->add(listener(*name));
        });
        EXPECT_EQ(notify(), c.calls) << c.what;
        EXPECT_EQ(entries(), c.left) << c.what;
        // The action refers to this round's case, so it must not stay on the listener.
        listener(c.actor)->action = nullptr;
    }
}

TEST_F(FrailArray, nestedWalksFollowRemovalsToo)
{
    addAll("ABCD");
    once('D', [&] { m_list->notifyNewestFirst([](IPing* target) { target->ping(); }); });
    // B runs in the inner walk while the outer one still stands at D, index 3. Removing C moves D
    // to index 2, so an outer walk that did not adjust its position would call D a second time.
    once('B', [&] { m_list->remove(listener('C')); });
    // The outer walk calls D, the inner one D C B A (B removing C), then the outer one B A.
    EXPECT_EQ(notify(), "DDCBABA");
}

TEST_F(FrailArray, aKeptListenerThatRemovesItselfLivesUntilItsCallEnds)
{
    P<CPingListener> only = adopt(new CPingListener('X', m_log));
    CPingListener* raw = only.get();
    m_list->addKept(raw);
    only = nullptr;
    EXPECT_EQ(CCounted::alive, 6) << "the list keeps it";
    // The entry holds the last reference, so the walk must hold another one during the call;
    // otherwise the listener would be destroyed while its action and ping are still running.
    raw->action = [&] { m_list->remove(raw); };
    EXPECT_EQ(notify(), "X");
    EXPECT_EQ(CCounted::alive, 5) << "released when its call returned";
}

TEST_F(FrailArray, theWalkStopsWhenTheListGoes)
{
    addAll("ABC");
    once('C', [&] { m_list = nullptr; });
    // The action clears m_list, so the walk is started through a plain pointer. The list loses its
    // last reference during its own method and must notice this before going on to B.
    TFrailArray<IPing>* list = m_list.get();
    list->notifyNewestFirst([](IPing* target) { target->ping(); });
    EXPECT_EQ(m_log, "C");
    EXPECT_EQ(m_list, nullptr);
}

TEST_F(FrailArray, removeTakesTheOldestEntryOfTheListener)
{
    addAll("ABA");
    // Of the two A entries the one at index 0 goes, leaving BA and not AB.
    EXPECT_TRUE(m_list->remove(listener('A')));
    EXPECT_EQ(entries(), "BA");
    EXPECT_TRUE(m_list->remove(listener('A')));
    EXPECT_EQ(entries(), "B");
    EXPECT_FALSE(m_list->remove(listener('A')));
    EXPECT_EQ(entries(), "B");
}

TEST_F(FrailArray, entriesCompareByTheObjectNotTheInterface)
{
    CPingListener* target = listener('B');
    IPing* asPing = target;
    // Makes sure the addresses really differ; otherwise comparing plain interface pointers would
    // pass this test too.
    ASSERT_NE(static_cast<void*>(asPing), static_cast<void*>(static_cast<IBase*>(target)));
    TFrailArray<IOther> others;
    others.add(target);
    m_list->addAll(others.getEnum());
    EXPECT_EQ(entries(), "B");
    EXPECT_TRUE(m_list->remove(asPing)) << "added through IOther, removed through IPing";
    EXPECT_EQ(m_list->getCount(), 0);
}

TEST_F(FrailArray, keptEntriesKeepTheirListenerAlive)
{
    P<CPingListener> kept = adopt(new CPingListener('X', m_log));
    CPingListener* raw = kept.get();
    m_list->addKept(raw);
    kept = nullptr;
    EXPECT_EQ(CCounted::alive, 6);
    EXPECT_EQ(notify(), "X");
    EXPECT_TRUE(m_list->remove(raw));
    EXPECT_EQ(CCounted::alive, 5) << "removing releases it";
}

TEST_F(FrailArray, getRetainedHoldsTheListener)
{
    addAll("AB");
    // Index 1 is the second oldest entry. It was added frail, yet the returned pointer takes a
    // reference, which raises B's count from 1 to 2.
    const PFrail<IPing> second = m_list->getRetained(1);
    EXPECT_EQ(second.get(), static_cast<IPing*>(listener('B')));
    EXPECT_TRUE(second.holdsReference());
    EXPECT_EQ(listener('B')->getReferenceCount(), 2);
}

TEST_F(FrailArray, addAllCopiesEntriesWithTheirFlags)
{
    m_list->add(listener('A'));
    m_list->addKept(listener('B'));
    m_list->add(listener('C'));
    TFrailArray<IPing> copy;
    copy.addAll(m_list->getEnum());
    // B is held by the fixture, the list and the copy. A is frail in both lists and keeps the
    // fixture's single reference.
    EXPECT_EQ(listener('B')->getReferenceCount(), 3) << "the copy takes its own reference";
    EXPECT_EQ(listener('A')->getReferenceCount(), 1);

    const P<TFrailArray<IPing>> source = m_list;
    m_list = adopt(new TFrailArray<IPing>);
    m_list->addAll(copy.getEnum());
    EXPECT_EQ(entries(), "AB+C");

    // Copying a list into itself used to run forever, the enumerator seeing each new entry.
    m_list->addAll(m_list->getEnum());
    EXPECT_EQ(entries(), "AB+CAB+C");
}

TEST_F(FrailArray, enumeratorsSeeTheLiveList)
{
    // Made while the list is empty and used throughout the test, so each later check shows whether
    // it reads the live entries.
    const P<IFrailEnum> empty = m_list->getEnum();
    EXPECT_FALSE(empty->hasMoreElements());
    EXPECT_EQ(empty->getCount(), 0);
    EXPECT_THROW(empty->next(), CEndOfEnumError);

    addAll("AB");
    EXPECT_TRUE(empty->hasMoreElements()) << "entries added after its creation";
    EXPECT_EQ(empty->getCount(), 2);
    EXPECT_EQ(empty->next().get(), static_cast<IBase*>(listener('A')));
    m_list->addKept(listener('C'));
    // The list object goes, but the enumeration keeps the entries, including the reference held
    // for C.
    m_list = nullptr;
    EXPECT_EQ(empty->next().get(), static_cast<IBase*>(listener('B'))) << "the store outlives the list";
    const PFrail<IBase> last = empty->next();
    EXPECT_TRUE(last.holdsReference());
    // The references to C come from the fixture, the stored entry and last.
    EXPECT_EQ(listener('C')->getReferenceCount(), 3);
    EXPECT_FALSE(empty->hasMoreElements());
    empty->reset();
    EXPECT_TRUE(empty->hasMoreElements());
}
