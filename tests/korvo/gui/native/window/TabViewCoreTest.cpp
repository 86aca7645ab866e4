// The tab view core on its "SysTabControl32" control.
#include "ControlCoreFixture.h"

#include "korvo/Callbacks.h"
#include "korvo/gui/native/controls/CoreTabView.h"
#include "korvo/gui/widgets/CTabView.h"
#include "support/StringText.h"

#include "winapi/comctl32.h"

#include <string>

using korvo::CRect;
using korvo::CSize;
using korvo::P;
using korvo::gui::CTabView;
using korvo::gui::ITabViewPage;
using korvo::gui::win32::CCoreTabView;
using namespace nativetest;

namespace {

// The active index each time the view's callbacks ran.
class CSelectionRecorder : public korvo::CObject {
public:
    // Reads the index from the sending view at the time of the call, so the list shows what a
    // listener would find then. A sender of another type fails the test and records nothing.
    void selected(korvo::IBase* sender)
    {
        auto* view = dynamic_cast<CTabView*>(sender);
        ASSERT_NE(view, nullptr);
        indexes.push_back(view->getActivePageIndex());
        displaytest::wakePump();
    }

    std::vector<int32_t> indexes;
};

// The helpers read the tab control by its own messages, so that the tests compare what the control
// holds with what the front was told.
class TabViewCore : public ControlCoreTest {
protected:
    // A view with a page per text, made before its core; none active.
    P<CTabView> addView(const std::vector<const char*>& texts)
    {
        P<CTabView> view = addControl<CTabView>([&](CTabView& front) {
            for (const char* text : texts)
                front.addPage(front.createPage(testsupport::fromUtf8(text)).get());
        });
        // Added after the pages, so the setup leaves no index in the recorder.
        korvo::addCallback(view->getCallbacks(),
                           korvo::makeMethodCallback(recorder.get(), &CSelectionRecorder::selected));
        return view;
    }

