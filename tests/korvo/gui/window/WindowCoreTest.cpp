/*
 * Checks when the windows of a tree get, lose and replace their cores, and which window system
 * makes them. The tests build small subtrees, attach them to a frame that has a core, and then
 * release cores or switch window systems. Both window systems, the link listeners and the menu
 * write into one log, so the expected lines fix the order across all of them; taking the log
 * empties it. The last tests cover missing or unsuitable factories and window systems, and text
 * that has to survive a change of core.
 */
#include "korvo/gui/window/CWindow.h"

#include "korvo/CValueList.h"
#include "korvo/gui/menu/RecordingWindowMenu.h"
#include "support/ErrorText.h"
#include "support/PlainObject.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using korvotest::CRecordingWindowMenu;

namespace {

using Lines = std::vector<std::string>;

class WindowCore : public FakeWindowSystemTest {
protected:
    // Under a parent with a core the child gets its own at once and logs it, so tests that build
    // below the frame drain the log before they begin. The parent keeps the child alive, so the
    // result may be dropped.
    P<CTestWindow> addTo(IWindow* parent, const char* id)
    {
        P<CTestWindow> child = makeWindow(id);
        parent->addChild(child.get(), nullptr);
        return child;
    }

    // A second window system writing into the same log.
    P<CFakeWindowSystem> skin = adopt(new CFakeWindowSystem("skin", native->log));
};

// Writes "<id> linked" and "<id> unlinked" into a call log.
class CLinkListener : public CObject, public IWindowDisplayLinkListener {
public:
    CLinkListener(P<CCallLog> log, std::string label) : m_log(std::move(log)), m_label(std::move(label)) {}

    // The label comes first, so that two listeners on the same window can be told apart in the
    // log.
    void windowLinked(IWindow* window) override { m_log->add(m_label + " " + utf8(window->getID()) + " linked"); }
    void windowUnlinked(IWindow* window) override
    {
        m_log->add(m_label + " " + utf8(window->getID()) + " unlinked");
    }

private:
    P<CCallLog> m_log;
    std::string m_label;
};

}

TEST_F(WindowCore, aWindowUnderAParentWithoutACoreGetsItsCoreWithTheParents)
{
    const P<CTestWindow> panel = makeWindow("panel");
    const P<CTestWindow> child = addTo(panel.get(), "child");
    EXPECT_FALSE(child->hasCore());
    // Without a core on the parent there is nothing to build on, so the call does nothing and
    // raises no error.
    child->ensureCore();
    EXPECT_FALSE(child->hasCore()) << "the parent has no core";
    EXPECT_TRUE(log().take().empty());

    // Attaching to a window with a core makes the cores of the whole subtree, the parent's before
    // the child's.
    frame->addChild(panel.get(), nullptr);
    EXPECT_TRUE(child->hasCore());
    EXPECT_EQ(log().take(), (Lines{"panel create by native", "child create by native"}));
}

TEST_F(WindowCore, coresAreMadeDepthFirstFromTheLastChildAndReleasedInTheSameOrder)
{
    const P<CTestWindow> panel = makeWindow("panel");
    const P<CTestWindow> a = addTo(panel.get(), "a");
    addTo(a.get(), "a1");
    addTo(a.get(), "a2");
    addTo(panel.get(), "b");

    // A window's core comes before those of its children, and siblings go from last to first:
    // panel, then b, then a with a2 and a1.
    frame->addChild(panel.get(), nullptr);
    EXPECT_EQ(log().take(),
              (Lines{"panel create by native", "b create by native", "a create by native", "a2 create by native",
                     "a1 create by native"}));
    frame->removeChild(panel.get());
    // Siblings again go from last to first, but each window now waits for its children, so a
    // follows a2 and a1, and panel is last.
    EXPECT_EQ(log().take(), (Lines{"b destroy", "a2 destroy", "a1 destroy", "a destroy", "panel destroy"}));
}

