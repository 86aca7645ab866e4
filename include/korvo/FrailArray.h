// Listener lists: TFrailArray holds listeners of interface T as PFrail
// entries. An entry made by add does not keep its listener alive (remove it
// before the listener goes); one made by addKept owns a reference until it is
// removed or the list goes. Entries store the listener's IBase, so a listener
// reached through another of its interfaces compares equal. The same listener
// may stand more than once.
//
// Owners notify with notifyNewestFirst, which calls the listeners from the
// most recently added to the oldest and keeps each one alive during its own
// call. During a walk:
//   - a listener added is not called in that walk;
//   - a listener removed before its turn is not called, and removing entries
//     never makes the walk call an entry twice: remove moves the index of
//     every walk in progress along with the entries;
//   - when the list itself goes, the walk stops after the current call.
// The index is also kept below the current count before each call.
//
// No locks: owners reached from several threads guard their lists.
#pragma once

#include "korvo/CleaningSimpleArray.h"
#include "korvo/IBase.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace korvo {

// Runs through the entries of a listener list, oldest first.
class IFrailEnum : public virtual IBase {
public:
    virtual bool hasMoreElements() = 0;
    virtual int32_t getCount() = 0;
    // A copy of the entry, holding a reference only when the entry does.
    virtual PFrail<IBase> next() = 0;
    virtual void reset() = 0;
};

class CFrailArrayTemplateBase : public CObject {
public:
    using Entries = TCleaningSimpleArray<PFrail<IBase>>;

    // Sees the live list and keeps its entry store alive.
    class CFrailEnum : public CObject, public IFrailEnum {
    public:
        explicit CFrailEnum(P<Entries> entries);

        bool hasMoreElements() override;
        int32_t getCount() override;
        PFrail<IBase> next() override;
        void reset() override;

    private:
        P<Entries> m_entries;
        int32_t m_position = 0;
    };

    CFrailArrayTemplateBase(const CFrailArrayTemplateBase&) = delete;
    CFrailArrayTemplateBase& operator=(const CFrailArrayTemplateBase&) = delete;

    static P<IFrailEnum> newEnum(const P<Entries>& entries);

    int32_t getCount() const { return m_entries->m_array.m_nSize; }
    P<IFrailEnum> getEnum() const { return newEnum(m_entries); }

protected:
    // A notification walk in progress, registered with its list while it
    // runs; list is null once the list has gone.
    class CWalk {
    public:
        explicit CWalk(const CFrailArrayTemplateBase& walked);
        ~CWalk();
        CWalk(const CWalk&) = delete;
        CWalk& operator=(const CWalk&) = delete;

        const CFrailArrayTemplateBase* list;
        // The index the walk visits next.
        int32_t next;
        CWalk* outer;
    };

    CFrailArrayTemplateBase();
    ~CFrailArrayTemplateBase() override;

    // Removes the first entry of the listener, keeping walks in progress on
    // their next entries; false when there is none.
    bool removeEntry(const IBase* listener);

    P<Entries> m_entries;
    mutable CWalk* m_walks = nullptr;
};

template <class T>
class TFrailArray : public CFrailArrayTemplateBase {
public:
    TFrailArray() = default;

    void add(T* listener) { m_entries->m_array.add(PFrail<IBase>(listener, false)); }
    void addKept(T* listener) { m_entries->m_array.add(PFrail<IBase>(listener, true)); }

    // Removes the first entry of the listener; false when there is none.
    bool remove(T* listener) { return removeEntry(listener); }

    // The listener at the index (0 to count - 1), retained.
    PFrail<T> getRetained(int32_t index) const
    {
        return PFrail<T>(dynamic_cast<T*>(m_entries->m_array.getAt(index).get()), true);
    }

    // Appends every entry the enumeration yields with the flag it had: a
    // kept entry stays kept (this list taking its own reference).
    void addAll(P<IFrailEnum> entries)
    {
        // At most the count at the start, so copying a list into itself ends.
        const int32_t count = entries->getCount();
        for (int32_t left = count < 0 ? std::numeric_limits<int32_t>::max() : count;
             left > 0 && entries->hasMoreElements(); --left) {
            const PFrail<IBase> entry = entries->next();
            T* listener = dynamic_cast<T*>(entry.get());
            m_entries->m_array.add(PFrail<IBase>(listener, entry.holdsReference()));
        }
        entries = nullptr;
    }

    // Calls notify(T*) for each listener, newest first; see the top of this file.
    template <class Notify>
    void notifyNewestFirst(Notify&& notify) const
    {
        CWalk walk(*this);
        while (walk.list && walk.next >= 0) {
            const TSimpleArray<PFrail<IBase>>& array = m_entries->m_array;
            const int32_t index = std::min(walk.next, array.m_nSize - 1);
            if (index < 0)
                break;
            walk.next = index - 1;
            const P<T> listener(dynamic_cast<T*>(array.getAt(index).get()));
            if (listener)
                notify(listener.get());
        }
    }
};

}
