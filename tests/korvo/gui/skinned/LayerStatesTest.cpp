// The "states" and "transitions" lists of layers: which lists a layer joins,
// and the lists that are refused with the line of the layer.
#include "SkinTestSupport.h"

#include "korvo/Cast.h"
#include "korvo/gui/skinned/Skins.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui::skin;
using testsupport::utf8;

namespace {

// Line 4 holds the button skin's layer; a second layer, when given, line 5.
std::string buttonWithLayers(const std::string& layer, const std::string& secondLayer = "")
{
    return "<skinpackage>\n<skininfo name=\"t\"/>\n<skinset id=\"s\">\n<buttonskin id=\"b\">" + layer + "\n"
        + secondLayer + "</buttonskin></skinset></skinpackage>";
}

std::string textLayer(const std::string& attributes)
{
    return "<textlayer " + attributes + "/>";
}

int32_t count(const P<IConstEnum>& layers)
{
    // Counting moves the enumeration to its end, so the same one can't be counted or read again;
    // the tests ask the skin for a new one each time.
    int32_t n = 0;
    for (; layers->hasMoreElements(); layers->next())
        ++n;
    return n;
}

int32_t orderOf(const PC<IBase>& layer)
{
    const auto* definition = dynamic_cast<const ILayer*>(layer.get());
    // An element that isn't a layer gives -1, which can't be mistaken for a real order, as those
    // start at 0.
    return definition ? definition->getOrder() : -1;
}

class LayerStates : public skintest::SkinPackageFixture {
protected:
    // The package is held only by a local reference, so callers go on using the skin after that
    // reference has gone.
    P<IButtonSkin> loadButton() const
    {
        const P<ISkinPackage> package = loadPackage();
        return cast<IButtonSkin>(
            package->getSkinSet(String::fromLatin1Literal("s"))->getSkin(String::fromLatin1Literal("b")).get());
    }
    // Bit i set when state i lists a layer.
    static int stateMask(const IButtonSkin& skin)
    {
        // A button has four states: bit 0 is normal, 1 hover, 2 down and 3 disabled. The binary
        // masks in the tests read from right to left in that order.
        int mask = 0;
        for (int32_t state = 0; state < 4; ++state)
            mask |= count(skin.getStateLayers(state)) > 0 ? 1 << state : 0;
        return mask;
    }
    // Bit from * 4 + to set when that transition lists a layer.
    static int transitionMask(const IButtonSkin& skin)
    {
        // Four states give 16 pairs, so a full mask is 0xFFFF. Each hex digit holds the targets of
        // one starting state, with normal as the lowest digit.
        int mask = 0;
        for (int32_t from = 0; from < 4; ++from) {
            for (int32_t to = 0; to < 4; ++to)
                mask |= count(skin.getTransitionLayers(from, to)) > 0 ? 1 << (from * 4 + to) : 0;
        }
        return mask;
    }
};

TEST_F(LayerStates, addsTheLayerToTheNamedStatesAndPairs)
{
    struct SCase {
        const char* attributes;
        int states;
        int transitions;
    };
    // Spaces around names, commas and the hyphen don't count. A star on the left takes all
    // starting states: '*-down' sets bit 2 in each group of four, hence 0x4444. 'hover - down' is
    // 1 * 4 + 2 = bit 6, and 'down-normal' is 2 * 4 + 0 = bit 8.
    const SCase cases[] = {
        {"states='normal, hover'", 0b0011, 0},
        {"states=' normal ,hover '", 0b0011, 0},
        {"states='*'", 0b1111, 0},
        {"states='disabled'", 0b1000, 0},
        {"transitions='*-*'", 0, 0xFFFF},
        {"transitions='normal-*'", 0, 0x000F},
        {"transitions='*-down'", 0, 0x4444},
        {"transitions=' hover - down '", 0, 1 << 6},
        {"states='down' transitions='down-normal,normal-down'", 0b0100, 1 << 8 | 1 << 2},
    };
    for (const SCase& c : cases) {
        writeSkin(buttonWithLayers(textLayer(c.attributes)));
        const P<IButtonSkin> skin = loadButton();
        ASSERT_TRUE(skin) << c.attributes;
        // Both masks are checked in each case, so a layer that names only states must not turn up
        // in a transition, nor the other way round.
        EXPECT_EQ(stateMask(*skin), c.states) << c.attributes;
        EXPECT_EQ(transitionMask(*skin), c.transitions) << c.attributes;
    }
}

TEST_F(LayerStates, refusesBadListsWithTheLayersLine)
{
    struct SCase {
        const char* attributes;
        const char* expected;
    };
    // The message ends with the name of the attribute at fault, which each case adds.
    const std::string invalid = "Invalid XML attribute in skin.xml, line 4, element textlayer: ";
    // The lists break one of three rules: each item must be complete and separated by a comma,
    // each name must be known and spelled in its exact case, and no state or pair may be named
    // twice. A star counts as naming all it covers, so '*,hover' repeats hover and
    // 'normal-*,normal-normal' repeats the pair from normal to normal.
    const SCase cases[] = {
        {"states='normal hover'", "states"},
        {"states='normal,,hover'", "states"},
        {"states='normal,'", "states"},
        {"states=''", "states"},
        {"states='normal,normal'", "states"},
        {"states='*,hover'", "states"},
        {"states='*,*'", "states"},
        {"states='Normal'", "states"},
        {"transitions='normal'", "transitions"},
        {"transitions='normal-'", "transitions"},
        {"transitions='-down'", "transitions"},
        {"transitions='normal-drag'", "transitions"},
        {"transitions='*-*,down-normal'", "transitions"},
        {"transitions='*-*,normal-hover'", "transitions"},
        {"transitions='normal-*,normal-normal'", "transitions"},
    };
    for (const SCase& c : cases) {
        writeSkin(buttonWithLayers(textLayer(c.attributes)));
        EXPECT_EQ(packageError(), invalid + c.expected) << c.attributes;
    }
}

TEST_F(LayerStates, aLayerNeedsStatesOrTransitions)
{
    // The layer has neither attribute, so it could never be shown on a button. This is reported as
    // an error of the layer's line, not of an attribute.
    writeSkin(buttonWithLayers(textLayer("")));

    EXPECT_EQ(packageError(),
              "XML error in skin.xml, line 4: layers must be associated with states and/or transitions");
}

TEST_F(LayerStates, eachLayerReachesAPairOnceOfItsOwn)
{
    // Within one layer this overlap is refused as a repeat; spread over two layers it is allowed.
    // The pair from down to normal then lists both layers, while the opposite pair lists only the
    // first.
    writeSkin(buttonWithLayers(textLayer("transitions='*-*'"), textLayer("transitions='down-normal'")));

    const P<IButtonSkin> skin = loadButton();

    EXPECT_EQ(count(skin->getTransitionLayers(2, 0)), 2);
    EXPECT_EQ(count(skin->getTransitionLayers(0, 2)), 1);
}

TEST_F(LayerStates, numbersLayersInDocumentOrderSkippingOtherElements)
{
    // The elements note and other are neither refused nor counted. The three layers get 0, 1 and
    // 2, numbered across the whole skin and not per state, so the only hover layer has order 2.
    writeSkin(buttonWithLayers("<note/>" + textLayer("states='normal'"),
                               "<other/>" + textLayer("states='normal'") + textLayer("states='hover'")));

    const P<IButtonSkin> skin = loadButton();
    std::vector<int32_t> orders;
    // The loop has no step of its own because next both returns the element and moves on.
    for (const P<IConstEnum> layers = skin->getStateLayers(0); layers->hasMoreElements();)
        orders.push_back(orderOf(layers->next()));
    const P<IConstEnum> hover = skin->getStateLayers(1);

    EXPECT_EQ(orders, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(orderOf(hover->next()), 2);
    // A pair that no layer names gives an empty enumeration, not an error.
    EXPECT_EQ(count(skin->getTransitionLayers(3, 1)), 0);
}

TEST_F(LayerStates, stateIndexesOutsideTheKindAreRefused)
{
    writeSkin(buttonWithLayers(textLayer("states='normal'")));
    const P<IButtonSkin> skin = loadButton();

    // The valid indexes are 0 to 3, so 4 is the first one refused.
    EXPECT_THROW(skin->getStateLayers(4), CInvalidArgError);
    EXPECT_THROW(skin->getStateLayers(-1), CInvalidArgError);
    // The target has to be checked by itself: counted as from * 4 + to, this pair would be 4,
    // which is also the number of the valid pair from hover to normal.
    EXPECT_THROW(skin->getTransitionLayers(0, 4), CInvalidArgError);
}

TEST_F(LayerStates, eachKindHasItsOwnStateNames)
{
    // The names checked_hover and unchecking belong to check boxes and aren't among the button's
    // four. The field skin takes a layer with an unknown state name and one with no states at all,
    // both of which a button skin refuses.
    writeSkin("<skinpackage><skininfo name='t'/><skinset id='s'>"
              "<checkboxskin id='c'><textlayer states='unchecking,checked_hover'/></checkboxskin>"
              "<selectfieldskin id='f'><textlayer states='*'/></selectfieldskin>"
              "<fieldskin id='x'><textlayer states='bogus'/><textlayer/></fieldskin>"
              "</skinset></skinpackage>");

    const P<ISkinPackage> package = loadPackage();
    const PC<ISkinSet> set = package->getSkinSet(String::fromLatin1Literal("s"));
    const P<ICheckBoxSkin> checkBox = cast<ICheckBoxSkin>(set->getSkin(String::fromLatin1Literal("c")).get());
    const P<ISelectFieldSkin> select = cast<ISelectFieldSkin>(set->getSkin(String::fromLatin1Literal("f")).get());
    const P<IFieldSkin> field = cast<IFieldSkin>(set->getSkin(String::fromLatin1Literal("x")).get());

    // The lines below use all three skins through their pointers, so the test has to stop here if
    // one of them is null.
    ASSERT_TRUE(checkBox && select && field);
    // The two names fill indexes 1 and 7 and leave 0 empty. Index 7 would be out of range for a
    // button.
    EXPECT_EQ(count(checkBox->getStateLayers(7)), 1);
    EXPECT_EQ(count(checkBox->getStateLayers(1)), 1);
    EXPECT_EQ(count(checkBox->getStateLayers(0)), 0);
    EXPECT_EQ(count(select->getStateLayers(7)), 1);
    // A field skin is asked for its layers as one list without a state, and both layers are in it
    // whatever their states attribute says.
    EXPECT_EQ(count(field->getLayers()), 2);
}

}
