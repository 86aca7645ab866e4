/*
 * Keeps the tabs of a tab control, lays them out in a single row, paints them and handles their
 * selection. tabControlProcedure looks up the window's Tabs and passes it to the handler of the
 * message. Painting, hit testing, TCM_GETITEMRECT and TCM_ADJUSTRECT share the same layout
 * helpers, which measure afresh on each use, so a new font or text needs no cached layout to be
 * updated. Mouse and arrow keys go through selectByUser, which notifies the parent, while
 * TCM_SETCURSEL changes the selection silently.
 */
#include "winapi/windowing/controls/TabControl.h"

#include "winapi/comctl32.h"
#include "winapi/support/Utf.h"
#include "winapi/windowing/WindowTable.h"
#include "winapi/windowing/controls/ControlFonts.h"
#include "winapi/windowing/controls/ControlPainting.h"
#include "winapi/windowing/controls/ControlStates.h"

#include <algorithm>
#include <string>
#include <vector>

namespace winapi {

namespace {

constexpr int rowMargin = 2;
constexpr int tabPaddingX = 6;
constexpr int tabPaddingY = 3;
// Between the frame of the display area and the area itself.
constexpr int displayInset = 3;
// How far the selected tab stands out of the row.
constexpr int selectedRaise = 2;

struct Tabs {
    std::vector<std::u16string> texts;
    // Either -1 for no selection or a valid index into `texts`; code that changes the list has to
    // keep this true.
    int selected = -1;
};

ControlStates<Tabs>& tabControls()
{
    // Allocated once and not freed, so no destructor runs at exit while windows may still send
    // messages.
    static auto* states = new ControlStates<Tabs>;
    return *states;
}

int countOf(const Tabs& tabs)
{
    return static_cast<int>(tabs.texts.size());
}

bool isTab(const Tabs& tabs, WPARAM index)
{
    // The index is unsigned, so a negative one passed by a caller becomes huge and is refused by
    // this one comparison.
    return index < tabs.texts.size();
}

// Measures the tabs' texts in the control's font.
class TextMeasure {
public:
    // Holds the window's DC with the control's font selected for the life of the object. If GetDC
    // fails, the measurements below come out as 0 and the layout shrinks to its padding and
    // margins.
    explicit TextMeasure(HWND window) : m_window(window), m_dc(GetDC(window))
    {
        const HFONT font = controlFont(window);
        m_previous = font && m_dc ? SelectObject(m_dc, font) : nullptr;
    }
    ~TextMeasure()
    {
        // The old font goes back in before the DC is released, so the control's font is not left
        // selected in it.
        if (m_previous)
            SelectObject(m_dc, m_previous);
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    HDC dc() const { return m_dc; }
    int width(const std::u16string& text) const
    {
        SIZE extent{};
        if (m_dc)
            GetTextExtentPoint32W(m_dc, text.c_str(), static_cast<int>(text.size()), &extent);
        return extent.cx;
    }
    int height() const
    {
        TEXTMETRICW metrics{};
        if (m_dc)
            GetTextMetricsW(m_dc, &metrics);
        return metrics.tmHeight;
    }

private:
    HWND m_window;
    HDC m_dc;
    HGDIOBJ m_previous;
};

int rowHeightOf(const TextMeasure& measure)
{
    return measure.height() + 2 * tabPaddingY;
}

// The bottom of the tab row: where the frame of the display area starts.
int rowBottomOf(const TextMeasure& measure)
{
    // With a text height of 16 the row is 22 high and ends at 2 + 2 + 22 = 26.
    return rowMargin + selectedRaise + rowHeightOf(measure);
}

// Lays the tabs side by side without gaps, all in the unraised position. Texts 30 and 40 pixels
// wide give tabs from 2 to 44 and from 44 to 96. The result has one rectangle per text, in the
// same order, so callers index both alike.
std::vector<RECT> tabRectsOf(const Tabs& tabs, const TextMeasure& measure)
{
    std::vector<RECT> rects;
    const int top = rowMargin + selectedRaise;
    const int bottom = top + rowHeightOf(measure);
    int left = rowMargin;
    for (const std::u16string& text : tabs.texts) {
        const int right = left + measure.width(text) + 2 * tabPaddingX;
        rects.push_back(RECT{left, top, right, bottom});
        left = right;
    }
    return rects;
}

// Grows the selected tab over its neighbours and up into the space that tabRectsOf leaves above
// the row. The extra pixel at the bottom reaches over the top line of the display frame: {44, 4,
// 96, 26} becomes {42, 2, 98, 27}.
RECT raised(RECT rect)
{
    rect.top -= selectedRaise;
    rect.left -= selectedRaise;
    rect.right += selectedRaise;
    rect.bottom += 1;
    return rect;
}

// Converts a window rectangle to its display area, or back when `toWindow` is set; the two
// directions undo each other exactly. With the row ending at 26, {0, 0, 200, 100} becomes {3, 29,
// 197, 97}.
void adjustRect(HWND window, bool toWindow, RECT* rect)
{
    if (!rect)
        return;
    const TextMeasure measure(window);
    const int sign = toWindow ? -1 : 1;
    rect->left += sign * displayInset;
    rect->right -= sign * displayInset;
    rect->top += sign * (rowBottomOf(measure) + displayInset);
    rect->bottom -= sign * displayInset;
}

void paint(HWND window, const Tabs& tabs)
{
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(window, &client);
    fillWithColour(dc, client, GetSysColor(COLOR_3DFACE));
    const TextMeasure measure(window);
    const int rowBottom = rowBottomOf(measure);
    frameWithColour(dc, RECT{client.left, rowBottom, client.right, client.bottom}, GetSysColor(COLOR_3DSHADOW));

    const HFONT font = controlFont(window);
    // `measure` selected the font into its own DC; the paint DC needs it too, or the drawn text
    // would not match the measured tabs.
    const HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const std::vector<RECT> rects = tabRectsOf(tabs, measure);
    for (int index = 0; index < countOf(tabs); ++index) {
        const bool selected = index == tabs.selected;
        const RECT tab = selected ? raised(rects[index]) : rects[index];
        fillWithColour(dc, tab, GetSysColor(selected ? COLOR_WINDOW : COLOR_3DFACE));
        frameWithColour(dc, tab, GetSysColor(COLOR_3DSHADOW));
        // The selected tab opens into the display area.
        if (selected)
            fillWithColour(dc, RECT{tab.left + 1, rowBottom - 1, tab.right - 1, rowBottom + 1},
                           GetSysColor(COLOR_WINDOW));
        const std::u16string& text = tabs.texts[static_cast<size_t>(index)];
        // Text is placed from the unraised rectangle, so selecting a tab lifts its text by one
        // pixel and does not shift it sideways.
        TextOutW(dc, rects[index].left + tabPaddingX, rects[index].top + tabPaddingY - (selected ? 1 : 0),
                 text.c_str(), static_cast<int>(text.size()));
    }
    if (previousFont)
        SelectObject(dc, previousFont);
    EndPaint(window, &paint);
}

void redraw(HWND window)
{
    InvalidateRect(window, nullptr, TRUE);
}

// TRUE from the parent vetoes the change.
LRESULT notifyParent(HWND window, UINT code)
{
    const HWND parent = GetParent(window);
    // With no parent to object, 0 lets the change go ahead.
    if (!parent)
        return 0;
    const auto id = static_cast<UINT_PTR>(GetWindowLongPtrW(window, GWLP_ID));
    NMHDR header{window, id, code};
    return SendMessageW(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
}

// A choice of the user: asked first, told after.
void selectByUser(HWND window, int index)
{
    const Tabs& before = tabControls().of(window);
    // Choosing the current tab or one out of range sends no notification. The arrow keys rely on
    // this at both ends of the row.
    if (index == before.selected || index < 0 || index >= countOf(before))
        return;
    if (notifyParent(window, TCN_SELCHANGING))
        return;
    // The parent may have changed the tabs, or destroyed the control.
    if (!IsWindow(window))
        return;
    // The state is looked up again and the index checked again, since the handler of
    // TCN_SELCHANGING may have deleted tabs; `before` must not be used past that call.
    Tabs& tabs = tabControls().of(window);
    if (index >= countOf(tabs))
        return;
    tabs.selected = index;
    redraw(window);
    notifyParent(window, TCN_SELCHANGE);
}

void pressButton(HWND window, const Tabs& tabs, POINT point)
{
    SetFocus(window);
    const TextMeasure measure(window);
    const std::vector<RECT> rects = tabRectsOf(tabs, measure);
    for (int index = 0; index < countOf(tabs); ++index) {
        // raised returns by value, so the conditional makes a temporary RECT that the reference
        // keeps alive. The first match wins where the raised tab overlaps a neighbour.
        const RECT& rect = index == tabs.selected ? raised(rects[index]) : rects[index];
        if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) {
            selectByUser(window, index);
            // The parent may have changed the tabs or destroyed the control during the
            // notifications, so the loop must not go on.
            return;
        }
    }
}

// An index past the end appends. The first tab of an empty control becomes selected; otherwise the
// selection follows its tab: with tab 1 selected, inserting at 0 makes it 2.
LRESULT insertTab(HWND window, Tabs& tabs, WPARAM index, std::u16string text)
{
    const size_t at = std::min<size_t>(index, tabs.texts.size());
    tabs.texts.insert(tabs.texts.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
    if (tabs.texts.size() == 1)
        tabs.selected = 0;
    else if (tabs.selected >= static_cast<int>(at))
        ++tabs.selected;
    redraw(window);
    return static_cast<LRESULT>(at);
}

LRESULT setText(HWND window, Tabs& tabs, WPARAM index, std::u16string text)
{
    if (!isTab(tabs, index))
        return FALSE;
    tabs.texts[index] = std::move(text);
    redraw(window);
    return TRUE;
}

// Deleting the selected tab leaves none selected. Deleting one before it moves the index down, so
// with tab 2 selected, removing tab 0 gives 1.
LRESULT deleteTab(HWND window, Tabs& tabs, WPARAM index)
{
    if (!isTab(tabs, index))
        return FALSE;
    tabs.texts.erase(tabs.texts.begin() + static_cast<std::ptrdiff_t>(index));
    const int removed = static_cast<int>(index);
    if (tabs.selected == removed)
        tabs.selected = -1;
    else if (tabs.selected > removed)
        --tabs.selected;
    redraw(window);
    return TRUE;
}

LRESULT setSelection(HWND window, Tabs& tabs, WPARAM index)
{
    const int previous = tabs.selected;
    // The cast to int also reads a 32-bit -1 that was zero-extended into a 64-bit WPARAM as -1,
    // which clears the selection.
    const auto wanted = static_cast<int>(static_cast<intptr_t>(index));
    if (wanted != -1 && !isTab(tabs, index))
        return -1;
    tabs.selected = wanted;
    redraw(window);
    return previous;
}

LRESULT copyText(const Tabs& tabs, WPARAM index, TCITEMW* item)
{
    if (!item || !isTab(tabs, index))
        return FALSE;
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        const std::u16string& text = tabs.texts[index];
        // One unit is kept for the terminator: "Settings" with cchTextMax 5 is copied as "Sett".
        const size_t copied = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::copy_n(text.begin(), copied, item->pszText);
        item->pszText[copied] = 0;
    }
    return TRUE;
}

// Answers the unraised rectangle, for the selected tab as well.
LRESULT tabRect(HWND window, const Tabs& tabs, WPARAM index, RECT* rect)
{
    if (!rect || !isTab(tabs, index))
        return FALSE;
    const TextMeasure measure(window);
    *rect = tabRectsOf(tabs, measure)[index];
    return TRUE;
}

std::u16string wideTextOf(const TCITEMW* item)
{
    return item && (item->mask & TCIF_TEXT) && item->pszText ? std::u16string(item->pszText) : std::u16string();
}

std::u16string narrowTextOf(const TCITEMA* item)
{
    return item && (item->mask & TCIF_TEXT) && item->pszText ? utf16FromLatin1(item->pszText) : std::u16string();
}

LRESULT tabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handled ahead of the state lookup below, so that the entry is not touched again once it is
    // dropped.
    if (message == WM_NCDESTROY) {
        tabControls().drop(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (handleControlFont(window, message, wParam, lParam, result))
        return result;
    Tabs& tabs = tabControls().of(window);
    switch (message) {
    case TCM_GETITEMCOUNT:
        return countOf(tabs);
    case TCM_INSERTITEMW:
        return insertTab(window, tabs, wParam, wideTextOf(reinterpret_cast<const TCITEMW*>(lParam)));
    case TCM_INSERTITEMA:
        return insertTab(window, tabs, wParam, narrowTextOf(reinterpret_cast<const TCITEMA*>(lParam)));
    case TCM_SETITEMW:
        return setText(window, tabs, wParam, wideTextOf(reinterpret_cast<const TCITEMW*>(lParam)));
    case TCM_SETITEMA:
        return setText(window, tabs, wParam, narrowTextOf(reinterpret_cast<const TCITEMA*>(lParam)));
    case TCM_GETITEMW:
        return copyText(tabs, wParam, reinterpret_cast<TCITEMW*>(lParam));
    case TCM_DELETEITEM:
        return deleteTab(window, tabs, wParam);
    case TCM_DELETEALLITEMS:
        tabs.texts.clear();
        tabs.selected = -1;
        redraw(window);
        return TRUE;
    case TCM_GETCURSEL:
        return tabs.selected;
    case TCM_SETCURSEL:
        return setSelection(window, tabs, wParam);
    case TCM_GETITEMRECT:
        return tabRect(window, tabs, wParam, reinterpret_cast<RECT*>(lParam));
    case TCM_ADJUSTRECT:
        adjustRect(window, wParam != 0, reinterpret_cast<RECT*>(lParam));
        return 0;
    case WM_PAINT:
        paint(window, tabs);
        return 0;
    case WM_ERASEBKGND:
        // The erase is claimed as done because paint fills the whole client area first.
        return 1;
    case WM_ENABLE:
    case WM_SIZE:
        redraw(window);
        return 0;
    case WM_LBUTTONDOWN:
        pressButton(window, tabs, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_RIGHT) {
            // With nothing selected, the right key asks for tab 0 and the left key for -2, which
            // selectByUser ignores.
            selectByUser(window, tabs.selected + (wParam == VK_LEFT ? -1 : 1));
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}

void addTabControlClass(WindowTable& table)
{
    table.addSystemClass(WC_TABCONTROLW, tabControlProcedure, 0);
}

}
