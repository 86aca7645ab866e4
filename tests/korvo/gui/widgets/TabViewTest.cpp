/*
 * Drives CTabView on a fake window system and compares three records of each step: the view's own
 * state, the callbacks written to heard, and the lines its recording core writes to the log.
 * viewOf builds a view that has no core yet; adding it to frame creates one, and from then on
 * changes of the view are logged. Tests clear heard and take the log just before the step they
 * look at, so that the expectations see that step alone.
 */
#include "korvo/gui/widgets/CTabView.h"

#include "korvo/Errors.h"
#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/layout/CLayerLayout.h"
#include "korvo/gui/widgets/CTabViewPage.h"
#include "korvo/gui/window/GuiKeys.h"
#include "support/PlainObject.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingTabViewCore.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

using Lines = std::vector<std::string>;

// Writes "<name> <active index>" for each callback call.
class CActivationRecorder : public CObject {
public:
    CActivationRecorder(const char* name, Lines& heard) : m_name(name), m_heard(heard) {}

    // The index is read from the view while the callback runs, so a recorded line also proves that
    // the view had already switched when it called.
    void activated(IBase* sender)
    {
        const auto* view = dynamic_cast<ITabView*>(sender);
        m_heard.push_back(m_name + " " + (view ? std::to_string(view->getActivePageIndex()) : "not a view"));
    }

private:
    std::string m_name;
    // Refers to the fixture's list, so several recorders write into one sequence and their order
    // can be compared.
    Lines& m_heard;
};

// Builds views with a recorder attached and turns their pages into short texts, so that a whole
// view is compared in one expectation.
class TabView : public FakeWindowSystemTest {
protected:
    // A view with one page per text and a callback "heard" on it.
    P<CTabView> viewOf(std::initializer_list<const char*> texts, const char* id = "tabs")
    {
        P<CTabView> view = adopt(new CTabView(nullptr, nullptr));
        // The ID starts the lines this view's core logs, and log().take("tabs ") picks them by it.
        // Tests with two views need different IDs to tell the lines apart.
        view->setID(String::fromLatin1(id));
        // The pointer returned by createPage is gone after the statement, so from here on the view
        // alone keeps the page alive.
        for (const char* text : texts)
            view->addPage(view->createPage(String::fromLatin1(text)).get());
        listen(*view, id);
        return view;
    }
    void listen(CTabView& view, const char* name)
    {
        // The fixture holds the recorder until the test ends, whatever the callback itself keeps.
        m_recorders.push_back(adopt(new CActivationRecorder(name, heard)));
        addCallback(view.getCallbacks(),
                    makeMethodCallback(m_recorders.back().get(), &CActivationRecorder::activated));
    }
    // Reads the order from the view's own page list. The core keeps a second list in tabs, which
    // tests compare separately to see that both stay in step.
    static Lines textsOf(ITabView& view)
    {
        Lines texts;
        for (int32_t index = 0; index < view.getPageCount(); ++index)
            texts.push_back(utf8(view.getPage(index)->getText()));
        return texts;
    }
    // "+" for each visible page window, "-" for each hidden one.
    static std::string shownOf(ITabView& view)
    {
        // Three pages with the second one active give "-+-", and a view without pages gives an
        // empty text.
        std::string shown;
        for (int32_t index = 0; index < view.getPageCount(); ++index)
            shown += view.getPage(index)->getWindow()->isVisible() ? "+" : "-";
        return shown;
    }
    // The result is null when the core is of another kind. It does not own the core, so it may be
    // used only while the window keeps that core.
    static CRecordingTabViewCore* tabCoreOf(IWindow* window)
    {
        return dynamic_cast<CRecordingTabViewCore*>(window->getPlatformCore().get());
    }

    // Declared before m_recorders and therefore destroyed after it, so the list outlives the
    // fixture's hold on the recorders that refer to it.
    Lines heard;

private:
    std::vector<P<CActivationRecorder>> m_recorders;
};

TEST_F(TabView, aNewViewHasOnlyItsContentWindow)
{
    const P<CTabView> view = viewOf({});
    EXPECT_EQ(view->getPageCount(), 0);
    EXPECT_EQ(view->getActivePage(), nullptr);
    EXPECT_EQ(view->getActivePageIndex(), -1);
    const P<IEnum> children = view->enumChildren();
    // Stops the test here on a wrong count, since the next check reads a child from the
    // enumeration.
    ASSERT_EQ(children->getCount(), 1);
    EXPECT_EQ(nextAs<IWindow>(children), view->getContentWindow());
    // The layout that stacks the pages belongs to the content window, not to the tab view itself.
    EXPECT_NE(dynamic_cast<const CLayerLayout*>(view->getContentWindow()->getLayoutConst().get()), nullptr);
}

