/*
 * Keeps named values in order, found by a linear search over the names. m_args lists the records
 * in use, while m_ownedArgs lists just those the list allocated itself and must delete; records
 * handed in by reference stay the caller's. Code run by releasing a value may come back to the
 * list, so values and records are taken out before they are let go.
 */
#include "korvo/ArgList.h"

#include "korvo/CValueList.h"

#include <memory>
#include <utility>

namespace korvo {

CArgList::~CArgList()
{
    clear();
}

int32_t CArgList::indexOf(const String& name) const
{
    for (int32_t i = 0; i < m_args.m_nSize; ++i) {
        if (m_args.m_pData[i]->name.equals(name))
            return i;
    }
    return -1;
}

// A new name stores a pointer to the caller's record, which must therefore outlive its place in
// the list. For a known name only the value is taken over.
void CArgList::setArg(CArg& record)
{
    const int32_t index = indexOf(record.name);
    if (index < 0) {
        m_args.add(&record);
        return;
    }
    const P<IBase> old = std::exchange(m_args.m_pData[index]->value, record.value);
}

bool CArgList::setArg(const String& name, P<IBase> value)
{
    return set(name, std::move(value));
}

bool CArgList::isCaseSensitive() const
{
    return true;
}

bool CArgList::has(const String& name) const
{
    return indexOf(name) >= 0;
}

// Yields null for a missing name as well as for a stored null; has tells the two apart.
P<IBase> CArgList::get(const String& name) const
{
    const int32_t index = indexOf(name);
    return index >= 0 ? m_args.m_pData[index]->value : P<IBase>();
}

bool CArgList::set(const String& name, P<IBase> value)
{
    const int32_t index = indexOf(name);
    if (index >= 0) {
        // The old value goes last: its release may run code that uses this list.
        const P<IBase> old = std::exchange(m_args.m_pData[index]->value, std::move(value));
        return false;
    }
    auto record = std::make_unique<CArg>(CArg{name, std::move(value)});
    // Entered as owned first, so the record already has an owner when release gives up the
    // pointer.
    m_ownedArgs.add(record.get());
    m_args.add(record.release());
    return true;
}

bool CArgList::remove(const String& name)
{
    const int32_t index = indexOf(name);
    if (index < 0)
        return false;
    CArg* record = m_args.takeAt(index);
    // Freed once it is out of both arrays: freeing releases its value.
    if (m_ownedArgs.remove(record))
        delete record;
    return true;
}

void CArgList::clear()
{
    // Emptied first, so code run by the deletions finds no freed record.
    m_args.m_nSize = 0;
    // One at a time, each out of the array before it is freed.
    while (m_ownedArgs.m_nSize > 0)
        delete m_ownedArgs.m_pData[--m_ownedArgs.m_nSize];
}

// The names come from a copy, so later changes to this list do not reach the enumeration.
P<IConstEnum> CArgList::getNames() const
{
    return clone()->getNames();
}

P<IValueList> CArgList::clone() const
{
    P<IValueList> copy = adopt<IValueList>(new CValueList(CValueList::ENameCase::insensitive));
    for (int32_t i = 0; i < m_args.m_nSize; ++i)
        copy->set(m_args.m_pData[i]->name, m_args.m_pData[i]->value);
    return copy;
}

IValueList& CArgList::assign(const IValueList& other)
{
    if (static_cast<const IBase*>(&other) == static_cast<const IBase*>(this))
        return *this;
    // Values released during the copy might hold the last reference to other.
    const PC<IBase> keepOther(&other);
    setAll(other);
    return *this;
}

}
