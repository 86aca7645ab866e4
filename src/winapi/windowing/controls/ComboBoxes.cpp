/*
 * Keeps the entries and the selection of each drop-down list and answers the CB_* messages from
 * them, while a hosted widget shows them. Changes by the program go from the window procedure into
 * the content and then to the display as a state change. Choices by the user come back through
 * comboBoxChosen, which alone notifies the parent. The window is held at the height of its
 * selection field whatever height is asked for.
 */
#include "winapi/windowing/controls/ComboBoxes.h"

#include "winapi/support/Utf.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/WindowTable.h"
#include "winapi/windowing/controls/ControlFonts.h"
#include "winapi/windowing/controls/ControlStates.h"

#include <algorithm>

namespace winapi {

namespace {

struct ComboBox {
    ComboBoxContent content;
    // The height asked of the window, which includes the drop-down list;
    // the window itself keeps the height of the selection field.
    int droppedHeight = 0;
};

ControlStates<ComboBox>& comboBoxes()
{
    // Allocated once and never freed, so window messages that arrive while the process shuts down
    // still find a live table.
    static auto* states = new ControlStates<ComboBox>;
    return *states;
}

void showState(HWND window)
{
    display::hostedWidgetChanged(window, display::WidgetChange::state);
}

void itemsChanged(HWND window, ComboBox& box)
{
    // The version goes up before the display is told. setSelection calls showState directly, so an
    // unchanged version means that the entries are the same.
    ++box.content.itemsVersion;
    showState(window);
}

bool isItem(const ComboBox& box, WPARAM index)
{
    // WPARAM is unsigned, so an index of -1 becomes a huge value and fails this one comparison as
    // well.
    return index < box.content.items.size();
}

LRESULT insertString(HWND window, ComboBox& box, WPARAM index, LPARAM text)
{
    std::vector<std::u16string>& items = box.content.items;
    const auto wanted = static_cast<intptr_t>(index);
    if (wanted > static_cast<intptr_t>(items.size()))
        return CB_ERR;
    // Any negative index appends, which is how CB_ADDSTRING arrives here with -1; an index equal
    // to the count appends too.
    const size_t at = wanted < 0 ? items.size() : static_cast<size_t>(wanted);
    const auto* chars = reinterpret_cast<LPCWSTR>(text);
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), chars ? std::u16string(chars) : std::u16string());
    // Keeps the same entry selected: with entry 2 selected, an insertion at 1 or 2 makes it 3. No
    // selection (-1) is below every position and stays.
    if (box.content.selected >= static_cast<int>(at))
        ++box.content.selected;
    itemsChanged(window, box);
    return static_cast<LRESULT>(at);
}

LRESULT deleteString(HWND window, ComboBox& box, WPARAM index)
{
    if (!isItem(box, index))
        return CB_ERR;
    std::vector<std::u16string>& items = box.content.items;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    const auto removed = static_cast<int>(index);
    // Deleting the selected entry leaves nothing selected; deleting one before it moves the index
    // down, so 3 becomes 2 when entry 1 goes.
    if (box.content.selected == removed)
        box.content.selected = -1;
    else if (box.content.selected > removed)
        --box.content.selected;
    itemsChanged(window, box);
    return static_cast<LRESULT>(items.size());
}

LRESULT setSelection(HWND window, ComboBox& box, WPARAM index)
{
    // An index that names no entry clears the selection, and the answer is then CB_ERR even though
    // the request was carried out.
    const int selected = isItem(box, index) ? static_cast<int>(index) : -1;
    if (selected != box.content.selected) {
        box.content.selected = selected;
        showState(window);
    }
    return selected == -1 ? CB_ERR : selected;
}

LRESULT copyText(const ComboBox& box, WPARAM index, LPARAM target)
{
    if (!isItem(box, index))
        return CB_ERR;
    const std::u16string& text = box.content.items[index];
    // The terminator is copied but not counted: "abc" writes four units and returns 3. The
    // caller's buffer must have room for the CB_GETLBTEXTLEN answer plus one; a null target just
    // gets the length.
    if (auto* out = reinterpret_cast<LPWSTR>(target))
        std::copy(text.c_str(), text.c_str() + text.size() + 1, out);
    return static_cast<LRESULT>(text.size());
}

