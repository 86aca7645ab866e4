// Table views with native cores under the test frame: rows and columns by
// their texts, clicks on a row sent as the list view's own messages (or
// made with XTEST), and a log of the rows' state reports.
#pragma once

#include "ControlCoreFixture.h"

#include "korvo/gui/native/controls/CoreTableView.h"
#include "korvo/gui/native/draw/Win32Icon.h"
#include "korvo/gui/widgets/CCheckTableView.h"
#include "korvo/gui/widgets/CTableView.h"
#include "support/StringText.h"

#include "winapi/comctl32.h"
#include "winapi/windowing/controls/ListViews.h"

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace nativetest {

using korvo::gui::CTableView;

inline constexpr int32_t rowSelectedFocused = korvo::gui::rowStateSelected | korvo::gui::rowStateFocused;

// "<first cell> <state>" for every state report of a view's rows.
class CStateLog : public korvo::CObject, public virtual korvo::gui::ITableViewRowStateListener {
public:
    void rowStateChanged(korvo::gui::ITableView*, korvo::gui::ITableViewRow* row) override
    {
        heard.push_back(testsupport::utf8(row->getCellText(0)) + " " + std::to_string(row->getState(-1)));
        displaytest::wakePump();
    }

    std::vector<std::string> heard;
};

// The items that the list views under a parent asked it for.
class CDisplayRequests : public korvo::CObject, public virtual korvo::gui::win32::IWin32MessageHandler {
public:
    bool handleMessage(korvo::gui::ICoreWindow*, LRESULT&, UINT message, WPARAM, LPARAM lParam) override
    {
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_GETDISPINFOW) {
            items.insert(reinterpret_cast<const NMLVDISPINFOW*>(lParam)->item.iItem);
            displaytest::wakePump();
        }
        return false;
    }

    std::set<int> items;
};

class TableViewCore : public ControlCoreTest {
protected:
    TableViewCore()
    {
        m_measure = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | LVS_REPORT, 0, 0, 0, 0, windowOf(frame.get()),
                                    nullptr, nullptr, nullptr);
    }

    // A table view set up by `configure` before it gets its core.
    template <class TConfigure>
    korvo::P<CTableView> addView(TConfigure configure)
    {
        return addControl<CTableView>(configure);
    }
    template <class TConfigure>
    korvo::P<korvo::gui::CCheckTableView> addCheckView(TConfigure configure)
    {
        korvo::P<korvo::gui::CCheckTableView> view =
            korvo::adopt(new korvo::gui::CCheckTableView(nullptr, nullptr, nullptr, nullptr, nullptr));
        configure(*view);
        frame->addChild(view.get(), nullptr);
        view->ensureCore();
        return view;
    }

    static void addColumn(korvo::gui::ITableView& view, const char* caption, int32_t cellIndex, int32_t widthMode)
    {
        view.addColumn(view.createColumn(testsupport::fromUtf8(caption), cellIndex, widthMode).get());
    }
    // A row of these cell texts, in no view yet.
    static korvo::P<korvo::gui::ITableViewRow> makeRow(korvo::gui::ITableView& view,
                                                       std::initializer_list<const char*> texts)
    {
        korvo::P<korvo::gui::ITableViewRow> row = view.createRow(static_cast<int32_t>(texts.size()));
        int32_t cell = 0;
        for (const char* text : texts)
            row->setCellText(cell++, testsupport::fromUtf8(text));
        return row;
    }
    static void addRow(korvo::gui::ITableView& view, std::initializer_list<const char*> texts)
    {
        view.addRow(makeRow(view, texts).get());
    }

    static korvo::P<korvo::gui::ICoreTableView> tableCoreOf(korvo::gui::IWindow* view)
    {
        return korvo::P<korvo::gui::ICoreTableView>(
            korvo::cast<korvo::gui::ICoreTableView>(view->getPlatformCore().get()));
    }
    static korvo::P<CStateLog> listenToStates(korvo::gui::ITableView& view)
    {
        korvo::P<CStateLog> log = korvo::adopt(new CStateLog);
        view.addKeptRowStateListener(log.get());
        return log;
    }

    static std::u16string columnCaption(HWND list, int index)
    {
        char16_t caption[64]{};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = caption;
        column.cchTextMax = 64;
        SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
        return caption;
    }
    // The width of a text in a list view's font.
    int32_t textWidth(const char16_t* text) const
    {
        return static_cast<int32_t>(SendMessageW(m_measure, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text)));
    }

    // The view placed in the frame and painted, its rows hit-testable.
    template <class TView>
    void show(const korvo::P<TView>& view)
    {
        const korvo::P<CMessageLog> log = logMessages(view.get());
        coreOf(view.get())->setRect(korvo::CRect{10, 10, 300, 200});
        ASSERT_TRUE(painted(*log));
        ASSERT_TRUE(displaytest::pumpUntil([&] { return rowPoint(windowOf(view.get()), 0, 40).y >= 0; }));
    }

    // The middle of the item's row at x as the list view hit-tests it; y -1
    // when the row does not show.
    static POINT rowPoint(HWND list, int item, int x)
    {
        RECT client{};
        GetClientRect(list, &client);
        int first = -1;
        int last = -1;
        for (int y = 0; y < client.bottom; ++y) {
            LVHITTESTINFO hit{};
            hit.pt = POINT{x, y};
            if (SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) == item) {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        return POINT{x, first < 0 ? -1 : (first + last) / 2};
    }
    // A press and release in the item's row, sent to the list view.
    static void clickRow(HWND list, int item, WPARAM keys, int x = 40)
    {
        const POINT point = rowPoint(list, item, x);
        SendMessageW(list, WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(point.x, point.y));
        SendMessageW(list, WM_LBUTTONUP, keys, MAKELPARAM(point.x, point.y));
    }

    HWND m_measure = nullptr;
};

}