TEST_F(TabView, pagesKeepTheirTextsIdsObjectsAndOwner)
{
    const P<CTabView> view = viewOf({});
    const P<ITabViewPage> page = view->createPage(String("General"));
    // A page knows no view until it is added, even though a view created it.
    EXPECT_EQ(page->getTabView(), nullptr);
    EXPECT_EQ(utf8(page->getID()), "");
    EXPECT_FALSE(page->getWindow()->isVisible()) << "a new page's window is hidden";
    const P<CPlainObject> attached = adopt(new CPlainObject);
    page->setAttachedObject(attached.get());
    page->setID(String("general"));
    view->addPage(page.get());
    EXPECT_EQ(page->getTabView().get(), static_cast<ITabView*>(view.get()));
    EXPECT_EQ(page->getAttachedObject().get(), static_cast<IBase*>(attached.get()));
    EXPECT_EQ(utf8(page->getID()), "general");
    // Page windows are children of the content window, which is why the view itself still has a
    // single child however many pages it gets.
    EXPECT_EQ(page->getWindow()->getParent(), view->getContentWindow());
}

TEST_F(TabView, addingPagesActivatesNone)
{
    const P<CTabView> view = viewOf({"a", "b"});
    // Not even the first page becomes active by being added; a caller who wants one shown has to
    // activate it.
    EXPECT_EQ(view->getActivePageIndex(), -1);
    EXPECT_EQ(shownOf(*view), "--");
    EXPECT_EQ(heard, Lines{});
}

TEST_F(TabView, activatingShowsOnlyThatPageAndRunsTheCallbacksNewestFirst)
{
    const P<CTabView> view = viewOf({"a", "b", "c"});
    // A second recorder on the same view makes the calling order visible: it was added last and is
    // heard first.
    listen(*view, "second");
    // Gives the view its core. The log is emptied afterwards, so the line about the core's
    // creation does not mix with the activations below.
    frame->addChild(view.get(), nullptr);
    log().take();

    view->setActivePageIndex(1);
    EXPECT_EQ(shownOf(*view), "-+-");
    EXPECT_EQ(view->getActivePage(), view->getPage(1));
    EXPECT_EQ(heard, (Lines{"second 1", "tabs 1"}));
    // Activating by page instead of by index returns a result: 0 here, and -1 for a page that is
    // not in the view.
    EXPECT_EQ(view->setActivePage(view->getPage(2).get()), 0);
    EXPECT_EQ(shownOf(*view), "--+");
    EXPECT_EQ(view->getActivePageIndex(), 2);
    // A switch is told to the core once, with the new page and its index. Going from "b" to "c"
    // logs no separate line for "b" being hidden.
    EXPECT_EQ(log().take("tabs "), (Lines{"tabs setActivePageIndex \"b\" 1", "tabs setActivePageIndex \"c\" 2"}));
}

TEST_F(TabView, activatingTheActivePageAgainDoesNothing)
{
    const P<CTabView> view = viewOf({"a", "b"});
    frame->addChild(view.get(), nullptr);
    view->setActivePageIndex(0);
    heard.clear();
    log().take();
    // Both ways to activate have to notice that page 0 is active already: no callback runs and the
    // core gets no line.
    view->setActivePageIndex(0);
    EXPECT_EQ(view->setActivePage(view->getPage(0).get()), 0);
    EXPECT_EQ(heard, Lines{});
    EXPECT_EQ(log().take("tabs "), Lines{});
}

TEST_F(TabView, minusOneHidesTheActivePage)
{
    const P<CTabView> view = viewOf({"a", "b"});
    frame->addChild(view.get(), nullptr);
    view->setActivePageIndex(1);
    heard.clear();
    log().take();
    // The index -1 is a valid request that means no page. It counts as a change, so the callbacks
    // run and the core is told a null page with -1.
    view->setActivePageIndex(-1);
    EXPECT_EQ(shownOf(*view), "--");
    EXPECT_EQ(view->getActivePage(), nullptr);
    EXPECT_EQ(view->getActivePageIndex(), -1);
    EXPECT_EQ(heard, Lines{"tabs -1"});
    EXPECT_EQ(log().take("tabs "), Lines{"tabs setActivePageIndex null -1"});

    heard.clear();
    // With nothing active, -1 and a null page ask for the present state, so they are as silent as
    // activating the active page twice. The null page still gives 0, not an error.
    view->setActivePageIndex(-1);
    EXPECT_EQ(view->setActivePage(nullptr), 0);
    EXPECT_EQ(heard, Lines{}) << "nothing was active";
    EXPECT_EQ(log().take("tabs "), Lines{});
}

