// The layer manager: layers sorted by order value, states made and dropped
// as the shown layers change, painting, size changes and the content size
// of all layers.
#include "LayerTestSupport.h"

#include "korvo/ConstArray.h"
#include "korvo/Errors.h"
#include "korvo/gui/skinned/LayerManager.h"
#include "support/gui/RecordingDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;

namespace {

using CallList = std::vector<std::string>;

// A layer that writes what its states do into a shared list, each line
// starting with the layer's name.
class CFakeLayer : public CObject, public virtual ILayer {
public:
    // The call list is held by reference, so it must outlive the layer and each state the layer
    // makes.
    CFakeLayer(std::string layerName, int32_t order, CallList& calls)
        : name(std::move(layerName))
        , m_order(order)
        , m_calls(calls)
    {
    }

    int32_t getOrder() const override { return m_order; }
    // Logs the limit's width only when a limit is given and the word flag only when the flag is
    // set. A limit 70 wide without the flag gives "second getContentSize 70". The size returned is
    // whatever the test put in contentSize.
    SLayoutSize getContentSize(IWindow&, ITextSource*, const SLayoutSize* limit, bool flag) override
    {
        m_calls.push_back(name + " getContentSize" + (limit ? " " + std::to_string(limit->width) : "")
                          + (flag ? " flag" : ""));
        return contentSize;
    }
    P<ILayerState> createState(IWindow&, ITextSource*, CSize size) override
    {
        // Throws before anything is logged or made, so a failed attempt leaves both the call list
        // and statesAlive as they were.
        if (failCreating)
            throw CError(String::fromLatin1Literal("no state"), String());
        m_calls.push_back(name + " createState " + std::to_string(size.width) + "x" + std::to_string(size.height));
        return adopt<ILayerState>(new CState(this, size));
    }

    const std::string name;
    SLayoutSize contentSize;
    bool failCreating = false;
    // Raised and lowered by the constructor and destructor of CState. Dropping a state writes no
    // line to the call list, so this count is how the tests see that a state is gone.
    int32_t statesAlive = 0;

private:
    class CState : public CObject, public virtual ILayerState {
    public:
        // The state holds a counted reference to its layer, so the layer lives at least as long as
        // its states.
        CState(CFakeLayer* layer, CSize size) : m_layer(layer), m_size(size) { ++m_layer->statesAlive; }
        // Members are released after the destructor's body, so m_layer can still be used here even
        // when this state holds the last reference to it.
        ~CState() override { --m_layer->statesAlive; }
        // A copied state would lower statesAlive when it dies without having raised it, so copying
        // is ruled out.
        CState(const CState&) = delete;
        CState& operator=(const CState&) = delete;

        P<ILayer> getLayer() const override { return m_layer; }
        void setSize(CSize size) override
        {
            m_size = size;
            m_layer->m_calls.push_back(m_layer->name + " setSize " + std::to_string(size.width) + "x"
                                       + std::to_string(size.height));
        }
        CSize getSize() const override { return m_size; }
        void paint(IDraw&) override { m_layer->m_calls.push_back(m_layer->name + " paint"); }

    private:
        P<CFakeLayer> m_layer;
        CSize m_size;
    };

    int32_t m_order;
    CallList& m_calls;
};

// One manager on one test window, with a single call list shared by all fake layers. The shared
// list is what lets a test compare the order of calls across layers, not just the calls of each.
class LayerManager : public testing::Test {
protected:
    P<CFakeLayer> layer(const char* name, int32_t order) { return adopt(new CFakeLayer(name, order, calls)); }

    // Applies exactly these layers and forgets the calls made so far.
    bool show(const std::vector<P<CFakeLayer>>& layers)
    {
        const P<CConstArray> shown = adopt(new CConstArray);
        for (const P<CFakeLayer>& each : layers)
            shown->add(PC<IBase>(static_cast<ILayer*>(each.get())));
        // Cleared just before applying, so that afterwards the list holds only what applyLayers
        // caused. A test can therefore compare calls right after show without clearing it first.
        calls.clear();
        return manager->applyLayers(*shown->getConstEnum());
    }
    // Returns the paint calls as a copy, in the order the manager made them. The fake states
    // ignore the draw object, so nothing needs to be checked on it.
    CallList painted()
    {
        calls.clear();
        const P<testsupport::CRecordingDraw> draw = adopt(new testsupport::CRecordingDraw);
        manager->paint(*draw);
        return calls;
    }

