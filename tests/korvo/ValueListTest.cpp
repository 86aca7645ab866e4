// The value-list contract, run on every implementation: typed getters and
// their conversions, setting and removing, names, clones and assignment.
#include "LiveObjectCounter.h"
#include "ValueListTestSupport.h"
#include "korvo/ArgList.h"
#include "korvo/BoxedValues.h"
#include "korvo/CValueList.h"
#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/ObservableValueList.h"
#include "korvo/URI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace korvo;
using korvotest::CCounted;
using valuelisttest::drainNames;
using valuelisttest::sortedNames;

namespace {

using Names = std::vector<std::string>;

// The contract tests never use two names that differ only in case, so lists that ignore case and
// lists that heed it can share the same expectations.
struct MakeValueList {
    static constexpr const char* name = "CValueList";
    static P<IValueList> make() { return adopt<IValueList>(new CValueList(CValueList::ENameCase::insensitive)); }
};

struct MakeCaseSensitiveValueList {
    static constexpr const char* name = "CaseSensitiveCValueList";
    static P<IValueList> make() { return adopt<IValueList>(new CValueList(CValueList::ENameCase::sensitive)); }
};

struct MakeArgList {
    static constexpr const char* name = "CArgList";
    static P<IValueList> make() { return adopt<IValueList>(new CArgList); }
};

struct MakeObservableValueList {
    static constexpr const char* name = "CObservableValueList";
    static P<IValueList> make() { return createObservableValueList(); }
};

// GoogleTest calls GetName to label each typed run, so a failure shows the list's name instead of
// a bare index.
struct MakerNames {
    template <class Maker>
    static std::string GetName(int)
    {
        return Maker::name;
    }
};

// Each test written against this fixture runs once per maker in ListMakers. Another implementation
// joins the contract by adding a struct with `name` and `make()` to that list.
template <class Maker>
class ValueListContract : public valuelisttest::ValueListFixture {
protected:
    // Tests call this through `this->`, because the base class depends on the template parameter
    // and a plain name would not be looked up in it.
    static P<IValueList> makeList() { return Maker::make(); }
};

using ListMakers = testing::Types<MakeValueList, MakeCaseSensitiveValueList, MakeArgList, MakeObservableValueList>;
TYPED_TEST_SUITE(ValueListContract, ListMakers, MakerNames);

// None of these defaults equals a converted value expected in the tables below, so a getter that
// falls back to its default cannot pass for one that converted.
constexpr int32_t intDefault = 12345;
constexpr int64_t int64Default = -987654321012;
constexpr float floatDefault = 0.25f;
constexpr double doubleDefault = -0.125;

// What each numeric getter answers for the value stored under "v"; nullopt
// stands for the caller's default.
struct SReadings {
    // The tables fill these by position: bool, int, int64, float, double. An empty {} in a row
    // means that getter must return the caller's default.
    std::optional<bool> boolValue;
    std::optional<int32_t> intValue;
    std::optional<int64_t> int64Value;
    std::optional<float> floatValue;
    std::optional<double> doubleValue;
};

void expectReadings(const IValueList& list, const SReadings& expected, const std::string& what)
{
    // Both defaults are tried because one alone could happen to match the answer: a stored false
    // and a fallback to false look the same until the default is true.
    for (const bool defaultValue : {false, true})
        EXPECT_EQ(list.getBool("v", defaultValue), expected.boolValue.value_or(defaultValue)) << what;
    EXPECT_EQ(list.getInt("v", intDefault), expected.intValue.value_or(intDefault)) << what;
    EXPECT_EQ(list.getInt64("v", int64Default), expected.int64Value.value_or(int64Default)) << what;
    EXPECT_EQ(list.getFloat("v", floatDefault), expected.floatValue.value_or(floatDefault)) << what;
    EXPECT_EQ(list.getDouble("v", doubleDefault), expected.doubleValue.value_or(doubleDefault)) << what;
}

struct SConversionCase {
    const char* what;
    // Has to store under "v", the name expectReadings asks for; doing nothing makes the case of an
    // absent name.
    std::function<void(IValueList&)> store;
    SReadings expected;
};

// Offers the four number interfaces it is made with as sub-objects (boxes of
// 1, 2, 3.5 and 4.25), or stands for a delegate.
class CMultiNumber : public CCounted {
public:
    // Separate bits, so that a case can combine any of the four kinds with |.
    enum EOffer : unsigned { INT = 1, INT64 = 2, FLOAT = 4, DOUBLE = 8 };