TEST_F(TabView, insertingBeforeTheActivePageKeepsItActiveSilently)
{
    struct SCase {
        const char* name;
        int32_t insertAt;
        int32_t activeAfter;
    };
    // Page "b" is active at 1. Inserting at 0 or at 1 puts the new page in front of it and moves
    // it to 2; inserting at 2, the count, appends and leaves it at 1.
    for (const SCase& c : {SCase{"before", 0, 2}, SCase{"at", 1, 2}, SCase{"after", 2, 1}}) {
        SCOPED_TRACE(c.name);
        const P<CTabView> view = viewOf({"a", "b"});
        view->setActivePageIndex(1);
        heard.clear();
        view->insertPage(c.insertAt, view->createPage(String("new")).get());
        EXPECT_EQ(view->getActivePageIndex(), c.activeAfter);
        EXPECT_EQ(utf8(view->getActivePage()->getText()), "b");
        // The index may change but the active page does not, so listeners are not called. Code
        // that remembers an index has to read it again after an insertion.
        EXPECT_EQ(heard, Lines{});
    }
}

TEST_F(TabView, removingPagesShiftsOrClearsTheActivePageSilently)
{
    struct SCase {
        const char* name;
        int32_t removeAt;
        int32_t activeAfter;
    };
    // With "b" active at 1, removing page 0 moves it to 0, removing page 2 leaves it at 1, and
    // removing "b" itself gives -1: no neighbour takes its place.
    for (const SCase& c : {SCase{"before", 0, 0}, SCase{"the active", 1, -1}, SCase{"after", 2, 1}}) {
        SCOPED_TRACE(c.name);
        const P<CTabView> view = viewOf({"a", "b", "c"});
        frame->addChild(view.get(), nullptr);
        view->setActivePageIndex(1);
        // Taken before the removal, because the view gives the page up and the checks below still
        // read its owner, window and text.
        const P<ITabViewPage> removed = view->getPage(c.removeAt);
        heard.clear();
        log().take();
        view->removePageAt(c.removeAt);
        EXPECT_EQ(view->getActivePageIndex(), c.activeAfter);
        EXPECT_EQ(heard, Lines{});
        EXPECT_EQ(removed->getTabView(), nullptr);
        EXPECT_FALSE(removed->getWindow()->isVisible());
        EXPECT_EQ(removed->getWindow()->getParent(), nullptr);
        // Both core lines carry the index the page had before it was removed, for example "b" with
        // 1, although the page is no longer there when the second line is written.
        const std::string text = "\"" + utf8(removed->getText()) + "\" " + std::to_string(c.removeAt);
        EXPECT_EQ(log().take("tabs "), (Lines{"tabs pageRemoving " + text, "tabs pageRemoved " + text}))
            << "the core is told the removal only";
        // Takes this round's view out of the frame, so the next round does not run beside another
        // view named "tabs".
        frame->removeChild(view.get());
    }
}

TEST_F(TabView, removingAllPagesLeavesNoneActive)
{
    const P<CTabView> view = viewOf({"a", "b"});
    frame->addChild(view.get(), nullptr);
    view->setActivePageIndex(0);
    // Keeps one page alive past the removal to check that it was hidden and released from the
    // view, not just dropped from the list.
    const P<ITabViewPage> first = view->getPage(0);
    heard.clear();
    log().take();
    view->removeAllPages();
    EXPECT_EQ(view->getPageCount(), 0);
    EXPECT_EQ(view->getActivePage(), nullptr);
    EXPECT_EQ(view->getActivePageIndex(), -1);
    EXPECT_FALSE(first->getWindow()->isVisible());
    EXPECT_EQ(first->getTabView(), nullptr);
    EXPECT_FALSE(view->getContentWindow()->enumChildren()->hasMoreElements());
    EXPECT_EQ(heard, Lines{});
    // Removing all pages is told to the core as one pair of lines for the whole view, not as a
    // pair for each page, and clearing the active page adds no line.
    EXPECT_EQ(log().take("tabs "), (Lines{"tabs allPagesRemoving", "tabs allPagesRemoved"}));
}

