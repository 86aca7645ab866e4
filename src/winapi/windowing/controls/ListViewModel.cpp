/*
 * Holds the columns, the state bits of each item, and the focus and anchor indices of a list view,
 * without touching a window. setState, click and select each work on a copy of the states and hand
 * it to applyStates, which compares it with the current ones, moves the focus index, stores the
 * copy and reports the differences. Inserting and deleting items shifts both indices so that they
 * stay on the same items.
 */
#include "winapi/windowing/controls/ListViewModel.h"

#include <algorithm>

namespace winapi {

namespace {

// An item whose focus changed at the same time does not count, so it is reported singly with its
// own old and new state.
bool onlyGainedSelection(const ListViewStateChange& change)
{
    return !(change.oldState & LVIS_SELECTED) && (change.newState & LVIS_SELECTED)
        && (change.oldState & LVIS_FOCUSED) == (change.newState & LVIS_FOCUSED);
}

}

int ListViewModel::insertColumn(int index, ListViewColumn column)
{
    if (index < 0)
        return -1;
    // An index past the end appends: 9 with three columns becomes 3. A negative one is refused,
    // unlike in insertItem, where it appends.
    index = std::min(index, columnCount());
    m_columns.insert(m_columns.begin() + index, std::move(column));
    return index;
}

bool ListViewModel::deleteColumn(int index)
{
    if (!isColumn(index))
        return false;
    m_columns.erase(m_columns.begin() + index);
    return true;
}

// Copies only the fields that the mask names and leaves the rest of the column as it was; a null
// text keeps the old caption.
void applyColumnDescription(ListViewColumn& column, const LVCOLUMNW& description)
{
    if ((description.mask & LVCF_TEXT) && description.pszText)
        column.caption = description.pszText;
    if (description.mask & LVCF_FMT)
        column.format = description.fmt;
    if (description.mask & LVCF_SUBITEM)
        column.subItem = description.iSubItem;
    if (description.mask & LVCF_WIDTH)
        column.width = description.cx;
}

bool ListViewModel::setColumn(int index, const LVCOLUMNW& description)
{
    if (!isColumn(index))
        return false;
    applyColumnDescription(m_columns[static_cast<size_t>(index)], description);
    return true;
}

bool ListViewModel::setColumnWidth(int index, int width)
{
    if (!isColumn(index))
        return false;
    m_columns[static_cast<size_t>(index)].width = width;
    return true;
}

int ListViewModel::insertItem(int index)
{
    if (index < 0 || index > itemCount())
        index = itemCount();
    m_states.insert(m_states.begin() + index, 0u);
    // With the focus on item 2, an insertion at 1 or 2 moves it to 3. A marker of -1 is below
    // every index and stays.
    if (m_focus >= index)
        ++m_focus;
    if (m_anchor >= index)
        ++m_anchor;
    return index;
}

bool ListViewModel::deleteItem(int index)
{
    if (!isItem(index))
        return false;
    m_states.erase(m_states.begin() + index);
    // A marker on the deleted item becomes -1 rather than passing to a neighbour; markers behind
    // it move down by one.
    for (int* marker : {&m_focus, &m_anchor}) {
        if (*marker == index)
            *marker = -1;
        else if (*marker > index)
            --*marker;
    }
    return true;
}

void ListViewModel::deleteAllItems()
{
    m_states.clear();
    m_focus = -1;
    m_anchor = -1;
}

// The mask says which bits to change and state gives their values, so a selected and focused item
// (3) with mask LVIS_SELECTED (2) and state 0 becomes 1. Item -1 means all items; in an empty list
// the loop then does not run.
std::vector<ListViewStateChange> ListViewModel::setState(int item, UINT state, UINT mask)
{
    mask &= stateBits;
    if (item != -1 && !isItem(item))
        return {};
    std::vector<UINT> states = m_states;
    const int first = item == -1 ? 0 : item;
    const int last = item == -1 ? itemCount() - 1 : item;
    for (int index = first; index <= last; ++index) {
        UINT& each = states[static_cast<size_t>(index)];
        each = (each & ~mask) | (state & mask);
    }
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) {
        // The last item that took the focus keeps it.
        for (int index = 0; index < itemCount(); ++index) {
            if (index != last)
                states[static_cast<size_t>(index)] &= ~LVIS_FOCUSED;
        }
    }
    return applyStates(states).items;
}