    // Builds the boxes in the fixed order int, int64, float, double, then links one node per box.
    // For INT | FLOAT there are two nodes: the first holds the box of 1 and points to the second,
    // which holds 3.5 and ends the list.
    explicit CMultiNumber(unsigned offered, P<IBase> delegate = nullptr) : m_delegate(std::move(delegate))
    {
        if (offered & INT)
            m_parts.push_back(adopt<IBase>(new CInt(1)));
        if (offered & INT64)
            m_parts.push_back(adopt<IBase>(new CInt64(2)));
        if (offered & FLOAT)
            m_parts.push_back(adopt<IBase>(new CFloat(3.5f)));
        if (offered & DOUBLE)
            m_parts.push_back(adopt<IBase>(new CDouble(4.25)));
        // Sized before any address is taken, since the links point into this vector and growing it
        // later would leave them dangling.
        m_nodes.resize(m_parts.size());
        for (size_t i = 0; i < m_parts.size(); ++i)
            m_nodes[i] = SSubObject{m_parts[i].get(), i + 1 < m_parts.size() ? &m_nodes[i + 1] : nullptr};
    }

    // Gives the same answer whatever type is asked for, and leaves the search through the delegate
    // and the node list to the cast. The pointers handed out are owned by this object and hold
    // only as long as it lives.
    bool queryCast(const std::type_info&, IBase*& delegate, SSubObject*& subObjects) override
    {
        delegate = m_delegate.get();
        // data() of an empty vector need not be null, so the empty list is reported explicitly.
        subObjects = m_nodes.empty() ? nullptr : m_nodes.data();
        return true;
    }

private:
    P<IBase> m_delegate;
    // Owns the boxes; the nodes only carry raw pointers to them.
    std::vector<P<IBase>> m_parts;
    std::vector<SSubObject> m_nodes;
};

}

