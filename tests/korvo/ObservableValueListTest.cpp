/*
 * Checks which operations of an observable value list notify its listeners, in what order, and
 * what the list looks like during the call. Recording listeners append each call to one shared
 * string, so a single comparison covers the kind, the name, the visible value and the order.
 * Further tests cover listener ownership and what assigning and copying carry over. Listeners can
 * be registered plainly, which leaves their lifetime to the caller, or kept, which makes the list
 * hold a reference.
 */
#include "korvo/ObservableValueList.h"
#include "LiveObjectCounter.h"
#include "ValueListTestSupport.h"
#include "korvo/BoxedValues.h"
#include "korvo/CValueList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace korvo;
using korvotest::CCounted;
using valuelisttest::sortedNames;
using valuelisttest::utf8Of;

namespace {

using Names = std::vector<std::string>;

// Writes each call to a shared log as "tag:kind:name=value", the value read
// from the list during the call (-1 when absent); cleared calls log the
// number of names left.
class CRecorder : public CCounted, public IValueListListener {
public:
    CRecorder(std::string tag, std::string& log) : m_tag(std::move(tag)), m_log(log) {}

    void valueChanged(IObservableValueList* list, const String& name) override { record(list, "changed", name); }
    void valueAdded(IObservableValueList* list, const String& name) override { record(list, "added", name); }
    void valueRemoved(IObservableValueList* list, const String& name) override { record(list, "removed", name); }
    // The number shows when the call comes: 0 means the list was already emptied before its
    // listeners were told.
    void valuesCleared(IObservableValueList* list) override
    {
        m_log += m_tag + ":cleared=" + std::to_string(sortedNames(*list).size()) + " ";
    }

private:
    // Reading the value back during the call exposes the timing: an added name already shows its
    // new value, and a removed one is already gone and gives -1. A name set to null also reads as
    // -1.
    void record(IObservableValueList* list, const char* kind, const String& name)
    {
        m_log += m_tag + ":" + kind + ":" + utf8Of(name) + "=" + std::to_string(list->getInt(name, -1)) + " ";
    }

    std::string m_tag;
    // A reference to the caller's string, which must outlive the recorder. The fixture declares
    // its log ahead of the recorders, so it is destroyed after them.
    std::string& m_log;
};

class ObservableValueList : public valuelisttest::ValueListFixture {
protected:
    void SetUp() override
    {
        ValueListFixture::SetUp();
        m_first = adopt(new CRecorder("L1", m_log));
        m_second = adopt(new CRecorder("L2", m_log));
    }
    // Undoes SetUp in reverse: the recorders are counted objects too, so they are released before
    // the base fixture finishes.
    void TearDown() override
    {
        m_first = nullptr;
        m_second = nullptr;
        ValueListFixture::TearDown();
    }

    std::string m_log;
    P<CRecorder> m_first;
    P<CRecorder> m_second;
};

}

TEST_F(ObservableValueList, onlySetRemoveAndClearNotifyNewestListenerFirst)
{
    struct Case {
        const char* what;
        std::function<void(IObservableValueList&)> act;
        const char* log;
    };
    const auto other = []() {
        const P<CObservableValueList> list = adopt(new CObservableValueList);
        list->setInt("Width", 9);
        return list;
    };
    // L2 is registered after L1 and is therefore called first. The log shows the name as the
    // caller wrote it: setting "WIDTH" matches the stored "Width" yet reports "WIDTH". An empty
    // log means silence: typed setters and both forms of assign notify nobody, while clearing an
    // empty list still does.
    const Case cases[] = {
        {"set of a new name", [](IObservableValueList& l) { l.set("Height", adopt<IBase>(new CInt(5))); },
         "L2:added:Height=5 L1:added:Height=5 "},
        {"set of a known name in another case", [](IObservableValueList& l) { l.set("WIDTH", nullptr); },
         "L2:changed:WIDTH=-1 L1:changed:WIDTH=-1 "},
        {"remove of a known name", [](IObservableValueList& l) { EXPECT_TRUE(l.remove("width")); },
         "L2:removed:width=-1 L1:removed:width=-1 "},
        {"remove of a missing name", [](IObservableValueList& l) { EXPECT_FALSE(l.remove("Depth")); }, ""},
        {"clear", [](IObservableValueList& l) { l.clear(); }, "L2:cleared=0 L1:cleared=0 "},
        {"clear, then clear of the empty list",
         [](IObservableValueList& l) {
             l.clear();
             l.clear();
         },
         "L2:cleared=0 L1:cleared=0 L2:cleared=0 L1:cleared=0 "},
        {"typed setters",
         [](IObservableValueList& l) {
             l.setInt("Width", 2);
             l.setInt64("a", 1);
             l.setBool("b", true);
             l.setDouble("c", 1.0);
             l.setFloat("d", 1.0f);
             l.setObject("e", nullptr);
         },
         ""},
        {"assign from a value list",
         [&](IObservableValueList& l) { l.assign(static_cast<const IValueList&>(*other())); }, ""},
        {"assign from an observable list", [&](IObservableValueList& l) { l.assign(*other()); }, ""},
    };
    for (const Case& c : cases) {
        const P<IObservableValueList> list = createObservableValueList();
        list->setInt("Width", 1);
        list->addValueListListener(m_first.get());
        list->addValueListListener(m_second.get());
        // Drops what the previous case logged, since all cases write to the same string.
        m_log.clear();
        c.act(*list);
        EXPECT_EQ(m_log, c.log) << c.what;
        list->removeValueListListener(m_first.get());
        list->removeValueListListener(m_second.get());
    }
}