ListViewSelectionChange ListViewModel::click(int item, bool control, bool shift)
{
    std::vector<UINT> states = m_states;
    // A click beside the items clears the selection but leaves the focus and the anchor.
    if (!isItem(item)) {
        for (UINT& each : states)
            each &= ~LVIS_SELECTED;
        return applyStates(states);
    }
    for (UINT& each : states)
        each &= ~LVIS_FOCUSED;
    UINT& clicked = states[static_cast<size_t>(item)];
    // The range runs from the anchor, which stays put: with anchor 2, a Shift click on 5 selects 2
    // to 5 and a following one on 0 selects 0 to 2. Control keeps what was selected outside the
    // range. Without an anchor, Shift has no effect.
    if (shift && isItem(m_anchor)) {
        const auto [first, last] = std::minmax(m_anchor, item);
        for (int index = 0; index < itemCount(); ++index) {
            UINT& each = states[static_cast<size_t>(index)];
            if (index >= first && index <= last)
                each |= LVIS_SELECTED;
            else if (!control)
                each &= ~LVIS_SELECTED;
        }
    } else if (control) {
        clicked ^= LVIS_SELECTED;
        m_anchor = item;
    } else {
        for (UINT& each : states)
            each &= ~LVIS_SELECTED;
        clicked |= LVIS_SELECTED;
        m_anchor = item;
    }
    clicked |= LVIS_FOCUSED;
    return applyStates(states);
}

ListViewSelectionChange ListViewModel::select(const std::vector<bool>& selected, int focus)
{
    std::vector<UINT> states(m_states.size(), 0u);
    // Items beyond the end of a shorter list count as unselected, and surplus entries are ignored.
    for (size_t index = 0; index < states.size() && index < selected.size(); ++index)
        states[index] = selected[index] ? LVIS_SELECTED : 0u;
    if (isItem(focus))
        states[static_cast<size_t>(focus)] |= LVIS_FOCUSED;
    return applyStates(states);
}

// Needs one entry in states for each item, in item order.
ListViewSelectionChange ListViewModel::applyStates(const std::vector<UINT>& states)
{
    ListViewSelectionChange change;
    for (int index = 0; index < itemCount(); ++index) {
        const UINT oldState = m_states[static_cast<size_t>(index)];
        const UINT newState = states[static_cast<size_t>(index)];
        if (oldState != newState)
            change.items.push_back({index, oldState, newState});
        // The old index is cleared only while it still points at this item, so a focus moving from
        // 3 to 1 is set at 1 and not lost again at 3.
        if (newState & LVIS_FOCUSED)
            m_focus = index;
        else if (m_focus == index)
            m_focus = -1;
    }
    m_states = states;
    // The first run of two or more items that only became selected goes out
    // as one range.
    for (size_t start = 0; start < change.items.size();) {
        size_t end = start;
        while (end < change.items.size() && onlyGainedSelection(change.items[end])
               && change.items[end].item == change.items[start].item + static_cast<int>(end - start))
            ++end;
        // For example, after a Shift click from 2 to 6, item 2 loses the focus and 6 gains it, so
        // both stay single changes while 3 to 5 leave the list as the range. Later runs stay in
        // the list item by item.
        if (end - start >= 2) {
            change.rangeFirst = change.items[start].item;
            change.rangeLast = change.items[end - 1].item;
            change.items.erase(change.items.begin() + static_cast<std::ptrdiff_t>(start),
                               change.items.begin() + static_cast<std::ptrdiff_t>(end));
            break;
        }
        start = end == start ? start + 1 : end;
    }
    return change;
}

}