TYPED_TEST(ValueListContract, typedGettersFollowTheConversionTable)
{
    // Wraps the string in a counted pointer before the temporary String goes, so the stored object
    // stays alive.
    const auto text = [](const char* latin1) { return P<IBase>(String(latin1).get()); };
    // An int64 read as int keeps its low 32 bits: 2^32 + 5 gives 5, and 0x180000000 gives the
    // smallest int because only the top bit of the low word is set. Floating values are cut toward
    // zero, so -2.9 gives -2. Widening to float or double rounds where digits run out: 16777217 is
    // 2^24 + 1 and becomes 16777216.0f. Bools and numbers do not convert into each other, and a
    // string of digits is not a number.
    const SConversionCase cases[] = {
        {"int -1", [](IValueList& l) { l.setInt("v", -1); }, {{}, -1, -1, -1.0f, -1.0}},
        {"int beyond a float's precision",
         [](IValueList& l) { l.setInt("v", 16777217); },
         {{}, 16777217, 16777217, 16777216.0f, 16777217.0}},
        {"int64 with high word 1 and low word 5",
         [](IValueList& l) { l.setInt64("v", (int64_t{1} << 32) + 5); },
         {{}, 5, 4294967301, 4294967296.0f, 4294967301.0}},
        {"int64 whose low word has its top bit set",
         [](IValueList& l) { l.setInt64("v", int64_t{0x180000000}); },
         {{}, std::numeric_limits<int32_t>::min(), 0x180000000, 6442450944.0f, 6442450944.0}},
        {"int64 beyond a double's precision",
         [](IValueList& l) { l.setInt64("v", (int64_t{1} << 53) + 1); },
         {{}, 1, (int64_t{1} << 53) + 1, 9007199254740992.0f, 9007199254740992.0}},
        {"double 2.9", [](IValueList& l) { l.setDouble("v", 2.9); }, {{}, 2, 2, 2.9f, 2.9}},
        {"double -2.9", [](IValueList& l) { l.setDouble("v", -2.9); }, {{}, -2, -2, -2.9f, -2.9}},
        {"float 1.75", [](IValueList& l) { l.setFloat("v", 1.75f); }, {{}, 1, 1, 1.75f, 1.75}},
        {"float -0.5", [](IValueList& l) { l.setFloat("v", -0.5f); }, {{}, 0, 0, -0.5f, -0.5}},
        {"float 0.1 widens exactly",
         [](IValueList& l) { l.setFloat("v", 0.1f); },
         {{}, 0, 0, 0.1f, static_cast<double>(0.1f)}},
        {"bool true", [](IValueList& l) { l.setBool("v", true); }, {true, {}, {}, {}, {}}},
        {"bool false", [](IValueList& l) { l.setBool("v", false); }, {false, {}, {}, {}, {}}},
        {"digits in a string are not parsed", [&](IValueList& l) { l.set("v", text("12")); }, {}},
        {"a null value", [](IValueList& l) { l.set("v", nullptr); }, {}},
        {"an object of another kind", [](IValueList& l) { l.set("v", adopt<IBase>(new CCounted)); }, {}},
        {"an absent name", [](IValueList&) {}, {}},
    };
    for (const SConversionCase& c : cases) {
        // A new list per case, so that no "v" from an earlier row remains when the absent name is
        // tested.
        const P<IValueList> list = this->makeList();
        c.store(*list);
        expectReadings(*list, c.expected, c.what);
    }
}

// Regression: getInt and getInt64 converted out-of-range and NaN doubles with
// undefined behaviour instead of saturating (NaN giving the default).
TYPED_TEST(ValueListContract, integerGettersSaturateNumbersOutOfRange)
{
    constexpr int32_t intMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t intMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t int64Max = std::numeric_limits<int64_t>::max();
    constexpr int64_t int64Min = std::numeric_limits<int64_t>::min();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(IValueList&)> store;
        std::optional<int32_t> intValue;
        std::optional<int64_t> int64Value;
    };
    // The fraction is dropped before the range matters: 2147483647.9 becomes 2147483647, which
    // fits, while 2^31 is the first value to saturate an int. Each width saturates separately, so
    // 3e9 gives the int maximum but is exact as int64. 2^63 is one past the int64 maximum, whereas
    // -2^63 is exactly the minimum. NaN has no nearest end of the range, so it yields the default.
    const Case cases[] = {
        {"3e9", [](IValueList& l) { l.setDouble("v", 3e9); }, intMax, 3000000000},
        {"-3e9", [](IValueList& l) { l.setDouble("v", -3e9); }, intMin, -3000000000},
        {"1e300", [](IValueList& l) { l.setDouble("v", 1e300); }, intMax, int64Max},
        {"-1e300", [](IValueList& l) { l.setDouble("v", -1e300); }, intMin, int64Min},
        {"infinity", [=](IValueList& l) { l.setDouble("v", infinity); }, intMax, int64Max},
        {"-infinity", [=](IValueList& l) { l.setDouble("v", -infinity); }, intMin, int64Min},
        {"2^63", [](IValueList& l) { l.setDouble("v", 9223372036854775808.0); }, intMax, int64Max},
        {"-2^63 fits", [](IValueList& l) { l.setDouble("v", -9223372036854775808.0); }, intMin, int64Min},
        {"just below 2^31", [](IValueList& l) { l.setDouble("v", 2147483647.9); }, intMax, 2147483647},
        {"just above -2^31 - 1", [](IValueList& l) { l.setDouble("v", -2147483648.9); }, intMin, -2147483648},
        {"2^31", [](IValueList& l) { l.setDouble("v", 2147483648.0); }, intMax, 2147483648},
        {"NaN", [](IValueList& l) { l.setDouble("v", std::numeric_limits<double>::quiet_NaN()); }, {}, {}},
        {"float 1e20", [](IValueList& l) { l.setFloat("v", 1e20f); }, intMax, int64Max},
        {"float -1e20", [](IValueList& l) { l.setFloat("v", -1e20f); }, intMin, int64Min},
        {"float NaN", [](IValueList& l) { l.setFloat("v", std::numeric_limits<float>::quiet_NaN()); }, {}, {}},
    };
    for (const Case& c : cases) {
        const P<IValueList> list = this->makeList();
        c.store(*list);
        EXPECT_EQ(list->getInt("v", intDefault), c.intValue.value_or(intDefault)) << c.what;
        EXPECT_EQ(list->getInt64("v", int64Default), c.int64Value.value_or(int64Default)) << c.what;
    }
}

