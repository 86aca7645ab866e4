/*
 * Stores tool tip texts and hands them out; it draws nothing itself. toolTipProcedure turns the
 * TTM_ messages of a tip window into changes to one process-wide table, and toolTipTextOf reads
 * that table for a given tool. The table's mutex guards each access. After a text is set or a tool
 * removed, display::toolTipChanged is told, once the lock is free.
 */
#include "winapi/windowing/controls/ToolTips.h"

#include "winapi/comctl32.h"
#include "winapi/support/Utf.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/WindowTable.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace winapi {

namespace {

// The pair of tip window and tool identifies an entry, so two tip windows can each hold a text for
// the same tool.
struct Tool {
    HWND tipWindow;
    HWND tool;
    std::u16string text;
};

struct ToolTable {
    std::mutex mutex;
    // In the order they were added.
    std::vector<Tool> tools;
    // Has an entry once a width was set for the tip window, until that window is destroyed.
    std::map<HWND, int> maxWidths;
};

ToolTable& toolTable()
{
    static auto* table = new ToolTable;
    return *table;
}

// Only tools named by their window handle are kept.
HWND toolOf(const TOOLINFOW* info)
{
    if (!info || !(info->uFlags & TTF_IDISHWND))
        return nullptr;
    return reinterpret_cast<HWND>(info->uId);
}

std::u16string textOf(const TOOLINFOW& info)
{
    return info.lpszText ? std::u16string(info.lpszText) : std::u16string();
}

// Adds or replaces (`add`) or replaces only the tool's text; false when
// there is nothing to change.
bool setToolText(HWND tipWindow, const TOOLINFOW* info, bool add)
{
    const HWND tool = toolOf(info);
    if (!tool)
        return false;
    {
        ToolTable& table = toolTable();
        const std::lock_guard lock(table.mutex);
        auto found = std::find_if(table.tools.begin(), table.tools.end(), [&](const Tool& entry) {
            return entry.tipWindow == tipWindow && entry.tool == tool;
        });
        if (found != table.tools.end())
            found->text = textOf(*info);
        else if (add)
            table.tools.push_back(Tool{tipWindow, tool, textOf(*info)});
        else
            return false;
    }
    // Called outside the lock: if the callee asks toolTipTextOf for the new text, that locks the
    // same non-recursive mutex and would deadlock.
    display::toolTipChanged(tool);
    return true;
}

// Removes the tools of the tip window (all of them for a null tool).
void removeTools(HWND tipWindow, HWND tool)
{
    // The affected tools are gathered under the lock and reported after it is released.
    std::vector<HWND> changed;
    {
        ToolTable& table = toolTable();
        const std::lock_guard lock(table.mutex);
        std::erase_if(table.tools, [&](const Tool& entry) {
            if (entry.tipWindow != tipWindow || (tool && entry.tool != tool))
                return false;
            changed.push_back(entry.tool);
            return true;
        });
        if (!tool)
            table.maxWidths.erase(tipWindow);
    }
    for (HWND each : changed)
        display::toolTipChanged(each);
}

LRESULT getToolText(HWND tipWindow, WPARAM room, const TOOLINFOW* info)
{
    const HWND tool = toolOf(info);
    // A room of 0 has to be refused here, as `room - 1` below would wrap round to a huge count.
    if (!tool || !info->lpszText || room == 0)
        return 0;
    ToolTable& table = toolTable();
    const std::lock_guard lock(table.mutex);
    for (const Tool& entry : table.tools) {
        if (entry.tipWindow == tipWindow && entry.tool == tool) {
            // `room` includes the terminator: "Save" with a room of 3 is copied as "Sa" and
            // answers 2.
            const size_t copied = std::min<size_t>(entry.text.size(), room - 1);
            std::copy_n(entry.text.begin(), copied, info->lpszText);
            info->lpszText[copied] = 0;
            return static_cast<LRESULT>(copied);
        }
    }
    // An unknown tool still leaves the caller with a valid empty string.
    info->lpszText[0] = 0;
    return 0;
}

LRESULT countTools(HWND tipWindow)
{
    ToolTable& table = toolTable();
    const std::lock_guard lock(table.mutex);
    return std::count_if(table.tools.begin(), table.tools.end(),
                         [&](const Tool& entry) { return entry.tipWindow == tipWindow; });
}

LRESULT setMaxWidth(HWND tipWindow, LPARAM width)
{
    ToolTable& table = toolTable();
    const std::lock_guard lock(table.mutex);
    // try_emplace leaves an existing width alone, so the first call answers -1 and later calls the
    // width set before.
    const auto [entry, added] = table.maxWidths.try_emplace(tipWindow, -1);
    const int previous = entry->second;
    entry->second = static_cast<int>(width);
    return previous;
}

LRESULT toolTipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Meaningful just for the messages that carry a TOOLINFOW; others pass a plain number here, so
    // it must not be read before the switch.
    const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
    switch (message) {
    case TTM_ADDTOOLW:
        return setToolText(window, info, true) ? TRUE : FALSE;
    case TTM_UPDATETIPTEXTW:
        setToolText(window, info, false);
        return 0;
    case TTM_DELTOOLW:
        // A null tool would make removeTools clear the whole tip window, so a structure without a
        // window handle must stop here.
        if (const HWND tool = toolOf(info))
            removeTools(window, tool);
        return 0;
    case TTM_GETTEXTW:
        return getToolText(window, wParam, info);
    case TTM_GETTOOLCOUNT:
        return countTools(window);
    case TTM_SETMAXTIPWIDTH:
        return setMaxWidth(window, lParam);
    case WM_NCDESTROY:
        // Removes the window's tools and its width, so nothing stays behind under a handle value
        // that may be used again.
        removeTools(window, nullptr);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}

void addToolTipClass(WindowTable& table)
{
    table.addSystemClass(TOOLTIPS_CLASSW, toolTipProcedure, 0);
}

std::u16string toolTipTextOf(HWND tool)
{
    ToolTable& table = toolTable();
    const std::lock_guard lock(table.mutex);
    // Searches from the newest entry, so the tip window that added the tool last wins. Replacing a
    // text keeps the entry's place. The text is returned as a copy, which stays valid after the
    // lock is released.
    for (auto entry = table.tools.rbegin(); entry != table.tools.rend(); ++entry) {
        if (entry->tool == tool)
            return entry->text;
    }
    return {};
}

}
