// The drop list core on its "COMBOBOX" control.
#include "ControlCoreFixture.h"

#include "korvo/gui/native/controls/CoreDropList.h"
#include "korvo/gui/widgets/CDropList.h"
#include "support/StringText.h"

#include <string>

using korvo::CRect;
using korvo::CSize;
using korvo::P;
using korvo::gui::CDropList;
using korvo::gui::SLayoutSize;
using korvo::gui::win32::CCoreDropList;
using namespace nativetest;

namespace {

// The selected index each time the list told its listeners.
class CSelectionLog : public korvo::CObject, public virtual korvo::gui::IDropListSelectionListener {
public:
    // Asks the list for its index during the notification, so the log also shows that the front is
    // already up to date by then. The wake is for a test that waits in pumpUntil for a selection.
    void dropListSelectionChanged(korvo::gui::IDropList* list) override
    {
        indexes.push_back(list->getSelectedIndex());
        displaytest::wakePump();
    }

    std::vector<int32_t> indexes;
};

// The heights asked of the control's window, read while they are asked.
class CHeightLog : public korvo::CObject, public virtual korvo::gui::win32::IWin32MessageHandler {
public:
    // Only observes: it returns false for all messages.
    bool handleMessage(korvo::gui::ICoreWindow*, LRESULT&, UINT message, WPARAM, LPARAM lParam) override
    {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        // lParam points to a WINDOWPOS for this message alone, so the message test must stay first
        // and guard the dereference. With SWP_NOSIZE set, cy carries no request and is skipped.
        if (message == WM_WINDOWPOSCHANGING && !(position->flags & SWP_NOSIZE))
            heights.push_back(position->cy);
        return false;
    }

    std::vector<int> heights;
};

class DropListCore : public ControlCoreTest {
protected:
    // A list with an item per text and the given selection, made before
    // its core.
    P<CDropList> addList(const std::vector<const char*>& texts, int32_t selected = -1)
    {
        P<CDropList> list = addControl<CDropList>([&](CDropList& front) {
            for (const char* text : texts)
                front.addItem(front.createItem(testsupport::fromUtf8(text)).get());
            front.setSelectedIndex(selected);
            // Added after the initial selection is set, so the log stays free of the test's own
            // setup and holds what is reported from then on.
            front.addSelectionListener(selections.get());
        });
        return list;
    }

