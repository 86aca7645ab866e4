// The skinned select field: a click selects it and its group deselects the
// others; a click on the selected field shows the press but changes
// nothing.
#include "CheckControlTestSupport.h"

#include "korvo/Array.h"
#include "korvo/Callbacks.h"
#include "korvo/gui/window/CCycleWindowSequence.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;
using namespace skintest;
using testsupport::utf8;

namespace {

// Notes "id selected" or "id deselected" for each call.
class CCallbackLog : public CObject {
public:
    // Asks the field for its selection during the call, so each entry shows the value the field
    // has by then. The entries keep the order of the calls, which the tests compare as well.
    void called(IBase* sender)
    {
        const ISelectField* field = cast<ISelectField>(sender);
        calls.push_back(utf8(field->getID()) + (field->isSelected() ? " selected" : " deselected"));
    }

    std::vector<std::string> calls;
};

// Three fields side by side in one group, each with a logging callback.
class SkinnedSelectField : public CheckControlTest {
protected:
    // Leaves every test with field "a" selected and an empty log. The fields start at x 10, 60 and
    // 110 and are 40 wide, so 10 pixels lie between neighbours.
    SkinnedSelectField()
    {
        useSkins();
        const P<IArray> members = newArray();
        const char* ids[] = {"a", "b", "c"};
        for (int32_t index = 0; index < 3; ++index) {
            fields.push_back(addSelectField({10 + 50 * index, 20, 40, 30}));
            // Must be read right after its field is added, since the next field replaces the
            // factory's last core. This keeps cores[i] paired with fields[i].
            cores.push_back(selectFieldFactory->last);
            fields.back()->setID(String::fromLatin1Literal(ids[index]));
            // Goes by way of IWindow, so the array holds the IBase of the field's window
            // interface.
            members->add(P<IBase>(static_cast<IWindow*>(fields.back().get())));
        }
        group->addWindows(members->getEnum().get());
        for (const P<CSelectField>& field : fields) {
            field->setSelectGroup(group.get());
            addCallback(field->getCallbacks(), makeMethodCallback(callbacks.get(), &CCallbackLog::called));
        }
        // Selecting the first field also calls its callback, which is already attached, so the log
        // is cleared afterwards.
        fields[0]->setSelected(true);
        callbacks->calls.clear();
    }

    // Lies 10 pixels in from the field's left and top edges: index 2 gives (120, 30) inside the
    // field at (110, 20).
    static CPoint pointIn(int32_t index) { return {20 + 50 * index, 30}; }
    std::vector<bool> selection() const
    {
        return {fields[0]->isSelected(), fields[1]->isSelected(), fields[2]->isSelected()};
    }

    P<CCycleWindowSequence> group = createCycleWindowSequence();
    std::vector<P<CSelectField>> fields;
    // Plain pointers that own nothing; they are valid only as long as the cores of the added
    // fields live.
    std::vector<CCoreSelectField*> cores;
    P<CCallbackLog> callbacks = adopt(new CCallbackLog);
};

TEST_F(SkinnedSelectField, aClickSelectsTheFieldAndTheGroupDeselectsTheFormerOne)
{
    EXPECT_EQ(cores[0]->getState(), checkStateCheckedNormal);
    moveTo(pointIn(1));
    press(pointIn(1));
    EXPECT_EQ(shownLayers(*cores[1]), (std::vector<std::string>{"state 3", "5>3"}));
    release(pointIn(1));

    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(shownLayers(*cores[1]), (std::vector<std::string>{"state 1", "3>1"}));
    // The former field goes straight from 0 to 4. It shows no pressed state, since the press was
    // on its neighbour, and no hover, since the pointer is there too.
    EXPECT_EQ(shownLayers(*cores[0]), (std::vector<std::string>{"state 4", "0>4"}));
    EXPECT_FALSE(cores[0]->isSelected());
    EXPECT_TRUE(cores[1]->isSelected());
    // The order counts: the former field reports before the new one.
    EXPECT_EQ(callbacks->calls, (std::vector<std::string>{"a deselected", "b selected"}));
}

TEST_F(SkinnedSelectField, aClickOnTheSelectedFieldShowsThePressButChangesNothing)
{
    moveTo(pointIn(0));
    // The press shows the unchecking state 7 although the release won't deselect. A check box
    // would clear its flag at that point; here the release goes back to 1 and no callback runs.
    press(pointIn(0));
    EXPECT_EQ(shownLayers(*cores[0]), (std::vector<std::string>{"state 7", "1>7"}));
    release(pointIn(0));

    EXPECT_EQ(shownLayers(*cores[0]), (std::vector<std::string>{"state 1", "7>1"}));
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(cores[1]->getState(), checkStateUncheckedNormal);
    EXPECT_TRUE(callbacks->calls.empty());
}

TEST_F(SkinnedSelectField, leavingWithTheButtonHeldSelectsNothing)
{
    moveTo(pointIn(2));
    press(pointIn(2));
    EXPECT_EQ(cores[2]->getState(), checkStateChecking);
    // The pressed state ends as the pointer leaves, and the release outside reaches no field, so
    // the group keeps "a".
    moveTo(outside);
    release(outside);
    EXPECT_EQ(cores[2]->getState(), checkStateUncheckedNormal);
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(callbacks->calls.empty());
}

TEST_F(SkinnedSelectField, theProgramsSelectionMovesTheStatesOfTheGroup)
{
    // The pointer never enters a field here, so both states are normal ones. The group deselects
    // "a" and the callbacks run in the same order as after a click.
    fields[2]->setSelected(true);
    EXPECT_EQ(cores[2]->getState(), checkStateCheckedNormal);
    EXPECT_EQ(cores[0]->getState(), checkStateUncheckedNormal);
    EXPECT_EQ(callbacks->calls, (std::vector<std::string>{"a deselected", "c selected"}));
}

TEST_F(SkinnedSelectField, takesTheFrontsValueWhenItsCoreIsMade)
{
    // Built by hand so that the selection is set before the field joins the panel. Its core
    // therefore can't learn the value from a later change and has to read it from the front.
    const auto field = adopt(new CSelectField(nullptr, skinned.get()));
    field->setSelected(true);
    field->setRect({10, 100, 40, 30});
    panel->addChild(field.get(), nullptr);
    EXPECT_TRUE(selectFieldFactory->last->isSelected());
    EXPECT_EQ(selectFieldFactory->last->getState(), checkStateCheckedNormal);
}

}