// Every box holds a different number, so the answer tells which interface was used. Each getter
// prefers its own type. Without an int64 box, getInt64 takes the double (4) before the int, and
// the int (1) before the float. getFloat and getDouble take an int64 before an int, giving 2.0,
// and getDouble takes a float before an int, giving 3.5.
TYPED_TEST(ValueListContract, gettersTryTheInterfacesInOrderThroughCasts)
{
    using M = CMultiNumber;
    struct Case {
        const char* what;
        unsigned offered;
        bool delegates;
        SReadings expected;
    };
    const Case cases[] = {
        {"all four", M::INT | M::INT64 | M::FLOAT | M::DOUBLE, false, {{}, 1, 2, 3.5f, 4.25}},
        {"no int", M::INT64 | M::FLOAT | M::DOUBLE, false, {{}, 2, 2, 3.5f, 4.25}},
        {"no int64", M::INT | M::FLOAT | M::DOUBLE, false, {{}, 1, 4, 3.5f, 4.25}},
        {"int and float", M::INT | M::FLOAT, false, {{}, 1, 1, 3.5f, 3.5}},
        {"int and int64", M::INT | M::INT64, false, {{}, 1, 2, 2.0f, 2.0}},
        {"float only", M::FLOAT, false, {{}, 3, 3, 3.5f, 3.5}},
        {"double only", M::DOUBLE, false, {{}, 4, 4, 4.25f, 4.25}},
        {"none", 0, false, {}},
        {"a delegate box of 9 stands for all four",
         M::INT | M::INT64 | M::FLOAT | M::DOUBLE,
         true,
         {{}, 9, 9, 9.0f, 9.0}},
    };
    for (const Case& c : cases) {
        const P<IValueList> list = this->makeList();
        // The delegate offers only an int of 9, yet all four getters must answer 9 although the
        // object also has its own boxes: the delegate is asked before the sub-objects.
        P<IBase> delegate = c.delegates ? adopt<IBase>(new CInt(9)) : nullptr;
        list->set("v", adopt<IBase>(new CMultiNumber(c.offered, std::move(delegate))));
        expectReadings(*list, c.expected, c.what);
    }
}

TYPED_TEST(ValueListContract, stringsAndURIsComeBackAsStored)
{
    const P<IValueList> list = this->makeList();
    const String text("12");
    const P<IURI> uri = createURI(String("file:///pictures/a.png"));
    const P<IURI> fallback = createURI(String("file:///fallback/"));
    // Shares the string object instead of copying its text, which is what allows the identity
    // check below.
    list->set("text", P<IBase>(text.get()));
    // A null string still takes up the name, but getString answers it with the default, as for an
    // absent name.
    list->set("null text", P<IBase>(String().get()));
    list->set("uri", uri);
    list->setInt("int", 12);

    // Compares pointers, so an equal copy of the text would fail.
    EXPECT_EQ(list->getString("text", String("default")).get(), text.get()) << "the stored string itself";
    EXPECT_TRUE(list->getString("null text", String("default")).equals(String("default")));
    EXPECT_TRUE(list->getString("int", String("default")).equals(String("default")));
    EXPECT_TRUE(list->getString("uri", String("default")).equals(String("default")));
    EXPECT_TRUE(list->getString("absent", String("default")).equals(String("default")));

    EXPECT_EQ(list->getURI("uri", fallback), uri) << "the URI object, not a copy";
    // Neither kind is converted to the other: a string is not parsed as a URI, nor is a URI turned
    // into text.
    EXPECT_EQ(list->getURI("text", fallback), fallback);
    EXPECT_EQ(list->getURI("absent", fallback), fallback);
    EXPECT_EQ(list->getURI("absent", nullptr), nullptr);
}