    // Reads the entries back from the control itself and not from the front, so a test sees what
    // the core really passed on.
    static std::vector<std::u16string> entries(CDropList* list)
    {
        const HWND control = windowOf(list);
        std::vector<std::u16string> texts;
        const auto count = static_cast<int>(SendMessageW(control, CB_GETCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            // CB_GETLBTEXTLEN leaves out the terminator, while CB_GETLBTEXT also writes one. It
            // lands on the string's own closing null, so no extra unit is needed: "three" takes a
            // string of 5.
            std::u16string text(static_cast<size_t>(SendMessageW(control, CB_GETLBTEXTLEN, index, 0)), u'\0');
            SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
            texts.push_back(text);
        }
        return texts;
    }

    // Gives CB_ERR, which is -1, when the control has no selection.
    static LRESULT shownSelection(CDropList* list) { return SendMessageW(windowOf(list), CB_GETCURSEL, 0, 0); }

    static CCoreDropList* listCore(CDropList* list) { return dynamic_cast<CCoreDropList*>(coreOf(list)); }

    // The text's extent in the control's font, measured apart from the core.
    static SIZE extentOf(HWND control, const std::u16string& text)
    {
        // A window DC does not start out with the control's font, so that font is selected before
        // measuring and the previous one put back before the release. Width comes from the text
        // but height from tmHeight, so an empty text still yields the line height with a width of
        // 0.
        SIZE extent{};
        const HDC dc = GetWindowDC(control);
        const HGDIOBJ previous =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        extent.cy = metrics.tmHeight;
        SelectObject(dc, previous);
        ReleaseDC(control, dc);
        return extent;
    }

    P<CSelectionLog> selections = korvo::adopt(new CSelectionLog);
};

// The texts are chosen for what could be altered on the way: an ampersand that must stay single
// and letters outside ASCII.
TEST_F(DropListCore, showsTheItemsInOrderWithTheSelection)
{
    const P<CDropList> list = addList({"Salt & pepper", "Größe", "three"}, 1);
    // CBS_DROPDOWNLIST consists of two bits, each a combo style of its own, so the masked value is
    // compared in full and not just tested for nonzero.
    EXPECT_EQ(styleOf(windowOf(list.get())) & (WS_VSCROLL | CBS_DROPDOWNLIST), WS_VSCROLL | CBS_DROPDOWNLIST);
    EXPECT_EQ(entries(list.get()), (std::vector<std::u16string>{u"Salt & pepper", u"Größe", u"three"}));
    EXPECT_EQ(shownSelection(list.get()), 1);
    EXPECT_EQ(list->getSelectedIndex(), 1);
}

TEST_F(DropListCore, tellsTheFrontOfASelectionBeyondTheItems)
{
    // Index 5 does not exist among two items. The control ends up with no selection, and the front
    // has to be corrected from 5 to -1, with one notification.
    const P<CDropList> list = addList({"a", "b"}, 5);
    EXPECT_EQ(shownSelection(list.get()), CB_ERR);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(selections->indexes, (std::vector<int32_t>{-1}));
}

TEST_F(DropListCore, renamesAnItemInItsPlaceKeepingTheSelection)
{
    const P<CDropList> list = addList({"a", "b", "c"}, 1);
    // A combo box has no message that changes an entry's text in place, so renaming the selected
    // entry is where the selection could get lost. Renaming entry 2 afterwards checks that a
    // change elsewhere does not move it.
    list->getListItem(1)->setText(testsupport::fromUtf8("B"));
    EXPECT_EQ(entries(list.get()), (std::vector<std::u16string>{u"a", u"B", u"c"}));
    EXPECT_EQ(shownSelection(list.get()), 1);
    list->getListItem(2)->setText(testsupport::fromUtf8("C"));
    EXPECT_EQ(entries(list.get()), (std::vector<std::u16string>{u"a", u"B", u"C"}));
    EXPECT_EQ(shownSelection(list.get()), 1);
    EXPECT_EQ(list->getSelectedIndex(), 1);
}

TEST_F(DropListCore, followsInsertionsAndRemovals)
{
    const P<CDropList> list = addList({"a", "c"});
    // Attached after the list is filled, so the counts below cover just the three changes made
    // here.
    const P<CMessageLog> log = logMessages(list.get());
    list->insertItem(1, list->createItem(testsupport::fromUtf8("b")).get());
    EXPECT_EQ(entries(list.get()), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    list->removeItemAt(0);
    EXPECT_EQ(entries(list.get()), (std::vector<std::u16string>{u"b", u"c"}));
    list->removeAllListItems();
    EXPECT_TRUE(entries(list.get()).empty());
    // Clearing the two entries that are left must be one reset, not a delete for each. The single
    // CB_DELETESTRING belongs to removeItemAt(0).
    EXPECT_EQ(log->count(CB_RESETCONTENT), 1u);
    EXPECT_EQ(log->count(CB_DELETESTRING), 1u);
}

TEST_F(DropListCore, keepsTheLayoutRectangleApartFromTheWindow)
{
    const P<CDropList> list = addList({"a"});
    CCoreDropList* core = listCore(list.get());
    const P<CHeightLog> heights = korvo::adopt(new CHeightLog);
    core->addMessageHandler(heights.get());
    const int fontHeight = extentOf(windowOf(list.get()), u"").cy;
    // With a line height of 0 the expected heights would shrink to 25 and 30, and the extra room
    // for the popup would go unchecked.
    ASSERT_GT(fontHeight, 0);

    core->setRect(CRect{5, 6, 120, 25});
    EXPECT_EQ(core->getRect(), (CRect{5, 6, 120, 25}));
    EXPECT_EQ(core->getSize(), (CSize{120, 25}));
    core->setSize(CSize{90, 30});
    EXPECT_EQ(core->getRect(), (CRect{5, 6, 90, 30}));
    // A combo box's window height includes its dropped list, so the core asks for 20 lines more
    // than the layout gave. With a 16 pixel font, 25 becomes 25 + 320 = 345, while getRect() keeps
    // answering 25.
    EXPECT_EQ(heights->heights, (std::vector<int>{25 + 20 * fontHeight, 30 + 20 * fontHeight}));
    RECT window{};
    GetWindowRect(windowOf(list.get()), &window);
    // Just the width is compared, since the window rectangle of a closed combo box shows its field
    // and not the height asked for.
    EXPECT_EQ(window.right - window.left, 90);
}

TEST_F(DropListCore, measuresTheWidestItemInTheDropListFrame)
{
    // The short "x" is selected, so a core that measured the selection and not the widest entry
    // would fail.
    const P<CDropList> list = addList({"wide text of all", "x", "medium"}, 1);
    const HWND control = windowOf(list.get());
    CCoreDropList* core = listCore(list.get());
    const SIZE widest = extentOf(control, u"wide text of all");
    // The line is as high as the text or the arrow, whichever is larger, plus both edges and 3.
    // With text 16, arrow 17 and edge 2 that is 17 + 4 + 3 = 24.
    const int height =
        std::max<int>(widest.cy, GetSystemMetrics(SM_CYVSCROLL)) + 2 * GetSystemMetrics(SM_CYEDGE) + 3;
    // With text 100, arrow 17 and edge 2 the width is 100 + 17 + 4 + 8 = 129. The empty list below
    // must give the same sum without its text part.
    const int width = widest.cx + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE) + 8;
    EXPECT_EQ(core->getSizeLimit(korvo::gui::sizeTypePreferred), (SLayoutSize{width, height, true, true}));
    EXPECT_EQ(core->getSizeLimit(korvo::gui::sizeTypeMinimum), (SLayoutSize{width, height, true, true}));
    EXPECT_EQ(core->getSizeLimit(korvo::gui::sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}));

