// A listener list (korvo/FrailArray.h) that is made on the first add. A
// window carries ten lists and most windows never get a listener of most
// kinds, so the lists cost nothing until used. Until then it reads as
// empty, and an enumeration taken then stays empty. Walks hold the list, so
// a listener may drop the list's owner.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/P.h"

#include <cstdint>
#include <utility>

namespace korvo::gui {

template <class T>
class TLazyFrailArray {
public:
    void add(T* listener) { obtain().add(listener); }
    void addKept(T* listener) { obtain().addKept(listener); }
    // See TFrailArray::addAll; an empty enumeration makes no list.
    void addAll(P<IFrailEnum> entries)
    {
        if (entries->hasMoreElements())
            obtain().addAll(std::move(entries));
    }
    // False when the listener is not registered.
    bool remove(T* listener) { return m_list && m_list->remove(listener); }
    int32_t getCount() const { return m_list ? m_list->getCount() : 0; }

    P<IFrailEnum> getEnum() const
    {
        return m_list ? m_list->getEnum()
                      : CFrailArrayTemplateBase::newEnum(adopt(new CFrailArrayTemplateBase::Entries));
    }

    // See TFrailArray::notifyNewestFirst.
    template <class Notify>
    void notifyNewestFirst(Notify&& notify) const
    {
        if (const P<TFrailArray<T>> list = m_list)
            list->notifyNewestFirst(std::forward<Notify>(notify));
    }

private:
    TFrailArray<T>& obtain()
    {
        if (!m_list)
            m_list = adopt(new TFrailArray<T>);
        return *m_list;
    }

    P<TFrailArray<T>> m_list;
};

}
