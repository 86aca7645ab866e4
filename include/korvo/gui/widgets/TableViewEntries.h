// The rows or the columns of a table view: their array and the steps that
// insert, remove and move them, with the core's calls around each change
// (TCoreCalls names the core's operations for the kind). Indexes outside
// the array change nothing. Used by CTableView only. GUI thread only.
#pragma once

#include "korvo/Array.h"
#include "korvo/Cast.h"
#include "korvo/gui/widgets/CoreTableView.h"

#include <algorithm>
#include <cstdint>

namespace korvo::gui {

template <class TEntry, class TCoreCalls>
class TTableViewEntries {
public:
    int32_t count() const { return m_entries->getSize(); }

    // Null outside the array.
    P<TEntry> at(int32_t index) const
    {
        if (!isIndex(index))
            return nullptr;
        return P<TEntry>(cast<TEntry>(m_entries->getAt(index)));
    }

    // -1 when absent.
    int32_t find(const TEntry* entry) const { return m_entries->indexOf(entry); }

    P<IEnum> enumerate() const { return m_entries->getEnum(); }

    // The entry leaves the view it is in (this one too), then joins this one
    // at the index. Leaving this view shortens the array, so the index is
    // clamped to what is left.
    void insert(ITableView* view, const P<ICoreTableView>& core, int32_t index, TEntry* entry)
    {
        if (!entry || index < 0 || index > count())
            return;
        const P<TEntry> kept(entry);
        if (find(entry) >= 0)
            index = std::min(index, count() - 1);
        if (core)
            (core.get()->*TCoreCalls::beforeInsert)(index, entry);
        entry->setTableView(view);
        m_entries->insert(index, P<IBase>(entry));
        if (core)
            (core.get()->*TCoreCalls::inserted)(index, entry);
    }

    void removeAt(ITableView* view, const P<ICoreTableView>& core, int32_t index)
    {
        const P<TEntry> entry = at(index);
        if (!entry)
            return;
        if (core)
            (core.get()->*TCoreCalls::beforeRemove)(entry.get(), index);
        entry->clearTableView(view);
        m_entries->removeAt(index);
        if (core)
            (core.get()->*TCoreCalls::removed)(entry.get(), index);
    }

    void removeAll(ITableView* view, const P<ICoreTableView>& core)
    {
        if (core)
            (core.get()->*TCoreCalls::beforeAllRemove)();
        forgetView(view);
        m_entries->clear();
        if (core)
            (core.get()->*TCoreCalls::allRemoved)();
    }

    // Takes the entry out at the old index and puts it in at the new one.
    void moveAt(const P<ICoreTableView>& core, int32_t newIndex, int32_t oldIndex)
    {
        const P<TEntry> entry = at(oldIndex);
        if (!entry || !isIndex(newIndex))
            return;
        if (core)
            (core.get()->*TCoreCalls::beforeMove)(newIndex, entry.get(), oldIndex);
        m_entries->removeAt(oldIndex);
        m_entries->insert(newIndex, P<IBase>(entry.get()));
        if (core)
            (core.get()->*TCoreCalls::moved)(newIndex, entry.get(), oldIndex);
    }

    // Every entry forgets the view; the array stays as it is.
    void forgetView(ITableView* view)
    {
        for (int32_t index = 0; index < count(); ++index)
            at(index)->clearTableView(view);
    }

private:
    bool isIndex(int32_t index) const { return index >= 0 && index < count(); }

    const P<CArray> m_entries = newArrayObject();
};

struct STableViewColumnCalls {
    static constexpr auto beforeInsert = &ICoreTableView::beforeColumnInsert;
    static constexpr auto inserted = &ICoreTableView::columnInserted;
    static constexpr auto beforeRemove = &ICoreTableView::beforeColumnRemove;
    static constexpr auto removed = &ICoreTableView::columnRemoved;
    static constexpr auto beforeAllRemove = &ICoreTableView::beforeAllColumnsRemove;
    static constexpr auto allRemoved = &ICoreTableView::allColumnsRemoved;
    static constexpr auto beforeMove = &ICoreTableView::beforeColumnMove;
    static constexpr auto moved = &ICoreTableView::columnMoved;
};

struct STableViewRowCalls {
    static constexpr auto beforeInsert = &ICoreTableView::beforeRowInsert;
    static constexpr auto inserted = &ICoreTableView::rowInserted;
    static constexpr auto beforeRemove = &ICoreTableView::beforeRowRemove;
    static constexpr auto removed = &ICoreTableView::rowRemoved;
    static constexpr auto beforeAllRemove = &ICoreTableView::beforeAllRowsRemove;
    static constexpr auto allRemoved = &ICoreTableView::allRowsRemoved;
    static constexpr auto beforeMove = &ICoreTableView::beforeRowMove;
    static constexpr auto moved = &ICoreTableView::rowMoved;
};

using CTableViewColumns = TTableViewEntries<ITableViewColumn, STableViewColumnCalls>;
using CTableViewRows = TTableViewEntries<ITableViewRow, STableViewRowCalls>;

}
