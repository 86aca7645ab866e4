/*
 * Tests lists of callback records that may change while they are being called. Targets write their
 * letter into a shared log, so one string shows who was called and in what order. New records go
 * to the head, so targets added as "ABC" are called as "CBA". The tests remove, add and clear
 * records, destroy the list's owner, start a nested walk or throw from inside a callback, then
 * check both the log and the records left. Another group covers matching on removal and records
 * that own a reference to their target.
 */
#include "korvo/Callbacks.h"
#include "LiveObjectCounter.h"
#include "korvo/P.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace korvo;
using korvotest::CCounted;

namespace {

class Callbacks;

// Logs its name and the sender it was called with, then runs its action.
class CTarget : public CCounted {
public:
    CTarget(char name, std::string& log) : m_name(name), m_log(log) {}

    void onEvent(IBase* sender)
    {
        m_log += m_name;
        lastSender = sender;
        if (action)
            action();
        // Touches the object after the action, which may have removed its record.
        m_log += m_suffix;
    }
    // Logs the letter in lower case, A as 'a', so the log also tells which of the two methods ran.
    void onOther(IBase*) { m_log += static_cast<char>(m_name - 'A' + 'a'); }

    std::function<void()> action;
    IBase* lastSender = nullptr;

private:
    char m_name;
    std::string& m_log;
    std::string m_suffix;
};

// Owns a callback list, cleared when it goes.
class COwner : public CCounted {
public:
    // Clearing here is what ends a walk still running over this list when the owner goes.
    ~COwner() override { clearCallbacks(callbacks); }

    CCallbackRecord* callbacks = nullptr;
};

class Callbacks : public testing::Test {
protected:
    // The counter is static and outlives a test, so it is reset first. Each test then starts with
    // five counted objects: the sender and four targets.
    void SetUp() override
    {
        CCounted::alive = 0;
        m_sender = adopt(new CCounted);
        for (char name = 'A'; name <= 'D'; ++name)
            m_targets.push_back(adopt(new CTarget(name, m_log)));
    }
    void TearDown() override
    {
        // The list goes first, while the targets that its records point to still exist.
        clearCallbacks(m_list);
        m_targets.clear();
        m_sender = nullptr;
        EXPECT_EQ(CCounted::alive, 0) << "every target is released exactly once";
    }

    CTarget* target(char name) const { return m_targets[static_cast<size_t>(name - 'A')].get(); }

    // Each record lands at the head, so the list reads in reverse of the names given.
    void addAll(const char* names)
    {
        for (const char* name = names; *name; ++name)
            addCallback(m_list, makeMethodCallback(target(*name), &CTarget::onEvent));
    }

    bool remove(char name) { return removeCallback(m_list, target(name), &CTarget::onEvent); }

    // Empties the log first, so the result covers this walk alone.
    std::string call()
    {
        m_log.clear();
        callCallbacks(m_list, m_sender.get());
        return m_log;
    }

    // The targets from the head on.
    std::string records() const
    {
        std::string names;
        for (const CCallbackRecord* record = m_list; record; record = record->next) {
            for (const auto& candidate : m_targets) {
                // The position of the matching target gives its letter: index 2 is C. A record for
                // a target outside m_targets adds nothing.
                if (record->target == static_cast<IBase*>(candidate.get()))
                    names += static_cast<char>('A' + (&candidate - m_targets.data()));
            }
        }
        return names;
    }

    // Makes the target run the action on its first call only, so a second walk can show the plain
    // outcome.
    void once(char name, std::function<void()> action)
    {
        // Shared, because the function object may be copied and all copies must see the same flag.
        auto done = std::make_shared<bool>(false);
        target(name)->action = [done, action] {
            if (!*done) {
                *done = true;
                // The flag is set before the action runs. Otherwise an action that starts another
                // walk over the same target would call itself without end.
                action();
            }
        };
    }

    std::string m_log;
    std::vector<P<CTarget>> m_targets;
    P<CCounted> m_sender;
    CCallbackRecord* m_list = nullptr;
};

}

TEST_F(Callbacks, calledNewestFirstWithTheSender)
{
    addAll("ABC");
    EXPECT_EQ(records(), "CBA");
    EXPECT_EQ(call(), "CBA");
    EXPECT_EQ(target('A')->lastSender, static_cast<IBase*>(m_sender.get()));
    EXPECT_EQ(target('A')->getReferenceCount(), 1) << "a record made by makeMethodCallback holds nothing";
}

TEST_F(Callbacks, changesDuringAWalk)
{
    // The actor changes the list during its own call. The field calls is the log of that walk, and
    // left gives both the records afterwards and the log of the next walk.
    struct Case {
        const char* what;
        char actor;
        const char* removed;
        const char* added;
        const char* calls;
        const char* left;
    };
    // Records from the head: D C B A.
    const Case cases[] = {
        {"a callback removes its own record", 'C', "C", "", "DCBA", "DBA"},
        {"the head removes its own record", 'D', "D", "", "DCBA", "CBA"},
        // Removing the record the walk was about to read freed it under the walk.
        {"a callback removes the next record", 'C', "B", "", "DCA", "DCA"},
        {"a callback removes itself and the next two", 'C', "CBA", "", "DC", "D"},
        {"a callback removes every record", 'B', "ABCD", "", "DCB", ""},
        {"a record added meanwhile waits for the next walk", 'C', "", "B", "DCBA", "BDCBA"},
    };
    for (const Case& c : cases) {
        clearCallbacks(m_list);
        addAll("ABCD");
        once(c.actor, [&] {
            for (const char* name = c.removed; *name; ++name)
                EXPECT_TRUE(remove(*name)) << c.what;
            for (const char* name = c.added; *name; ++name)
                addCallback(m_list, makeMethodCallback(target(*name), &CTarget::onEvent));
        });
        EXPECT_EQ(call(), c.calls) << c.what;
        EXPECT_EQ(records(), c.left) << c.what;
        EXPECT_EQ(call(), c.left) << c.what << ", the next walk";
        // The targets live on into the next case, while the action refers to this one, so it is
        // dropped here.
        target(c.actor)->action = nullptr;
    }
}