TEST_F(TabView, pagesOfAnotherViewAreNeitherActivatedNorRemoved)
{
    const P<CTabView> view = viewOf({"a"});
    const P<CTabView> other = viewOf({"x"}, "other");
    const P<ITabViewPage> foreign = other->getPage(0);
    // A page of another view is refused with -1 by both calls, and the view that owns it keeps it.
    EXPECT_EQ(view->setActivePage(foreign.get()), -1);
    EXPECT_EQ(view->removePage(foreign.get()), -1);
    EXPECT_EQ(view->getActivePageIndex(), -1);
    EXPECT_EQ(textsOf(*other), Lines{"x"});
    EXPECT_EQ(view->removePage(view->getPage(0).get()), 0);
    EXPECT_EQ(view->getPageCount(), 0);
}

TEST_F(TabView, addingAPageOfAnotherViewMovesIt)
{
    const P<CTabView> from = viewOf({"a", "b"}, "from");
    const P<CTabView> to = viewOf({"x"}, "to");
    frame->addChild(from.get(), nullptr);
    frame->addChild(to.get(), nullptr);
    // The page to be moved is the active one, so the move also has to clear the active page of the
    // view it leaves.
    from->setActivePageIndex(1);
    heard.clear();
    log().take();

    const P<ITabViewPage> moved = from->getPage(1);
    // Adding is enough to move the page: the caller need not remove it from its old view first.
    to->addPage(moved.get());
    EXPECT_EQ(textsOf(*from), Lines{"a"});
    EXPECT_EQ(textsOf(*to), (Lines{"x", "b"}));
    EXPECT_EQ(from->getActivePageIndex(), -1);
    EXPECT_EQ(moved->getTabView().get(), static_cast<ITabView*>(to.get()));
    EXPECT_EQ(moved->getWindow()->getParent(), to->getContentWindow());
    // Being active does not travel with the page. It arrives hidden in its new view, and neither
    // view calls its listeners.
    EXPECT_FALSE(moved->getWindow()->isVisible());
    EXPECT_EQ(heard, Lines{});
    // The view "to" held one page, so the new one goes in at 1.
    EXPECT_EQ(log().take("to "), (Lines{"to pageInserting 1 \"b\"", "to pageInserted 1 \"b\""}));
    // The old view's core has dropped its tab as well, so the page is not shown in two places.
    EXPECT_EQ(tabCoreOf(from.get())->tabs, Lines{"a"});
}

// Guards the fault that a page re-inserted into its own view at the count
// was put at an index that its own removal had made too large.
TEST_F(TabView, reinsertingAPageAtTheCountPutsItLast)
{
    const P<CTabView> view = viewOf({"a", "b", "c"});
    frame->addChild(view.get(), nullptr);
    log().take();
    // The index 3 is the count and so a valid place to insert. Taking "a" out leaves two pages,
    // which makes 2 the last valid place, and the page goes in there.
    view->insertPage(3, view->getPage(0).get());
    EXPECT_EQ(textsOf(*view), (Lines{"b", "c", "a"}));
    // The insertion is announced with the lowered index 2 before the page is taken out, so the
    // core hears the same index before and after the removal.
    EXPECT_EQ(log().take("tabs "),
              (Lines{"tabs pageInserting 2 \"a\"", "tabs pageRemoving \"a\" 0", "tabs pageRemoved \"a\" 0",
                     "tabs pageInserted 2 \"a\""}));
    EXPECT_EQ(tabCoreOf(view.get())->tabs, (Lines{"b", "c", "a"}));
}

TEST_F(TabView, anInsertionIndexOutsideTheViewIsAnInvalidArgument)
{
    const P<CTabView> view = viewOf({"a"});
    const P<ITabViewPage> page = view->createPage(String("new"));
    // Valid places run from 0 to the count, here 0 and 1, where 1 appends. Anything else throws,
    // as does a null page.
    EXPECT_THROW(view->insertPage(-1, page.get()), CInvalidArgError);
    EXPECT_THROW(view->insertPage(2, page.get()), CInvalidArgError);
    // The index is checked against the count before the page is taken out, so a page of the view
    // itself gets no wider range.
    EXPECT_THROW(view->insertPage(2, view->getPage(0).get()), CInvalidArgError);
    EXPECT_THROW(view->insertPage(0, nullptr), CInvalidArgError);
    // A refused insertion leaves both sides as they were: the view keeps its list and the new page
    // still has no owner.
    EXPECT_EQ(textsOf(*view), Lines{"a"});
    EXPECT_EQ(page->getTabView(), nullptr);
}

