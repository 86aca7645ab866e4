/*
 * Wraps an inner value list and tells listeners about changes to it. Reads are passed straight
 * through. set, remove and clear change the inner list first and then call the listeners, newest
 * first, so a listener already sees the new state. As a listener can run foreign code, these three
 * hold a reference to the list until the last call is over.
 */
#include "korvo/ObservableValueList.h"

#include <utility>

namespace korvo {

// A list made from nothing ignores case in its names.
CObservableValueList::CObservableValueList() : m_values(adopt(new CValueList(CValueList::ENameCase::insensitive)))
{
}

CObservableValueList::CObservableValueList(const IValueList& other) : m_values(adopt(new CValueList(other)))
{
}

// Delegates to the constructor for a plain value list, which takes over the values and leaves
// m_listeners empty. A list made by clone() therefore has no listeners at first.
CObservableValueList::CObservableValueList(const CObservableValueList& other)
    : CObservableValueList(static_cast<const IValueList&>(other))
{
}

void CObservableValueList::addKeptValueListListener(IValueListListener* listener)
{
    m_listeners.addKept(listener);
}

void CObservableValueList::addValueListListener(IValueListListener* listener)
{
    m_listeners.add(listener);
}

bool CObservableValueList::removeValueListListener(IValueListListener* listener)
{
    return m_listeners.remove(listener);
}

IObservableValueList& CObservableValueList::assign(const IObservableValueList& other)
{
    // The cast selects the IValueList overload; without it the call would pick this same function
    // and recurse without end.
    assign(static_cast<const IValueList&>(other));
    return *this;
}

bool CObservableValueList::isCaseSensitive() const
{
    return m_values->isCaseSensitive();
}

bool CObservableValueList::has(const String& name) const
{
    return m_values->has(name);
}

P<IBase> CObservableValueList::get(const String& name) const
{
    return m_values->get(name);
}

bool CObservableValueList::getBool(const String& name, bool defaultValue) const
{
    return m_values->getBool(name, defaultValue);
}

int32_t CObservableValueList::getInt(const String& name, int32_t defaultValue) const
{
    return m_values->getInt(name, defaultValue);
}

int64_t CObservableValueList::getInt64(const String& name, int64_t defaultValue) const
{
    return m_values->getInt64(name, defaultValue);
}

float CObservableValueList::getFloat(const String& name, float defaultValue) const
{
    return m_values->getFloat(name, defaultValue);
}

double CObservableValueList::getDouble(const String& name, double defaultValue) const
{
    return m_values->getDouble(name, defaultValue);
}

String CObservableValueList::getString(const String& name, const String& defaultValue) const
{
    return m_values->getString(name, defaultValue);
}

P<IURI> CObservableValueList::getURI(const String& name, const P<IURI>& defaultValue) const
{
    return m_values->getURI(name, defaultValue);
}

bool CObservableValueList::set(const String& name, P<IBase> value)
{
    // A listener may drop the last outside reference to this list.
    const PC<IBase> keepAlive(this);
    const bool added = m_values->set(name, std::move(value));
    // The result of the inner set decides which event goes out. Old and new values are not
    // compared here, so a false result is announced as valueChanged even if the value is the same
    // as before.
    if (added)
        m_listeners.notifyNewestFirst([&](IValueListListener* listener) { listener->valueAdded(this, name); });
    else
        m_listeners.notifyNewestFirst([&](IValueListListener* listener) { listener->valueChanged(this, name); });
    return added;
}

bool CObservableValueList::setInt(const String& name, int32_t value)
{
    return m_values->setInt(name, value);
}

bool CObservableValueList::setInt64(const String& name, int64_t value)
{
    return m_values->setInt64(name, value);
}

bool CObservableValueList::setBool(const String& name, bool value)
{
    return m_values->setBool(name, value);
}

bool CObservableValueList::setDouble(const String& name, double value)
{
    return m_values->setDouble(name, value);
}

bool CObservableValueList::setFloat(const String& name, float value)
{
    return m_values->setFloat(name, value);
}

bool CObservableValueList::setObject(const String& name, const P<IBase>& object)
{
    return m_values->setObject(name, object);
}

bool CObservableValueList::remove(const String& name)
{
    const PC<IBase> keepAlive(this);
    // An unknown name returns before the notification, so listeners hear only of names that were
    // really removed.
    if (!m_values->remove(name))
        return false;
    m_listeners.notifyNewestFirst([&](IValueListListener* listener) { listener->valueRemoved(this, name); });
    return true;
}

void CObservableValueList::clear()
{
    const PC<IBase> keepAlive(this);
    m_values->clear();
    // One valuesCleared stands for the whole list, and it is sent even if the list was empty; no
    // valueRemoved goes out for the single names.
    m_listeners.notifyNewestFirst([&](IValueListListener* listener) { listener->valuesCleared(this); });
}

P<IConstEnum> CObservableValueList::getNames() const
{
    return m_values->getNames();
}

P<IValueList> CObservableValueList::clone() const
{
    return adopt<IValueList>(new CObservableValueList(*this));
}

// Assigning the list to itself leaves it unchanged. Both addresses are converted to IBase pointers
// so that the comparison is made on one common base.
IValueList& CObservableValueList::assign(const IValueList& other)
{
    // The inner list would not see that the other is this list.
    if (static_cast<const IBase*>(&other) != static_cast<const IBase*>(this))
        m_values->assign(other);
    return *this;
}

P<IObservableValueList> createObservableValueList()
{
    return adopt<IObservableValueList>(new CObservableValueList);
}

}