TYPED_TEST(ValueListContract, setTellsWhetherTheNameWasNew)
{
    const P<IValueList> list = this->makeList();
    const P<IBase> one = adopt<IBase>(new CCounted);
    const P<IBase> two = adopt<IBase>(new CCounted);

    EXPECT_TRUE(list->set("a", one));
    EXPECT_FALSE(list->set("a", two));
    EXPECT_EQ(list->get("a"), two);
    EXPECT_FALSE(list->has("b"));
    // get() answers null both for an absent name and for a stored null, so only has() can tell
    // them apart.
    EXPECT_EQ(list->get("b"), nullptr);

    EXPECT_TRUE(list->set("nothing", nullptr));
    EXPECT_TRUE(list->has("nothing")) << "a stored null counts";
    EXPECT_EQ(list->get("nothing"), nullptr);
    // False because the stored null already made the name present.
    EXPECT_FALSE(list->setObject("nothing", one));
    EXPECT_EQ(list->get("nothing"), one);

    EXPECT_TRUE(list->remove("a"));
    EXPECT_FALSE(list->remove("a"));
    EXPECT_FALSE(list->has("a"));

    list->clear();
    EXPECT_FALSE(list->has("nothing"));
    // After clear() neither the replaced nor the null-valued names may be left in the enumeration.
    EXPECT_EQ(sortedNames(*list), Names{});
    EXPECT_TRUE(list->setInt("a", 1)) << "a cleared list takes new names";
    EXPECT_EQ(sortedNames(*list), Names{"a"});
}

TYPED_TEST(ValueListContract, typedSettersStoreANewBoxEachCall)
{
    const P<IValueList> list = this->makeList();
    EXPECT_TRUE(list->setInt("n", 1));
    const P<IBase> first = list->get("n");
    EXPECT_FALSE(list->setInt("n", 1));
    const P<IBase> second = list->get("n");
    // `first` keeps the replaced box alive, so the second box cannot reuse its address and the
    // comparison means something.
    EXPECT_NE(first, second);

    // Boxes are stored by reference: changing one changes what the list answers.
    cast<IInt>(second.get())->setValue(7);
    EXPECT_EQ(list->getInt("n", 0), 7);
    cast<IInt>(first.get())->setValue(8);
    EXPECT_EQ(list->getInt("n", 0), 7) << "the replaced box is no longer in the list";
}

// The expected counts are absolute, so no CCounted may be alive when the test starts. Every object
// is adopted by a temporary, which leaves the list as its only owner and makes each drop in the
// count the list's doing.
TYPED_TEST(ValueListContract, releasesEveryValueItLetsGo)
{
    P<IValueList> list = this->makeList();
    list->set("a", adopt<IBase>(new CCounted));
    list->set("b", adopt<IBase>(new CCounted));
    list->set("a", adopt<IBase>(new CCounted));
    EXPECT_EQ(CCounted::alive, 2) << "replacing releases the old value";
    list->remove("a");
    EXPECT_EQ(CCounted::alive, 1);
    list->set("c", adopt<IBase>(new CCounted));
    list->clear();
    EXPECT_EQ(CCounted::alive, 0);
    list->set("d", adopt<IBase>(new CCounted));
    list = nullptr;
    EXPECT_EQ(CCounted::alive, 0) << "the list's end releases its values";
}