// Guards the fault that indexes from callers were read from the pages
// without a check.
TEST_F(TabView, indexesOutsideThePagesReadNothingAndChangeNothing)
{
    const P<CTabView> view = viewOf({"a", "b"});
    frame->addChild(view.get(), nullptr);
    view->setActivePageIndex(0);
    heard.clear();
    log().take();
    // The value -1 is left out because it is a valid argument of setActivePageIndex. The others
    // lie below it, just past the last page, and far outside.
    for (int32_t index : {-2, 2, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(view->getPage(index), nullptr);
        view->removePageAt(index);
        // Unlike insertPage, these calls do not throw on a bad index: getPage gives null and the
        // other two return without any effect, so page 0 stays active.
        view->setActivePageIndex(index);
        EXPECT_EQ(textsOf(*view), (Lines{"a", "b"}));
        EXPECT_EQ(view->getActivePageIndex(), 0);
    }
    EXPECT_EQ(shownOf(*view), "+-");
    EXPECT_EQ(heard, Lines{});
    EXPECT_EQ(log().take("tabs "), Lines{});
}

TEST_F(TabView, theNewCoreShowsThePagesAndTheActiveOne)
{
    const P<CTabView> view = viewOf({"a", "b"});
    // Activated while there is no core yet. The view keeps the choice, and the core made on the
    // next line starts with it.
    view->setActivePageIndex(1);
    frame->addChild(view.get(), nullptr);
    const CRecordingTabViewCore* core = tabCoreOf(view.get());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->tabs, (Lines{"a", "b"}));
    EXPECT_EQ(core->selected, 1);
    // The core starts with the pages and the selection already in place. A setActivePageIndex line
    // here would mean that the view had told it a second time.
    EXPECT_EQ(log().take("tabs "), Lines{"tabs create by native"}) << "nothing is pushed into the new core";
    EXPECT_TRUE(view->getContentWindow()->hasCore());
    // Page 0 is hidden, yet its window gets a core along with the view.
    EXPECT_TRUE(view->getPage(0)->getWindow()->hasCore());
}

TEST_F(TabView, theUsersPickActivatesWithoutCallingTheCoreBack)
{
    const P<CTabView> view = viewOf({"a", "b"});
    frame->addChild(view.get(), nullptr);
    CRecordingTabViewCore* core = tabCoreOf(view.get());
    log().take();
    // The change comes from the core this time. The view switches pages and calls its listeners,
    // but must not send setActivePageIndex back to a core that already shows the pick.
    core->userPick(1);
    EXPECT_EQ(view->getActivePageIndex(), 1);
    EXPECT_EQ(shownOf(*view), "-+");
    EXPECT_EQ(heard, Lines{"tabs 1"});

    heard.clear();
    core->userPick(1);
    EXPECT_EQ(heard, Lines{}) << "the active index again changes nothing";
    // A pick of -1 clears the active page just as setActivePageIndex(-1) does, and listeners hear
    // -1.
    core->userPick(-1);
    EXPECT_EQ(shownOf(*view), "--");
    EXPECT_EQ(heard, Lines{"tabs -1"});
    EXPECT_EQ(log().take("tabs "), (Lines{"tabs userPick 1", "tabs userPick 1", "tabs userPick -1"}));
}

TEST_F(TabView, aPickOfAPageThatIsNotAtTheIndexIsIgnored)
{
    const P<CTabView> view = viewOf({"a", "b"});
    const P<ITabViewPage> stranger = view->createPage(String("x"));
    // A pick names a page and an index, and the two must agree. Here index 1 holds "b" and not the
    // stranger, 5 is past the last page, and -1 is no page's place.
    view->pageSelected(stranger.get(), 1);
    view->pageSelected(view->getPage(0).get(), 5);
    view->pageSelected(view->getPage(0).get(), -1);
    EXPECT_EQ(view->getActivePageIndex(), -1);
    EXPECT_EQ(shownOf(*view), "--");
    EXPECT_EQ(heard, Lines{});
}

