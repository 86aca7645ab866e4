/*
 * Exercises the helper functions around the layout builder: attaching a callback to a button found
 * by ID, switching visibility below a window, looking up window systems and registering component
 * kinds. Except for the window system lookup, a test loads a small XML layout through the shared
 * fixture, builds an element by its ID and then checks what the helper did to the result. Kind
 * registrations are changed by the last test, which removes its own kind again before it ends.
 */
#include "GUIBuilderTestSupport.h"

#include "korvo/gui/builder/GUIBuilder.h"
#include "korvo/gui/window/WindowSystemTable.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace guibuildertest;
using testsupport::utf8;

namespace {

class CPressCounter : public CObject {
public:
    void pressed(IBase*) { ++presses; }
    int presses = 0;
};

using GUIBuilderTools = GUIBuilderTest;

TEST_F(GUIBuilderTools, connectButtonByIDConnectsButtonsOnly)
{
    loadMain("<root><textfield id='dialog'><layoutgroup><button id='ok'/></layoutgroup><textfield id='label'/>"
             "</textfield></root>");
    const P<IWindow> dialog = build("dialog", frame.get());
    const P<CPressCounter> counter = adopt(new CPressCounter);
    const CCallbackRecord record = makeMethodCallback(counter.get(), &CPressCounter::pressed);

    EXPECT_TRUE(connectButtonByID(dialog.get(), String("ok"), record));
    auto* ok = dynamic_cast<CButton*>(dialog->findChildByID(String("ok"), true).get());
    ASSERT_NE(ok, nullptr);
    // The callbacks are run by hand instead of simulating a click, so the count depends only on
    // whether the record was attached to this button.
    callCallbacks(ok->getCallbacks(), ok);
    EXPECT_EQ(counter->presses, 1);

    EXPECT_FALSE(connectButtonByID(dialog.get(), String("label"), record));
    EXPECT_FALSE(connectButtonByID(dialog.get(), String("missing"), record));
    // Going from 1 to exactly 2 shows that the two refused calls did not attach the record to this
    // button a second time.
    callCallbacks(ok->getCallbacks(), ok);
    EXPECT_EQ(counter->presses, 2);
}

TEST_F(GUIBuilderTools, setGroupVisibleReachesEveryWindowBelow)
{
    loadMain("<root><textfield id='top'><layoutgroup><textfield id='a'><textfield id='deep'/></textfield>"
             "</layoutgroup><textfield id='b'/></textfield></root>");
    const P<IWindow> top = build("top", frame.get());
    // Shown first, so that the later false comes from setGroupVisible and not from a window's
    // initial state.
    for (const char* id : {"a", "deep", "b"})
        top->findChildByID(String::fromLatin1(id), true)->setVisible(true);
    setGroupVisible(top.get(), false);
    for (const char* id : {"a", "deep", "b"})
        EXPECT_FALSE(top->findChildByID(String::fromLatin1(id), true)->isVisible()) << id;
    // The window passed in keeps its own state; only those below it are switched.
    EXPECT_TRUE(top->isVisible());
    setGroupVisible(top.get(), true);
    EXPECT_TRUE(top->findChildByID(String("deep"), true)->isVisible());
}

TEST_F(GUIBuilderTools, windowSystemEntriesAreFoundByTheirExactName)
{
    ASSERT_NE(findWindowSystemEntry(String("default")), nullptr);
    EXPECT_EQ(findWindowSystemEntry(String("default"))->get(), static_cast<IWindowSystem*>(native.get()));
    // Unlike component kinds, window system names are compared with their letter case.
    EXPECT_EQ(findWindowSystemEntry(String("Default")), nullptr);
    EXPECT_EQ(getWindowSystem(String("nowhere")), nullptr);
}

}

namespace {

TEST_F(GUIBuilderTools, kindsCanBeRegisteredAndRemovedByAnyCase)
{
    loadMain("<root><Gadget id='gadget'/></root>");
    registerComponentKind(String("GADGET"), makeButton);
    EXPECT_NE(dynamic_cast<CButton*>(build("gadget", frame.get()).get()), nullptr);
    // Registering the same name in another letter case replaces the earlier maker, so the element
    // stops producing a button.
    registerComponentKind(String("gadget"), makeTextField);
    EXPECT_EQ(dynamic_cast<CButton*>(build("gadget", frame.get()).get()), nullptr);
    EXPECT_TRUE(unregisterComponentKind(String("Gadget")));
    // The name has a single entry whatever its case, so the first removal leaves nothing for the
    // second.
    EXPECT_FALSE(unregisterComponentKind(String("gadget")));
    EXPECT_EQ(errorOf([&] { build("gadget", frame.get()); }), "Unknown component type: gadget.");
}

}
