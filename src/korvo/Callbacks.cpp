#include "korvo/Callbacks.h"

#include "korvo/P.h"
#include "korvo/ScopeExit.h"

#include <utility>

namespace korvo {

namespace {

void unlink(CCallbackRecord*& list, const CCallbackRecord* record)
{
    for (CCallbackRecord** link = &list; *link; link = &(*link)->next) {
        if (*link == record) {
            *link = record->next;
            return;
        }
    }
}

// A walk leaves the record; a removed record goes with the last walk on it.
// Its target reference was given back when it was removed.
void leave(CCallbackRecord*& list, CCallbackRecord* record)
{
    if (--record->m_walkCount > 0 || !record->m_bRemoved)
        return;
    if (!record->m_bDetached)
        unlink(list, record);
    delete record;
}

// Gives up the record's reference to its target; the caller releases the
// result once the list is consistent again.
const IBase* takeHeldTarget(CCallbackRecord* record)
{
    const IBase* held = record->bHoldsReference ? record->target : nullptr;
    record->bHoldsReference = false;
    return held;
}

}

void addCallback(CCallbackRecord*& list, const CCallbackRecord& record)
{
    auto* copy = new CCallbackRecord;
    copy->target = record.target;
    copy->bHoldsReference = record.bHoldsReference;
    copy->method = record.method;
    copy->object = record.object;
    copy->next = list;
    if (copy->bHoldsReference && copy->target)
        copy->target->retain();
    list = copy;
}

bool removeCallback(CCallbackRecord*& list, const IBase* target, const CCallbackMethod& method)
{
    for (CCallbackRecord** link = &list; *link; link = &(*link)->next) {
        CCallbackRecord* record = *link;
        if (record->m_bRemoved || record->target != target || (method && !(record->method == method)))
            continue;
        const IBase* held = takeHeldTarget(record);
        if (record->m_walkCount > 0) {
            // A walk stands on it and reads its next: it stays linked until
            // the walk leaves.
            record->m_bRemoved = true;
        } else {
            *link = record->next;
            delete record;
        }
        if (held)
            held->release();
        return true;
    }
    return false;
}

void clearCallbacks(CCallbackRecord*& list)
{
    CCallbackRecord* record = std::exchange(list, nullptr);
    while (record) {
        CCallbackRecord* following = record->next;
        const IBase* held = takeHeldTarget(record);
        if (record->m_walkCount > 0) {
            // Cut off: the walk on it ends there.
            record->m_bRemoved = true;
            record->m_bDetached = true;
            record->next = nullptr;
        } else {
            delete record;
        }
        if (held)
            held->release();
        record = following;
    }
}

void callCallbacks(CCallbackRecord*& list, IBase* sender)
{
    CCallbackRecord* current = list;
    if (!current)
        return;
    ++current->m_walkCount;
    // The next record while the walk stands on it; an error leaves it too.
    CCallbackRecord* following = nullptr;
    const TScopeExit leaveFollowing([&] {
        if (following)
            leave(list, following);
    });
    while (current) {
        // The walk stands on the next record too, so the call cannot free it.
        following = current->next;
        if (following)
            ++following->m_walkCount;
        {
            const TScopeExit leaveCurrent([&] { leave(list, current); });
            if (!current->m_bRemoved && current->method) {
                const P<IBase> keepAlive(current->target);
                current->method.call(current->object, sender);
            }
        }
        current = std::exchange(following, nullptr);
    }
}

}