// The selection field: one line of the font, at least as tall as a scroll
// arrow, in the drop list's frame.
int fieldHeight(HWND window)
{
    int fontHeight = 0;
    if (const HDC dc = GetDC(window)) {
        const HFONT font = controlFont(window);
        const HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        fontHeight = metrics.tmHeight;
        if (previous)
            SelectObject(dc, previous);
        ReleaseDC(window, dc);
    }
    // With a 16-pixel font, a 17-pixel arrow and 2-pixel edges this gives 17 + 4 + 3 = 24. Without
    // a DC the font counts as 0 and the arrow decides.
    return std::max(fontHeight, GetSystemMetrics(SM_CYVSCROLL)) + 2 * GetSystemMetrics(SM_CYEDGE) + 3;
}

void keepFieldHeight(HWND window, ComboBox& box, WINDOWPOS* position)
{
    if (!position || (position->flags & SWP_NOSIZE))
        return;
    // Runs before the new size takes effect, so rewriting cy here is enough: a request for 200 is
    // remembered and the window gets the field height. With SWP_NOSIZE cy carries no request.
    box.droppedHeight = position->cy;
    position->cy = fieldHeight(window);
}

LRESULT comboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handled before the lookup below, because of() would make a new state for a window that is
    // going away.
    if (message == WM_NCDESTROY) {
        comboBoxes().drop(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (handleControlFont(window, message, wParam, lParam, result))
        return result;
    ComboBox& box = comboBoxes().of(window);
    switch (message) {
    case CB_ADDSTRING:
        return insertString(window, box, static_cast<WPARAM>(-1), lParam);
    case CB_INSERTSTRING:
        return insertString(window, box, wParam, lParam);
    case CB_DELETESTRING:
        return deleteString(window, box, wParam);
    case CB_RESETCONTENT:
        box.content.items.clear();
        box.content.selected = -1;
        itemsChanged(window, box);
        return 0;
    case CB_GETCOUNT:
        return static_cast<LRESULT>(box.content.items.size());
    case CB_GETCURSEL:
        return box.content.selected;
    case CB_SETCURSEL:
        return setSelection(window, box, wParam);
    case CB_GETLBTEXT:
        return copyText(box, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return isItem(box, wParam) ? static_cast<LRESULT>(box.content.items[wParam].size()) : CB_ERR;
    case WM_CREATE:
        // The size given at creation includes the drop-down list too.
        if (const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam))
            SetWindowPos(window, nullptr, 0, 0, creation->cx, creation->cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case WM_WINDOWPOSCHANGING:
        keepFieldHeight(window, box, reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        // The BeginPaint and EndPaint pair draws nothing but validates the update region; without
        // it WM_PAINT would keep coming.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetFocus(window);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}

void addComboBoxClass(WindowTable& table)
{
    table.addSystemClass(WC_COMBOBOXW, comboBoxProcedure, 0);
}

// Returns a copy, so later changes do not reach it. Looking up the state creates one if there is
// none, so the window must be a living combo box.
ComboBoxContent comboBoxContentOf(HWND window)
{
    return comboBoxes().of(window).content;
}

void comboBoxChosen(HWND window, int index)
{
    ComboBox& box = comboBoxes().of(window);
    if (index == box.content.selected || index < 0 || index >= static_cast<int>(box.content.items.size()))
        return;
    // Stored before the message, so CB_GETCURSEL in the parent's handler gives the new entry. The
    // state is not touched after the send, since the handler may destroy the window.
    box.content.selected = index;
    const HWND parent = GetParent(window);
    if (!parent)
        return;
    const auto id = static_cast<UINT>(GetWindowLongPtrW(window, GWLP_ID));
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(window));
}

}