TEST_F(WindowCore, theDisplayLinkListenersHearOfTheCoresNewestFirst)
{
    const P<CTestWindow> panel = makeWindow("panel");
    addTo(panel.get(), "child");
    const P<CLinkListener> older = adopt(new CLinkListener(native->log, "older"));
    const P<CLinkListener> newer = adopt(new CLinkListener(native->log, "newer"));
    panel->addDisplayLinkListener(older.get());
    // Added through the other method but kept in the same list as the older one, so the
    // newest-first order covers both.
    panel->addKeptDisplayLinkListener(newer.get());

    frame->addChild(panel.get(), nullptr);
    // The listeners hear of the link only when the child has its core too.
    EXPECT_EQ(
        log().take(),
        (Lines{"panel create by native", "child create by native", "newer panel linked", "older panel linked"}));
    panel->releaseCore();
    // The order is mirrored: listeners hear of the unlinking while all the cores still exist.
    EXPECT_EQ(log().take(),
              (Lines{"newer panel unlinked", "older panel unlinked", "child destroy", "panel destroy"}));
    panel->releaseCore();
    EXPECT_TRUE(log().take().empty()) << "nothing to release";

    EXPECT_TRUE(panel->removeDisplayLinkListener(older.get()));
    // The result tells whether the listener was there, so the second removal gives false.
    EXPECT_FALSE(panel->removeDisplayLinkListener(older.get()));
    EXPECT_EQ(panel->enumDisplayLinkListeners()->getCount(), 1);
}

TEST_F(WindowCore, theMenuGetsItsCoresAfterTheChildrenAndLosesThemAfterThem)
{
    const P<CTestWindow> panel = makeWindow("panel");
    addTo(panel.get(), "child");
    const P<CRecordingWindowMenu> menu = adopt(new CRecordingWindowMenu(native->log));
    panel->setMenu(menu.get());
    // The menu learns its window at once, while its cores have to wait for the window's.
    EXPECT_EQ(log().take(), (Lines{"menu setWindow panel"})) << "no core yet";

    frame->addChild(panel.get(), nullptr);
    EXPECT_EQ(log().take(), (Lines{"panel create by native", "child create by native", "menu ensureCore"}));
    EXPECT_TRUE(menu->hasCore());
    panel->releaseCore();
    // The menu lets go between the children and the panel, so its window's core is still there
    // when it does.
    EXPECT_EQ(log().take(), (Lines{"child destroy", "menu releaseCore", "panel destroy"}));
    EXPECT_FALSE(menu->hasCore());
}

TEST_F(WindowCore, aWindowUsesItsOwnWindowSystemElseItsParentsChildrenWindowSystem)
{
    // The third argument is the window's own choice of system; its child names none and takes over
    // the parent's.
    const P<CTestWindow> skinned = makeWindow("skinned", nullptr, skin.get());
    addTo(skinned.get(), "inheriting");
    const P<CTestWindow> panel = makeWindow("panel");
    // Applies to the children only: the panel's own core still comes from native.
    panel->setChildWindowSystem(skin.get());
    addTo(panel.get(), "skinnedChild");

    frame->addChild(skinned.get(), nullptr);
    frame->addChild(panel.get(), nullptr);
    EXPECT_EQ(log().take(),
              (Lines{"skinned create by skin", "inheriting create by skin", "panel create by native",
                     "skinnedChild create by skin"}));
    // The casts give both sides the same pointer type for the comparison.
    EXPECT_EQ(skinned->getEffectiveWindowSystem().get(), static_cast<IWindowSystem*>(skin.get()));
    EXPECT_EQ(skinned->getChildrenWindowSystem().get(), static_cast<IWindowSystem*>(skin.get()));
    EXPECT_EQ(panel->getEffectiveWindowSystem().get(), static_cast<IWindowSystem*>(native.get()));
    EXPECT_EQ(panel->getChildWindowSystem().get(), static_cast<IWindowSystem*>(skin.get()));
    EXPECT_EQ(panel->getChildrenWindowSystem().get(), static_cast<IWindowSystem*>(skin.get()));
    EXPECT_EQ(frame->getEffectiveWindowSystem().get(), static_cast<IWindowSystem*>(native.get()))
        << "a top-level window takes the default";
}