TEST_F(ObservableValueList, assignCopiesEntriesWithoutTellingAnyone)
{
    const P<CValueList> source = adopt(new CValueList(CValueList::ENameCase::sensitive));
    source->setInt("Depth", 3);
    const P<CObservableValueList> list = adopt(new CObservableValueList);
    list->setInt("Width", 1);
    list->addValueListListener(m_first.get());

    // The cast selects the assign that takes a plain value list; the next checks show that it
    // replaces the old entries, so "Width" is gone, and takes over the case rule of the source.
    list->assign(static_cast<const IValueList&>(*source));
    EXPECT_TRUE(list->isCaseSensitive());
    EXPECT_EQ(sortedNames(*list), Names{"Depth"});
    EXPECT_EQ(m_log, "");
    list->removeValueListListener(m_first.get());
}

TEST_F(ObservableValueList, keptListenersLiveUntilRemoved)
{
    const P<IObservableValueList> list = createObservableValueList();
    P<CRecorder> owner = adopt(new CRecorder("K", m_log));
    // Remembers the address for the later removal, because the owning pointer is dropped while the
    // list still keeps the recorder alive.
    CRecorder* const kept = owner.get();
    list->addKeptValueListListener(kept);
    owner = nullptr;
    list->addValueListListener(m_first.get());
    EXPECT_EQ(m_first->getReferenceCount(), 1) << "a plain listener is not retained";

    list->setInt("n", 1);
    list->set("n", nullptr);
    // Only the set call shows up, as setInt is silent. L1 was added last and so comes first; being
    // kept gives K no priority.
    EXPECT_EQ(m_log, "L1:changed:n=-1 K:changed:n=-1 ");
    // The three are the two recorders of the fixture and the kept one, which only the list still
    // holds.
    EXPECT_EQ(CCounted::alive, 3);

    EXPECT_TRUE(list->removeValueListListener(kept));
    EXPECT_EQ(CCounted::alive, 2) << "removing the kept listener released it";
    EXPECT_TRUE(list->removeValueListListener(m_first.get()));
    // A listener that is no longer registered is reported with false instead of an error.
    EXPECT_FALSE(list->removeValueListListener(m_first.get()));
    m_log.clear();
    list->clear();
    EXPECT_EQ(m_log, "");
}

TEST_F(ObservableValueList, copiesTakeEntriesAndCaseRuleButNoListeners)
{
    const P<CValueList> exact = adopt(new CValueList(CValueList::ENameCase::sensitive));
    exact->setInt("Width", 1);
    // The case rule comes from the source list: a list made without one ignores case, as the check
    // near the end shows.
    const P<CObservableValueList> list = adopt(new CObservableValueList(static_cast<const IValueList&>(*exact)));
    EXPECT_TRUE(list->isCaseSensitive());
    list->addValueListListener(m_first.get());

    const P<IValueList> copy = list->clone();
    // The clone is handed out as a plain value list but must itself be observable.
    ASSERT_NE(dynamic_cast<IObservableValueList*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->isCaseSensitive());
    EXPECT_EQ(copy->getInt("Width", 0), 1);
    // Changing the clone must neither reach the listener of the original nor touch its entries:
    // "Width" is still 1 there after the clone is cleared.
    copy->set("Height", nullptr);
    copy->clear();
    EXPECT_EQ(m_log, "") << "the clone has no listeners";
    EXPECT_EQ(list->getInt("Width", 0), 1);

    EXPECT_FALSE(createObservableValueList()->isCaseSensitive());
    list->removeValueListListener(m_first.get());
}