    // The tabs' texts in order, asked from the control one by one. An empty control gives an empty
    // list.
    static std::vector<std::u16string> tabTexts(CTabView* view)
    {
        const HWND control = windowOf(view);
        std::vector<std::u16string> texts;
        const auto count = static_cast<int>(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            // Zeroed for every tab, so a request that fails yields an empty text and not the one
            // before. There is room for 63 characters and the terminator; a longer text would come
            // back cut.
            char16_t buffer[64]{};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = buffer;
            item.cchTextMax = 64;
            SendMessageW(control, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
            texts.emplace_back(buffer);
        }
        return texts;
    }

    // TCM_GETCURSEL answers -1 while no tab is selected.
    static LRESULT selectedTab(CTabView* view) { return SendMessageW(windowOf(view), TCM_GETCURSEL, 0, 0); }

    // Null when the view's core is of another type.
    static CCoreTabView* tabCore(CTabView* view) { return dynamic_cast<CCoreTabView*>(coreOf(view)); }

    P<CSelectionRecorder> recorder = korvo::adopt(new CSelectionRecorder);
};

TEST_F(TabViewCore, showsATabPerPageWithNoneSelectedWhileNoPageIsActive)
{
    // The ampersand and the letters outside ASCII have to reach the control unchanged.
    const P<CTabView> view = addView({"One", "Zwei & drei", "Größe"});
    EXPECT_EQ(tabTexts(view.get()), (std::vector<std::u16string>{u"One", u"Zwei & drei", u"Größe"}));
    EXPECT_EQ(selectedTab(view.get()), -1);
    EXPECT_FALSE(tabCore(view.get())->usesNarrowTexts());

    // Here the page comes after the core, so its tab is inserted into an empty control. That too
    // must neither select the tab nor run the callbacks.
    const P<CTabView> empty = addView({});
    empty->addPage(empty->createPage(testsupport::fromUtf8("first")).get());
    EXPECT_EQ(tabTexts(empty.get()), (std::vector<std::u16string>{u"first"}));
    EXPECT_EQ(selectedTab(empty.get()), -1);
    EXPECT_TRUE(recorder->indexes.empty());
}

TEST_F(TabViewCore, followsInsertionsRemovalsAndRenames)
{
    const P<CTabView> view = addView({"a", "c"});
    view->insertPage(1, view->createPage(testsupport::fromUtf8("b")).get());
    EXPECT_EQ(tabTexts(view.get()), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    // Index 2 is the former "c", moved up by the "b" inserted at 1.
    view->getPage(2)->setText(testsupport::fromUtf8("C"));
    EXPECT_EQ(tabTexts(view.get()), (std::vector<std::u16string>{u"a", u"b", u"C"}));
    view->removePageAt(0);
    EXPECT_EQ(tabTexts(view.get()), (std::vector<std::u16string>{u"b", u"C"}));
}

TEST_F(TabViewCore, removesAllTabsOneByOneFromTheFront)
{
    const P<CTabView> view = addView({"a", "b", "c", "d"});
    const P<CMessageLog> log = logMessages(view.get());
    view->removeAllPages();
    // Equal bounds pick out this one message.
    const std::vector<CMessageLog::SEntry> deletions = log->between(TCM_DELETEITEM, TCM_DELETEITEM);
    ASSERT_EQ(deletions.size(), 4u);
    for (const CMessageLog::SEntry& each : deletions)
        EXPECT_EQ(each.wParam, 0u);
    // The four deletions all named index 0: the tabs behind a deleted one move down, so the next
    // to go is again the first.
    EXPECT_TRUE(tabTexts(view.get()).empty());
}

TEST_F(TabViewCore, selectsTheActivePagesTabWithoutTellingTheFront)
{
    const P<CTabView> view = addView({"a", "b", "c"});
    // The frame's messages are logged, not the view's, since a tab control sends its WM_NOTIFY to
    // its parent.
    const P<CMessageLog> log = logMessages(frame.get());
    view->setActivePageIndex(2);
    EXPECT_EQ(selectedTab(view.get()), 2);
    EXPECT_EQ(view->getActivePageIndex(), 2);
    // The view's own change ran its callbacks once; the control sent no
    // notification that came back.
    EXPECT_EQ(recorder->indexes, (std::vector<int32_t>{2}));
    EXPECT_EQ(log->count(WM_NOTIFY), 0u);
    // Index -1 makes no page active, and the control has to drop its selection with it.
    view->setActivePageIndex(-1);
    EXPECT_EQ(selectedTab(view.get()), -1);
}

TEST_F(TabViewCore, convertsBetweenTheViewsSizeAndItsDisplayArea)
{
    const P<CTabView> view = addView({"a"});
    CCoreTabView* core = tabCore(view.get());
    // Going out and back must give the same size to the pixel, even for an empty content and for
    // one narrower than its tab.
    for (const CSize content : {CSize{200, 100}, CSize{0, 0}, CSize{1, 500}}) {
        const CSize outer = core->clientToWindowSize(content);
        EXPECT_GT(outer.width, content.width);
        EXPECT_GT(outer.height, content.height);
        EXPECT_EQ(core->windowToClientSize(outer), content);
    }
}

TEST_F(TabViewCore, keepsTheContentWindowOnTheDisplayArea)
{
    const P<CTabView> view = addView({"a", "b"});
    CCoreTabView* core = tabCore(view.get());
    const P<korvo::gui::IWindow> content = view->getContentWindow();
    // The second rectangle differs in place and size, which shows that the content window follows
    // later changes too.
    for (const CRect rect : {CRect{10, 10, 300, 200}, CRect{40, 5, 250, 120}}) {
        core->setRect(rect);
        // Starts at 0, 0 because the content window is placed in the view's own coordinates; the
        // view's place in the frame must not enter.
        RECT area{0, 0, rect.width, rect.height};
        // FALSE turns the control's whole area into the display area below the tabs; TRUE would go
        // the other way.
        SendMessageW(windowOf(view.get()), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        const CRect placed = coreOf(content.get())->getRect();
        // RECT holds edges but CRect holds sizes, hence the differences.
        EXPECT_EQ(placed, (CRect{area.left, area.top, area.right - area.left, area.bottom - area.top}));
        EXPECT_EQ(core->getRect(), rect);
    }
}

TEST_F(TabViewCore, showsThePageOfTheTabTheUserClicks)
{
    const P<CTabView> view = addView({"first", "second", "third"});
    // Starts on another page, so that the click on the third tab is a real change. This call runs
    // the callbacks itself, so the recorder is cleared after it.
    view->setActivePageIndex(0);
    recorder->indexes.clear();
    const HWND control = windowOf(view.get());
    const P<CMessageLog> log = logMessages(view.get());
    coreOf(view.get())->setRect(CRect{10, 10, 300, 200});
    // The tab's rectangle is used as a target on the screen, which needs the view placed and
    // painted first.
    ASSERT_TRUE(painted(*log));

    RECT tab{};
    ASSERT_TRUE(SendMessageW(control, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&tab)));
    const POINT point = onScreen(control, centreOf(tab));
    m_input.moveTo(point.x, point.y);
    m_input.click(1);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return view->getActivePageIndex() == 2; }));
    EXPECT_EQ(selectedTab(view.get()), 2);
    // One click gives one callback, although both the control's selection and the front's index
    // change.
    EXPECT_EQ(recorder->indexes, (std::vector<int32_t>{2}));
    // The index alone would not show that the pages' windows were swapped.
    EXPECT_TRUE(view->getPage(2)->getWindow()->isVisible());
    EXPECT_FALSE(view->getPage(0)->getWindow()->isVisible());
}

}