    const P<CDropList> empty = addList({});
    EXPECT_EQ(listCore(empty.get())->getSizeLimit(korvo::gui::sizeTypePreferred).width,
              GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE) + 8);
}

TEST_F(DropListCore, reportsTheUsersChoiceButNotTheProgramsToTheFront)
{
    const P<CDropList> list = addList({"one", "two", "three"}, 0);
    const HWND control = windowOf(list.get());
    const P<CMessageLog> parentLog = logMessages(frame.get());
    // A combo box tells its parent of a user's choice by WM_COMMAND but stays silent when a
    // program sets the selection, so the parent's count must remain 0.
    list->setSelectedIndex(2);
    EXPECT_EQ(shownSelection(list.get()), 2);
    EXPECT_EQ(parentLog->count(WM_COMMAND), 0u);
    // Back to the first entry, so that one Down key leads to index 1. The log is cleared
    // afterwards to leave the user's choice alone in it.
    list->setSelectedIndex(0);
    selections->indexes.clear();

    coreOf(list.get())->setRect(CRect{10, 10, 150, 24});
    ASSERT_TRUE(displaytest::pumpUntil([&] { return IsWindowVisible(control) != FALSE; }));
    RECT rect{};
    GetWindowRect(control, &rect);
    const POINT centre = centreOf(rect);
    m_input.moveTo(centre.x, centre.y);
    m_input.click(1);
    // Keys go to the focused window, so both waits must succeed before any key is tapped, or the
    // taps could miss the control.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return GetFocus() == control; }));
    ASSERT_TRUE(displaytest::waitForKeyboard(m_input.display(), control));
    // The popup opens at the selected entry; the next one is chosen.
    m_input.tap(XK_Down);
    m_input.tap(XK_Return);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return list->getSelectedIndex() == 1; }));
    // Handles what is still queued after the index has changed, so that a second report of the
    // same choice would reach the log before it is compared.
    displaytest::pumpPending();
    EXPECT_EQ(selections->indexes, (std::vector<int32_t>{1}));
    EXPECT_EQ(shownSelection(list.get()), 1);
}

}
