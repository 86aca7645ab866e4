// Tab along a frame's window sequence that holds a select group: the group
// is one stop, entered at its selected field and left from any member; a
// frame that opens focuses its first stop.
#include "korvo/gui/widgets/ButtonFamilyFixture.h"

#include "korvo/Array.h"
#include "korvo/gui/widgets/CButton.h"
#include "korvo/gui/widgets/CSelectField.h"
#include "korvo/gui/window/CCycleWindowSequence.h"
#include "korvo/gui/window/FocusCycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace buttontest;

namespace {

// The frame's sequence a, b (one select group), ok, cancel.
class FocusCycle : public ButtonFamilyTest {
protected:
    // Both fields belong to two rings: the group of a and b, and the frame's sequence of all four
    // windows. The order of all() becomes the order of the sequence, which the expected stops
    // depend on. The log is emptied last so that nothing from the setup counts as a focus move.
    FocusCycle()
    {
        frame->setVisible(true);
        const P<CArray> fields = adopt(new CArray);
        const P<CArray> members = adopt(new CArray);
        for (IWindow* window : all()) {
            frame->addChild(window, nullptr);
            members->add(P<IBase>(window));
            if (window == a.get() || window == b.get())
                fields->add(P<IBase>(window));
        }
        group->addWindows(fields->getEnum().get());
        sequence->addWindows(members->getEnum().get());
        for (IWindow* window : all())
            window->setWindowSequence(sequence.get());
        // The frame carries the sequence without being a member of it.
        frame->setWindowSequence(sequence.get());
        a->setSelectGroup(group.get());
        b->setSelectGroup(group.get());
        log().take();
    }

    std::vector<IWindow*> all() const { return {a.get(), b.get(), ok.get(), cancel.get()}; }

    // The IDs of the windows given the focus since the last look.
    std::vector<std::string> focused()
    {
        // Reading empties the log, so a second call with no move between gives an empty list. A
        // line such as "b setFocus" yields "b", the text before the first space.
        std::vector<std::string> ids;
        for (const std::string& line : log().take())
            if (line.ends_with(" setFocus"))
                ids.push_back(line.substr(0, line.find(' ')));
        return ids;
    }

    // These members are initialised before the constructor body runs, and the body uses them all.
    const P<CSelectField> a = make<CSelectField>("a");
    const P<CSelectField> b = make<CSelectField>("b");
    const P<CButton> ok = make<CButton>("ok");
    const P<CButton> cancel = make<CButton>("cancel");
    const P<CCycleWindowSequence> group = createCycleWindowSequence();
    const P<CCycleWindowSequence> sequence = createCycleWindowSequence();
};

TEST_F(FocusCycle, theSelectGroupIsOneStopEnteredAtItsSelectedField)
{
    // A null selected means that neither field is selected, and selectedEnabled then has no
    // effect.
    struct SCase {
        const char* name;
        IWindow* from;
        bool backwards;
        CSelectField* selected;
        bool selectedEnabled;
        const char* expected;
    };
    // Going back from b with a selected, the previous member is a, but it is in the same group, so
    // the walk passes it and wraps round to cancel. Starting from the frame, which is no member,
    // the walk begins at the front and enters the group at b. With a selected but disabled, going
    // back from ok meets b first and stops there.
    const SCase cases[] = {
        {"back from ok to the selected field", ok.get(), true, b.get(), true, "b"},
        {"back from ok, none selected: the field met first", ok.get(), true, nullptr, true, "b"},
        {"on from cancel round to the selected field", cancel.get(), false, a.get(), true, "a"},
        {"on from cancel round, none selected: the field met first", cancel.get(), false, nullptr, true, "a"},
        {"on from cancel to b, the selected", cancel.get(), false, b.get(), true, "b"},
        {"on from a, b selected: out of the group", a.get(), false, b.get(), true, "ok"},
        {"back from b, a selected: out of the group", b.get(), true, a.get(), true, "cancel"},
        {"from the frame: the group's selected field first", frame.get(), false, b.get(), true, "b"},
        {"a disabled selected field: the field met first", ok.get(), true, a.get(), false, "b"},
    };
    for (const SCase& c : cases) {
        // The rows share one fixture, so the selection of the row before must be cleared first.
        a->setSelected(false);
        b->setSelected(false);
        if (c.selected) {
            c.selected->setSelected(true);
            c.selected->setEnabled(c.selectedEnabled);
        }
        log().take();
        cycleFocusFrom(c.from, sequence.get(), c.backwards);
        // The list must hold exactly one ID, so a focus that touched another window on the way
        // would fail as well.
        EXPECT_EQ(focused(), std::vector<std::string>{c.expected}) << c.name;
        // Enabled again for later rows, which may use the same field.
        if (c.selected)
            c.selected->setEnabled(true);
    }
}

// The arrow keys walk the group itself: no member is skipped there.
TEST_F(FocusCycle, walkingTheGroupItselfMovesToTheNextField)
{
    // The ring walked is now the group, a and b. The step on from b wraps to a although b is
    // selected, and the step back from a wraps to b.
    b->setSelected(true);
    log().take();
    cycleFocusFrom(b.get(), group.get(), false);
    EXPECT_EQ(focused(), std::vector<std::string>{"a"});
    cycleFocusFrom(a.get(), group.get(), true);
    EXPECT_EQ(focused(), std::vector<std::string>{"b"});
}

TEST_F(FocusCycle, aFrameThatOpensFocusesItsFirstStopUnlessAMemberHasTheFocus)
{
    b->setSelected(true);
    log().take();
    focusFirstMember(frame.get());
    EXPECT_EQ(focused(), std::vector<std::string>{"b"});
    // ok now has the focus and b no longer does. ok is not the first stop, yet any focused member
    // is enough for the call to leave the focus where it is.
    ok->setHasFocus(true);
    b->setHasFocus(false);
    focusFirstMember(frame.get());
    EXPECT_EQ(focused(), std::vector<std::string>{});
}

}