TEST_F(WindowCore, setChildWindowSystemRecreatesTheInheritingChildrenFromTheLastOn)
{
    const P<CTestWindow> panel = addTo(frame.get(), "panel");
    const P<CTestWindow> inheriting = addTo(panel.get(), "inheriting");
    addTo(inheriting.get(), "grandchild");
    // Names the same system it would inherit anyway. What counts is that it chose, so the switch
    // below passes it over.
    const P<CTestWindow> ownChoice = makeWindow("ownChoice", nullptr, native.get());
    panel->addChild(ownChoice.get(), nullptr);
    addTo(panel.get(), "last");
    log().take();

    // Each child is finished before the next is touched: "last" is already back before
    // "inheriting" goes. Within a subtree the grandchild goes before its parent and returns after
    // it.
    panel->setChildWindowSystem(skin.get());
    EXPECT_EQ(log().take(),
              (Lines{"last destroy", "last create by skin", "grandchild destroy", "inheriting destroy",
                     "inheriting create by skin", "grandchild create by skin"}))
        << "the window that chose its own system keeps its core";
    panel->setChildWindowSystem(skin.get());
    EXPECT_TRUE(log().take().empty()) << "the same choice again changes nothing";

    // Null withdraws the choice, so the children follow the panel's own system again, and this
    // counts as a change that remakes their cores.
    panel->setChildWindowSystem(nullptr);
    EXPECT_EQ(panel->getChildrenWindowSystem().get(), static_cast<IWindowSystem*>(native.get()))
        << "back to the window's own";
    EXPECT_EQ(log().take(),
              (Lines{"last destroy", "last create by native", "grandchild destroy", "inheriting destroy",
                     "inheriting create by native", "grandchild create by native"}));
}

TEST_F(WindowCore, setChildWindowSystemWithoutACoreOnlyRecordsTheChoice)
{
    const P<CTestWindow> panel = makeWindow("panel");
    addTo(panel.get(), "child");
    // No child has a core to replace, so the log stays empty and the choice waits until cores are
    // made.
    panel->setChildWindowSystem(skin.get());
    EXPECT_TRUE(log().take().empty());
    EXPECT_EQ(panel->getChildrenWindowSystem().get(), static_cast<IWindowSystem*>(skin.get()));
}

TEST_F(WindowCore, recreateCoreKeepsTheCoreOfAWindowThatChoseItsWindowSystem)
{
    const P<CTestWindow> ownChoice = makeWindow("ownChoice", nullptr, native.get());
    frame->addChild(ownChoice.get(), nullptr);
    const P<CTestWindow> inheriting = addTo(frame.get(), "inheriting");
    const P<CTestWindow> loose = makeWindow("loose");
    log().take();

    // Has no effect, because this window named its own system and a change further up cannot
    // concern it.
    ownChoice->recreateCore();
    // A window without a core is not given one here; there is nothing to recreate.
    loose->recreateCore();
    EXPECT_TRUE(log().take().empty());
    inheriting->recreateCore();
    EXPECT_EQ(log().take(), (Lines{"inheriting destroy", "inheriting create by native"}));
}

TEST_F(WindowCore, setWindowSystemMakesANewCoreFromTheNewSystem)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    log().take();
    // Unlike recreateCore, this changes the window's own choice, so the old core goes even though
    // the window now names a system.
    window->setWindowSystem(skin.get());
    EXPECT_EQ(log().take(), (Lines{"w destroy", "w create by skin"}));
    EXPECT_EQ(window->getWindowSystem().get(), static_cast<IWindowSystem*>(skin.get()));
    // The same system again keeps the core; otherwise the log would show it destroyed and made
    // anew.
    window->setWindowSystem(skin.get());
    EXPECT_TRUE(log().take().empty());
    // Without a choice of its own the window falls back to what its parent gives, which is native.
    window->setWindowSystem(nullptr);
    EXPECT_EQ(log().take(), (Lines{"w destroy", "w create by native"}));
}

TEST_F(WindowCore, releaseAndDetachDropTheCoresOfTheWholeSubtree)
{
    const P<CTestWindow> panel = addTo(frame.get(), "panel");
    const P<CTestWindow> child = addTo(panel.get(), "child");
    log().take();
    panel->detachCore();
    EXPECT_EQ(log().take(), (Lines{"child destroy", "panel destroy"}));
    EXPECT_FALSE(child->hasCore());
    // The frame still has its core, so the panel can get one again, and its child follows without
    // a call of its own.
    panel->ensureCore();
    EXPECT_EQ(log().take(), (Lines{"panel create by native", "child create by native"}));
    // Started at the top, the release takes the frame's own core as well, after all those below
    // it.
    frame->releaseCore();
    EXPECT_EQ(log().take(), (Lines{"child destroy", "panel destroy", "frame destroy"}));
}

TEST_F(WindowCore, theHostAndPlatformCoresAreTheCoresAnswersAndNullWithoutOne)
{
    const P<CTestWindow> window = makeWindow("w");
    // With no core to ask, all four getters answer null instead of raising an error.
    EXPECT_FALSE(window->getHostCore());
    EXPECT_FALSE(window->getHostCoreConst());
    EXPECT_FALSE(window->getPlatformCore());
    EXPECT_FALSE(window->getPlatformCoreConst());
    frame->addChild(window.get(), nullptr);
    ICoreWindow* core = coreOf(window.get());
    EXPECT_EQ(window->getHostCore().get(), core);
    EXPECT_EQ(window->getHostCoreConst().get(), core);
    EXPECT_EQ(window->getPlatformCoreConst().get(), core);
    // getHostCore and getHostCoreConst each raised this count by one.
    EXPECT_EQ(coreOf(window.get())->queries["getHostCore"], 2) << "both forms ask the non-const form";
}

