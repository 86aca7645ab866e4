// Callback lists: singly linked lists of bound-method records that timers,
// key triggers, buttons, panels and the system's idle handlers call when
// something happens. A list is a pointer to its first record, null when
// empty; its owner calls clearCallbacks in its destructor.
//
//     CCallbackRecord* m_scrolled = nullptr;
//     addCallback(m_scrolled, makeMethodCallback(listener, &CListener::onScrolled));
//     callCallbacks(m_scrolled, this);    // newest first, the sender as argument
//
// A record made by makeMethodCallback does not keep its object alive: remove
// it before the object goes. callCallbacks keeps each object alive during its
// own call. During a walk a callback may remove any record, its own or the
// next one (removed records are not called), add records (not called in that
// walk) or clear the list, as its owner's destructor does (the walk then
// stops without touching the list again). Records a walk stands on are freed
// when it leaves them. No locks: one thread at a time.
#pragma once

#include "korvo/IBase.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korvo {

// A member function taking the sender, with its class erased. Two methods
// are equal when they name the same function of the same class.
class CCallbackMethod {
public:
    CCallbackMethod() noexcept = default;
    CCallbackMethod(std::nullptr_t) noexcept {}
    template <class C, class R>
    CCallbackMethod(R (C::*method)(IBase*)) noexcept : m_invoke(&invokeAs<C, R>)
    {
        static_assert(sizeof(method) <= sizeof(m_member));
        std::memcpy(m_member, &method, sizeof(method));
    }

    // object must be the C the method was taken from.
    void call(void* object, IBase* sender) const { m_invoke(object, m_member, sender); }

    explicit operator bool() const noexcept { return m_invoke != nullptr; }
    friend bool operator==(const CCallbackMethod& a, const CCallbackMethod& b) noexcept
    {
        return a.m_invoke == b.m_invoke && std::memcmp(a.m_member, b.m_member, sizeof(a.m_member)) == 0;
    }

private:
    using Invoke = void (*)(void* object, const unsigned char* member, IBase* sender);

    template <class C, class R>
    static void invokeAs(void* object, const unsigned char* member, IBase* sender)
    {
        R (C::*method)(IBase*);
        std::memcpy(&method, member, sizeof(method));
        (static_cast<C*>(object)->*method)(sender);
    }

    Invoke m_invoke = nullptr;
    unsigned char m_member[2 * sizeof(void*)] = {};
};

struct CCallbackRecord {
    // The object, used only for its lifetime.
    IBase* target = nullptr;
    // The record owns one reference to target.
    bool bHoldsReference = false;
    CCallbackMethod method;
    // What the method is called on.
    void* object = nullptr;
    CCallbackRecord* next = nullptr;

    // Kept by the list functions: walks standing on the record, and whether
    // it was removed (still linked until no walk stands on it) or cut off
    // from its list by clearCallbacks.
    int32_t m_walkCount = 0;
    bool m_bRemoved = false;
    bool m_bDetached = false;
};

// A record that calls method on object; it does not keep object alive.
template <class C, class B, class R>
requires std::derived_from<C, B> && std::convertible_to<C*, IBase*> CCallbackRecord
makeMethodCallback(C* object, R (B::*method)(IBase*))
{
    CCallbackRecord record;
    record.target = object;
    record.bHoldsReference = false;
    record.method = method;
    record.object = static_cast<B*>(object);
    return record;
}

// Links a copy of the record at the head (retaining target when the record
// holds a reference).
void addCallback(CCallbackRecord*& list, const CCallbackRecord& record);

// Removes the first record of target whose method equals the given one (a
// null method matches any); false when no record matches.
bool removeCallback(CCallbackRecord*& list, const IBase* target, const CCallbackMethod& method);

// Frees every record; the list becomes empty.
void clearCallbacks(CCallbackRecord*& list);

// Calls each record from the head (the newest) on, with sender as argument.
void callCallbacks(CCallbackRecord*& list, IBase* sender);

}