    // Declared before the manager because members are destroyed in reverse order: the list is
    // still there while the manager lets go of its layers and states.
    CallList calls;
    // Must stand before the manager, whose initializer takes window.get().
    P<skintest::CLayerTestWindow> window = adopt(new skintest::CLayerTestWindow);
    P<CLayerManager> manager = adopt(new CLayerManager(PFrail<IWindow>(window.get(), false), nullptr));
};

TEST_F(LayerManager, keepsTheLayersInOrderOfValueAndEqualValuesInOrderOfAdding)
{
    // Three layers share the value 2 and are added as c, d, e with others between them. Sorting by
    // value gives a, b and then those three, which must keep their order of adding: "abcde".
    const P<CFakeLayer> layers[] = {layer("c", 2), layer("a", 0), layer("d", 2), layer("b", 1), layer("e", 2)};
    for (const P<CFakeLayer>& each : layers)
        manager->addLayer(each);

    ASSERT_EQ(manager->getLayerCount(), 5);
    std::string order;
    for (int32_t index = 0; index < manager->getLayerCount(); ++index)
        order += dynamic_cast<CFakeLayer&>(*manager->getLayerAt(index)).name;
    EXPECT_EQ(order, "abcde");

    // Handed over in the order of adding, c first, while painting is expected to follow the
    // manager's sorted records.
    show({layers[0], layers[1], layers[2], layers[3], layers[4]});
    EXPECT_EQ(painted(), (CallList{"a paint", "b paint", "c paint", "d paint", "e paint"}));
}

TEST_F(LayerManager, aLayerAddedTwiceIsOneRecordDrawnOnce)
{
    const P<CFakeLayer> twice = layer("twice", 1);
    manager->addLayer(twice);
    manager->addLayer(layer("other", 0));
    manager->addLayer(twice);

    EXPECT_EQ(manager->getLayerCount(), 2);
    // The repeat is tried in the shown list as well as in addLayer, and one state is expected from
    // both. The layer "other" is held but not shown, so it isn't painted.
    show({twice, twice});
    EXPECT_EQ(twice->statesAlive, 1);
    EXPECT_EQ(painted(), (CallList{"twice paint"}));
}

TEST_F(LayerManager, applyingLayersMakesAndDropsOnlyTheStatesThatChange)
{
    const P<CFakeLayer> a = layer("a", 0);
    const P<CFakeLayer> b = layer("b", 1);
    const P<CFakeLayer> c = layer("c", 2);
    // Never added to the manager, so it must get no state even when it is named among the shown
    // layers.
    const P<CFakeLayer> stranger = layer("stranger", 3);
    for (const P<CFakeLayer>& each : {a, b, c})
        manager->addLayer(each);
    // Set while no state exists yet. The manager has to keep the size, as the states made later
    // are expected to start with 30x20.
    manager->setSize(30, 20);

    struct SStep {
        const char* name;
        std::vector<P<CFakeLayer>> shown;
        bool changed;
        CallList calls;
        std::string alive;
    };
    // Each step starts from the states the step before left. In the third, a keeps its state
    // without a call, b loses its state and c gets one. In the fourth, the unknown layer is passed
    // over, but a and c go, so the result is a change with no calls. The last finds nothing left
    // to drop and reports no change.
    const SStep steps[] = {
        {"first", {a, b}, true, {"a createState 30x20", "b createState 30x20"}, "ab"},
        {"the same again", {b, a}, false, {}, "ab"},
        {"one more, one less", {c, a, stranger}, true, {"c createState 30x20"}, "ac"},
        {"a layer not held", {stranger}, true, {}, ""},
        {"nothing", {}, false, {}, ""},
    };
    for (const SStep& step : steps) {
        EXPECT_EQ(show(step.shown), step.changed) << step.name;
        EXPECT_EQ(calls, step.calls) << step.name;
        std::string alive;
        // A name is added only when the layer has exactly one state, so a second state for the
        // same layer would show up as a missing letter.
        for (const P<CFakeLayer>& each : {a, b, c})
            alive += each->statesAlive == 1 ? each->name : "";
        EXPECT_EQ(alive, step.alive) << step.name;
        EXPECT_EQ(stranger->statesAlive, 0) << step.name;
    }
}

TEST_F(LayerManager, anEmptyEnumerationDropsEveryState)
{
    const P<CFakeLayer> a = layer("a", 0);
    const P<CFakeLayer> b = layer("b", 1);
    manager->addLayer(a);
    manager->addLayer(b);
    show({a, b});

    // An empty list is a valid request to show nothing. It counts as a change here because two
    // states existed before.
    EXPECT_TRUE(show({}));
    EXPECT_EQ(a->statesAlive + b->statesAlive, 0);
    EXPECT_EQ(painted(), CallList{});
}

TEST_F(LayerManager, aStateThatCannotBeMadeLeavesTheStatesMadeBefore)
{
    const P<CFakeLayer> a = layer("a", 0);
    const P<CFakeLayer> failing = layer("failing", 1);
    failing->failCreating = true;
    manager->addLayer(a);
    manager->addLayer(failing);

    // The state of a is made before the failing layer is reached. The error passes through
    // applyLayers, and the work done so far is expected to stay and to be painted.
    EXPECT_THROW(show({a, failing}), CError);
    EXPECT_EQ(a->statesAlive, 1);
    EXPECT_EQ(painted(), (CallList{"a paint"}));
}

TEST_F(LayerManager, aNewSizeReachesEveryStateFromTheLastRecordAndTheSameSizeNone)
{
    const P<CFakeLayer> a = layer("a", 0);
    const P<CFakeLayer> b = layer("b", 1);
    const P<CFakeLayer> hidden = layer("hidden", 2);
    for (const P<CFakeLayer>& each : {a, b, hidden})
        manager->addLayer(each);
    show({a, b});
    calls.clear();

    // States are resized from the last record to the first, the reverse of painting. The layer
    // "hidden" has no state and so gets no call.
    manager->setSize(40, 10);
    EXPECT_EQ(calls, (CallList{"b setSize 40x10", "a setSize 40x10"}));

    calls.clear();
    manager->setSize(40, 10);
    EXPECT_EQ(calls, CallList{});

    // Only the height differs from the last size, which must be enough to reach the states again.
    manager->setSize(40, 11);
    EXPECT_EQ(calls, (CallList{"b setSize 40x11", "a setSize 40x11"}));

    // The new state takes the latest size, 40x11, though this layer had no state when the size was
    // set.
    show({hidden});
    EXPECT_EQ(calls, (CallList{"hidden createState 40x11"}));
}

TEST_F(LayerManager, theContentSizeIsTheLargestOfAllLayersShownOrNot)
{
    struct SCase {
        const char* name;
        SLayoutSize first;
        SLayoutSize second;
        SLayoutSize expected;
    };
    // Width and height are chosen separately: 10x4 and 6x8 give 10x8, a size neither layer has. A
    // flag stays set only if both layers set it, so one cleared flag clears it in the result,
    // whichever layer it comes from.
    const SCase cases[] = {
        {"largest per dimension", {10, 4, true, true}, {6, 8, true, true}, {10, 8, true, true}},
        {"a cleared width flag", {10, 4, false, true}, {6, 8, true, true}, {10, 8, false, true}},
        {"a cleared height flag", {10, 4, true, true}, {6, 8, true, false}, {10, 8, true, false}},
    };
    const SLayoutSize limit{70, 30, true, true};
    for (const SCase& c : cases) {
        const P<CFakeLayer> first = layer("first", 0);
        const P<CFakeLayer> second = layer("second", 1);
        first->contentSize = c.first;
        second->contentSize = c.second;
        // The manager is shared by the cases, so the layers of the case before have to go or they
        // would be measured too.
        manager->clearLayers();
        manager->addLayer(first);
        manager->addLayer(second);
        show({first});
        // Drops the createState line that show has just caused. Only the first layer is shown, yet
        // both are expected to be asked for their size, the last record first.
        calls.clear();

        EXPECT_EQ(manager->getContentSize(&limit, false), c.expected) << c.name;
        EXPECT_EQ(calls, (CallList{"second getContentSize 70", "first getContentSize 70"})) << c.name;
    }
}

TEST_F(LayerManager, passesTheLimitAndTheFlagToEveryLayer)
{
    manager->addLayer(layer("a", 0));
    manager->addLayer(layer("b", 1));

    // No layer is shown and nothing is cleared beforehand: the two measuring calls have to be the
    // only entries, so adding a layer must make no calls on it. The null limit leaves the width
    // out of each line.
    manager->getContentSize(nullptr, true);

    EXPECT_EQ(calls, (CallList{"b getContentSize flag", "a getContentSize flag"}));
}

TEST_F(LayerManager, withoutLayersTheContentSizeIsNothing)
{
    // With nothing to measure, both flags stay set and the size is 0 x 0, the neutral start for
    // taking maximums and clearing flags.
    EXPECT_EQ(manager->getContentSize(nullptr, false), (SLayoutSize{0, 0, true, true}));
}

TEST_F(LayerManager, clearingDropsTheLayersWithTheirStates)
{
    const P<CFakeLayer> a = layer("a", 0);
    manager->addLayer(a);
    show({a});

    manager->clearLayers();

    EXPECT_EQ(manager->getLayerCount(), 0);
    EXPECT_EQ(a->statesAlive, 0);
    // Only the test's own reference may remain. The record and the state each hold one while the
    // layer is shown, so a count above 1 would mean that one of them survived the clearing.
    EXPECT_EQ(a->getReferenceCount(), 1);
}

TEST_F(LayerManager, refusesAMissingLayerAndAnIndexOutsideTheRecords)
{
    manager->addLayer(layer("a", 0));

    EXPECT_THROW(manager->addLayer(nullptr), CInvalidArgError);
    // With one record, 0 is the only valid index; an index equal to the count is already refused.
    EXPECT_THROW(manager->getLayerAt(1), CInvalidArgError);
    EXPECT_THROW(manager->getLayerAt(-1), CInvalidArgError);
}

}
