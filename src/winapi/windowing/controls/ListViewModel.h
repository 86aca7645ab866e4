// What a "SysListView32" window keeps: its columns, its item count with
// each item's selected and focused state, and the user's selection rules.
// The parent's data is never kept. Every state change answers the items
// whose state changed, from which the window tells its parent.
#pragma once

#include "winapi/comctl32.h"

#include <string>
#include <vector>

namespace winapi {

struct ListViewColumn {
    std::u16string caption;
    int width = 0;
    int subItem = 0;
    int format = LVCFMT_LEFT;
};

// Takes over the members the description's mask names.
void applyColumnDescription(ListViewColumn& column, const LVCOLUMNW& description);

// One item whose LVIS_SELECTED | LVIS_FOCUSED bits changed.
struct ListViewStateChange {
    int item;
    UINT oldState;
    UINT newState;
};

// What one selection step changed: single items, and at most one run of
// items that became selected together (first and last item; -1 when none).
struct ListViewSelectionChange {
    std::vector<ListViewStateChange> items;
    int rangeFirst = -1;
    int rangeLast = -1;
};

class ListViewModel {
public:
    static constexpr UINT stateBits = LVIS_SELECTED | LVIS_FOCUSED;

    int columnCount() const { return static_cast<int>(m_columns.size()); }
    const ListViewColumn& column(int index) const { return m_columns[static_cast<size_t>(index)]; }
    // The column's index; -1 for an index outside 0 to the count.
    int insertColumn(int index, ListViewColumn column);
    bool deleteColumn(int index);
    bool setColumn(int index, const LVCOLUMNW& description);
    bool setColumnWidth(int index, int width);
    bool isColumn(int index) const { return index >= 0 && index < columnCount(); }

    int itemCount() const { return static_cast<int>(m_states.size()); }
    bool isItem(int index) const { return index >= 0 && index < itemCount(); }
    // An index outside the items appends; answers the new item's index.
    int insertItem(int index);
    bool deleteItem(int index);
    void deleteAllItems();
    UINT state(int item) const { return isItem(item) ? m_states[static_cast<size_t>(item)] : 0; }
    // -1: the focused item.
    int focusedItem() const { return m_focus; }
    // Sets the masked LVIS_SELECTED and LVIS_FOCUSED bits of one item, or of
    // every item for -1; focusing an item unfocuses the other.
    std::vector<ListViewStateChange> setState(int item, UINT state, UINT mask);

    // The user's click on an item: alone it selects only that item, with
    // Control it toggles the item, with Shift it selects the run from the
    // anchor (the last plain or Control click) to the item; the item gets
    // the focus. A click beside the items (-1) deselects every item.
    ListViewSelectionChange click(int item, bool control, bool shift);
    // The selection becomes exactly `selected` (one flag per item) with the
    // focus on `focus` (-1: none), as the display's own keys left it.
    ListViewSelectionChange select(const std::vector<bool>& selected, int focus);

private:
    ListViewSelectionChange applyStates(const std::vector<UINT>& states);

    std::vector<ListViewColumn> m_columns;
    std::vector<UINT> m_states;
    int m_focus = -1;
    int m_anchor = -1;
};

}