TEST_F(WindowCore, aMissingFactoryLeavesTheWindowWithoutACoreAndWithItsState)
{
    const P<CFakeWindowSystem> empty = adopt(new CFakeWindowSystem("empty"));
    const String key = String::fromLatin1Literal(coreTestWindowFactoryKey);
    // Takes away the factory the fake system starts with. The removal needs the key and the
    // registered factory, and true confirms that it was found.
    EXPECT_TRUE(empty->removeCoreWindowFactory(key, empty->findCoreWindowFactory(key).get()));
    const P<CTestWindow> window = makeWindow("w", nullptr, empty.get());
    window->setText(String::fromLatin1Literal("kept"));

    // The error leaves addChild, yet the window is attached by then: the checks below find its
    // parent and its text in place and only the core missing.
    EXPECT_EQ(errorText<CNoSuchObjectError>([&] { frame->addChild(window.get(), nullptr); }),
              "No core window factory of type korvo.gui.CoreTestWindowFactory was found.");
    EXPECT_FALSE(window->hasCore());
    EXPECT_EQ(window->getParent().get(), static_cast<IWindow*>(frame.get()));
    EXPECT_EQ(utf8(window->getText()), "kept");
    EXPECT_FALSE(window->getEffectiveWindowSystem()) << "no system made a core";

    // A failed attempt does not settle the matter: trying again looks for the factory anew and
    // reports the same error.
    EXPECT_EQ(errorText<CNoSuchObjectError>([&] {
                  window->setWindowSystem(empty.get());
                  window->ensureCore();
              }),
              "No core window factory of type korvo.gui.CoreTestWindowFactory was found.");
}

TEST_F(WindowCore, aFactoryOfAnotherKindIsACastError)
{
    const P<CFakeWindowSystem> odd = adopt(new CFakeWindowSystem("odd"));
    const String key = String::fromLatin1Literal(coreTestWindowFactoryKey);
    odd->removeCoreWindowFactory(key, odd->findCoreWindowFactory(key).get());
    // The key is found this time, but the object behind it is no factory for this window, so the
    // cast fails and not the lookup.
    odd->addCoreWindowFactory(key, adopt<IBase>(new CForeignFactory));
    const P<CTestWindow> window = makeWindow("w", nullptr, odd.get());
    EXPECT_THROW(frame->addChild(window.get(), nullptr), CCastError);
    EXPECT_FALSE(window->hasCore());
}

// Guards the fault that a window without an effective window system (no
// default set) made its core through a null pointer.
TEST_F(WindowCore, aWindowWithoutAWindowSystemRaisesNoSuchObject)
{
    const ScopedDefaultWindowSystem noDefault(nullptr);
    // A top-level window has no parent to inherit from, so without a default it has no system at
    // all.
    const P<CTestTopLevelWindow> lonely = makeWindow<CTestTopLevelWindow>("lonely");
    addTo(lonely.get(), "child");
    EXPECT_EQ(errorText<CNoSuchObjectError>([&] { lonely->ensureCore(); }),
              "No window system is available for this window.");
    EXPECT_FALSE(lonely->hasCore());
    EXPECT_FALSE(lonely->getEffectiveWindowSystem());

    lonely->setWindowSystem(skin.get());
    // The core is there without another ensureCore: setting a system on a top-level window makes
    // it.
    EXPECT_TRUE(lonely->hasCore()) << "a window system of its own will do";
}

TEST_F(WindowCore, releasingACoreKeepsItsTextAndANewCoreShowsIt)
{
    const P<CTestWindow> field = addTo(frame.get(), "field");
    // Changes the text in the core, as typing would, and not through the window's setText.
    coreOf(field.get())->typeText(String::fromLatin1Literal("typed"));
    // The old core is destroyed here, so the window must have taken over the typed text before
    // that.
    field->setWindowSystem(skin.get());
    // Asks for the core again, because the one that was typed into is gone; this one came from
    // skin and got its text from the window.
    EXPECT_EQ(utf8(coreOf(field.get())->text), "typed");
}