TEST_F(TabView, changesOfAPageInTheViewReachTheCore)
{
    const P<CTabView> view = viewOf({"a"});
    frame->addChild(view.get(), nullptr);
    log().take();
    // The two setters reach the core as different reports: a text change as pageChanged, an ID
    // change as pageStateChanged.
    view->getPage(0)->setText(String("A"));
    view->getPage(0)->setID(String("first"));
    // A page that was created but not added has no view to report to, so its two changes leave no
    // line in the log.
    const P<ITabViewPage> free = view->createPage(String("free"));
    free->setText(String("still free"));
    free->setID(String("loose"));
    EXPECT_EQ(log().take("tabs "), (Lines{"tabs pageChanged \"A\"", "tabs pageStateChanged \"first\""}));
    EXPECT_EQ(tabCoreOf(view.get())->tabs, Lines{"A"});
}

TEST_F(TabView, aLayoutSetOnTheViewIsIgnored)
{
    const P<CTabView> view = viewOf({"a"});
    // The view keeps no layout of its own, so the one passed in is dropped and the content
    // window's layout stays in place.
    view->setLayout(createGrowLayout(growVertical).get());
    EXPECT_EQ(view->getLayoutConst(), nullptr);
    EXPECT_NE(dynamic_cast<const CLayerLayout*>(view->getContentWindow()->getLayoutConst().get()), nullptr);
}

TEST_F(TabView, theContentWindowFillsTheClientArea)
{
    const P<CTabView> view = viewOf({"a"});
    frame->addChild(view.get(), nullptr);
    // The frame extent is the room the core needs around the pages. The content window gets the
    // rest: 200 - 4 = 196 wide and 100 - 24 = 76 high, while the core gets the full size.
    tabCoreOf(view.get())->frameExtent = {4, 24};
    view->setLayoutSize({200, 100, true, true});
    EXPECT_EQ(view->getContentWindow()->getLayoutSize(), (SLayoutSize{196, 76, true, true}));
    EXPECT_EQ(tabCoreOf(view.get())->layoutSize, (SLayoutSize{200, 100, true, true}));
}

TEST_F(TabView, sizeLimitsAreThePagesRaisedToTheCores)
{
    const P<CTabView> view = viewOf({"a", "b"});
    EXPECT_EQ(view->getSizeLimit(sizeTypePreferred), (SLayoutSize{0, 0, true, true})) << "without a core or limits";
    frame->addChild(view.get(), nullptr);
    // The answers can be set only now, since the page windows have no cores before the view is in
    // the frame.
    CRecordingCoreWindow::of(view->getPage(0)->getWindow().get())->sizeLimitAnswers[sizeTypePreferred] = {
        120, 30, true, true};
    CRecordingCoreWindow::of(view->getPage(1)->getWindow().get())->sizeLimitAnswers[sizeTypePreferred] = {
        50, 60, true, false};
    CRecordingTabViewCore* core = tabCoreOf(view.get());
    core->frameExtent = {4, 24};
    core->sizeLimitAnswers[sizeTypePreferred] = {100, 90, true, true};
    // The largest page width is 120 and the largest height 60. With the frame extent that makes
    // 124 and 84, and the core's own 100 by 90 raises only the height, to 90. The last flag is
    // false because one page answered false.
    EXPECT_EQ(view->getSizeLimit(sizeTypePreferred), (SLayoutSize{124, 90, true, false}));
}

TEST_F(TabView, aPageOutlivingItsViewBelongsToNone)
{
    P<CTabView> view = viewOf({"a"});
    const P<ITabViewPage> page = view->getPage(0);
    // Lets go of the view while the page is still held. The page must then name no owner, and
    // setText must work without reaching for the view that is gone.
    view = nullptr;
    EXPECT_EQ(page->getTabView(), nullptr);
    page->setText(String("after"));
    EXPECT_EQ(utf8(page->getText()), "after");
}

TEST_F(TabView, aFactoryOfAnotherKindLeavesTheViewWithoutACore)
{
    const P<CFakeWindowSystem> odd = adopt(new CFakeWindowSystem("odd"));
    const String key = String::fromLatin1Literal(coreTabViewFactoryKey);
    // The working factory has to go first, so that the plain object is what is found under this
    // key when the view wants a core.
    odd->removeCoreWindowFactory(key, odd->findCoreWindowFactory(key).get());
    odd->addCoreWindowFactory(key, adopt<IBase>(new CPlainObject));
    const P<CTabView> view = adopt(new CTabView(nullptr, odd.get()));
    view->addPage(view->createPage(String("a")).get());
    // The wrong kind of factory shows up only when the view enters the frame and needs its core.
    // The exception reaches the caller, and the view is left without a core but with its page.
    EXPECT_THROW(frame->addChild(view.get(), nullptr), CCastError);
    EXPECT_FALSE(view->hasCore());
    EXPECT_EQ(view->getPageCount(), 1);
}

}