// A is still waiting when B clears the list and must not be called. The cleared list then takes
// new records as usual.
TEST_F(Callbacks, clearingDuringAWalkStopsIt)
{
    addAll("ABC");
    once('B', [&] { clearCallbacks(m_list); });
    EXPECT_EQ(call(), "CB");
    EXPECT_EQ(m_list, nullptr);
    addAll("D");
    EXPECT_EQ(call(), "D");
}

// The head of the list is a member of the owner, so it disappears in the middle of the walk. After
// B has run, the walk may not read the list again, and A is not called.
TEST_F(Callbacks, theOwnerMayGoDuringAWalk)
{
    P<COwner> owner = adopt(new COwner);
    for (char name : {'A', 'B', 'C'})
        addCallback(owner->callbacks, makeMethodCallback(target(name), &CTarget::onEvent));
    once('B', [&] { owner = nullptr; });
    // Needed because the callback sets owner to null while the call is still in progress.
    COwner* raw = owner.get();
    m_log.clear();
    callCallbacks(raw->callbacks, raw);
    EXPECT_EQ(m_log, "CB") << "the walk stops with its list";
    EXPECT_EQ(owner, nullptr);
}

TEST_F(Callbacks, nestedWalks)
{
    addAll("ABC");
    once('C', [&] { callCallbacks(m_list, nullptr); });
    // The inner walk removes A while the outer one is still at C. The outer walk must notice a
    // removal that it did not see happen itself.
    once('B', [&] { remove('A'); });
    // The outer walk calls C, the inner one C B (B removing A), then the outer one B.
    EXPECT_EQ(call(), "CCBB");
    EXPECT_EQ(records(), "CB");
}

// B removes A and itself, then throws out of the walk. Both removals must hold, and the walk cut
// short must not disturb the next one.
TEST_F(Callbacks, anErrorLeavesTheListUsable)
{
    addAll("ABC");
    once('B', [&] {
        remove('A');
        remove('B');
        throw std::runtime_error("failed");
    });
    EXPECT_THROW(call(), std::runtime_error);
    EXPECT_EQ(records(), "C");
    EXPECT_EQ(call(), "C");
}

// Two methods of A and one of B share the list, so neither the target nor the method alone
// identifies a record.
TEST_F(Callbacks, removeCallbackMatchesTargetAndMethod)
{
    addCallback(m_list, makeMethodCallback(target('A'), &CTarget::onOther));
    addCallback(m_list, makeMethodCallback(target('A'), &CTarget::onEvent));
    addCallback(m_list, makeMethodCallback(target('B'), &CTarget::onOther));
    EXPECT_EQ(call(), "bAa");
    EXPECT_FALSE(removeCallback(m_list, target('B'), &CTarget::onEvent)) << "same target, other method";
    EXPECT_FALSE(removeCallback(m_list, target('C'), nullptr)) << "no record of the target";
    EXPECT_TRUE(removeCallback(m_list, target('A'), &CTarget::onOther));
    EXPECT_EQ(call(), "bA");
    EXPECT_TRUE(removeCallback(m_list, target('A'), nullptr)) << "a null method matches any";
    EXPECT_TRUE(removeCallback(m_list, target('B'), nullptr));
    EXPECT_EQ(m_list, nullptr);
    // Removing from an empty list reports false and is no error.
    EXPECT_FALSE(removeCallback(m_list, target('A'), nullptr));
}

TEST_F(Callbacks, recordsThatHoldAReference)
{
    P<CTarget> owned = adopt(new CTarget('X', m_log));
    CTarget* raw = owned.get();
    // The record starts out holding nothing. The flag set on it makes every copy added to the list
    // take its own reference.
    CCallbackRecord record = makeMethodCallback(raw, &CTarget::onEvent);
    record.bHoldsReference = true;
    addCallback(m_list, record);
    addCallback(m_list, record);
    // From here on only the two records keep the target alive.
    owned = nullptr;
    EXPECT_EQ(raw->getReferenceCount(), 2) << "each copy in the list holds one";
    EXPECT_EQ(call(), "XX");
    EXPECT_TRUE(removeCallback(m_list, raw, nullptr));
    EXPECT_EQ(raw->getReferenceCount(), 1);
    // The last record removes itself; its target stays alive until the call returns.
    raw->action = [this, raw] { removeCallback(m_list, raw, nullptr); };
    EXPECT_EQ(call(), "X");
    EXPECT_EQ(m_list, nullptr);
    // Five are the sender and the four targets of the fixture.
    EXPECT_EQ(CCounted::alive, 5) << "the target went with its last record, once its call returned";
}

// Mixes a record that holds a reference with one that does not. Clearing may give back only the
// reference that was taken, so A returns to one.
TEST_F(Callbacks, clearReleasesHeldTargets)
{
    clearCallbacks(m_list);
    EXPECT_EQ(m_list, nullptr) << "an empty list stays empty";
    CCallbackRecord record = makeMethodCallback(target('A'), &CTarget::onEvent);
    record.bHoldsReference = true;
    addCallback(m_list, record);
    addAll("B");
    EXPECT_EQ(target('A')->getReferenceCount(), 2);
    clearCallbacks(m_list);
    EXPECT_EQ(m_list, nullptr);
    EXPECT_EQ(target('A')->getReferenceCount(), 1);
}