TYPED_TEST(ValueListContract, getNamesYieldsEachNameOnce)
{
    const P<IValueList> list = this->makeList();
    // "beta" comes twice on purpose: setting it again must not add a second entry to the
    // enumeration.
    for (const char* name : {"alpha", "beta", "gamma", "beta"})
        list->setBool(name, true);
    const P<IConstEnum> names = list->getNames();
    // The enumeration reports -1 instead of a number of names, so callers have to walk it to learn
    // how many there are.
    EXPECT_EQ(names->getCount(), -1);
    Names yielded = drainNames(*names);
    // Sorted first because the lists are not held to a common order of names.
    std::sort(yielded.begin(), yielded.end());
    EXPECT_EQ(yielded, (Names{"alpha", "beta", "gamma"}));
    // Running past the last name throws; there is no null or empty name to mark the end.
    EXPECT_THROW(names->next(), CEndOfEnumError);

    names->reset();
    EXPECT_EQ(drainNames(*names).size(), 3u) << "reset starts again";
}

// Regression: a name enumeration kept no reference to what it walked, so it
// dangled once its list (for an argument list, a temporary clone) was gone.
TYPED_TEST(ValueListContract, nameEnumerationOutlivesItsList)
{
    P<IValueList> list = this->makeList();
    list->setInt("alpha", 1);
    list->setInt("beta", 2);
    const P<IConstEnum> names = list->getNames();
    // Drops the test's only reference to the list before a single name has been read, so the
    // enumeration has to keep alive whatever it walks.
    list = nullptr;
    Names yielded = drainNames(*names);
    std::sort(yielded.begin(), yielded.end());
    EXPECT_EQ(yielded, (Names{"alpha", "beta"}));
}

// Regression: assigning a list from itself cleared it before copying.
TYPED_TEST(ValueListContract, assignFromItselfKeepsTheEntries)
{
    const P<IValueList> list = this->makeList();
    list->setInt("a", 1);
    list->setInt("b", 2);
    // assign() returns the list it was called on, which the address comparison confirms.
    EXPECT_EQ(&list->assign(*list), list.get());
    EXPECT_EQ(sortedNames(*list), (Names{"a", "b"}));
    EXPECT_EQ(list->getInt("a", 0), 1);
    EXPECT_EQ(list->getInt("b", 0), 2);
}

TYPED_TEST(ValueListContract, cloneSharesValuesButNotLaterChanges)
{
    const P<IValueList> list = this->makeList();
    list->set("shared", adopt<IBase>(new CCounted));
    list->setInt("n", 1);
    const P<IValueList> copy = list->clone();

    EXPECT_EQ(copy->get("shared"), list->get("shared")) << "values are shared, not copied";
    // The clone still shares the box of 1 at this point. setInt puts a new box into the copy and
    // leaves the shared one alone, so the original goes on answering 1; changing the shared box
    // itself would show in both lists.
    copy->setInt("n", 2);
    copy->setInt("added", 3);
    // Removing the name from the original drops only its own reference, so the copy keeps the
    // object.
    list->remove("shared");
    EXPECT_EQ(list->getInt("n", 0), 1);
    EXPECT_FALSE(list->has("added"));
    EXPECT_TRUE(copy->has("shared"));
    EXPECT_EQ(sortedNames(*copy), (Names{"added", "n", "shared"}));
}

TYPED_TEST(ValueListContract, assignCopiesTheOtherListsEntries)
{
    // The source is a case-sensitive CValueList for every list under test, so assign() also has to
    // work between different implementations.
    const P<IValueList> source = adopt<IValueList>(new CValueList(CValueList::ENameCase::sensitive));
    source->set("object", adopt<IBase>(new CCounted));
    source->setInt("n", 2);
    const P<IValueList> list = this->makeList();
    // Gives the target a value of its own under "n", to show that the source's 2 replaces it.
    list->setInt("n", 1);

    EXPECT_EQ(&list->assign(*source), list.get());
    EXPECT_EQ(list->get("object"), source->get("object"));
    EXPECT_EQ(list->getInt("n", 0), 2);
}
