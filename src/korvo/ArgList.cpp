#include "korvo/ArgList.h"

#include "korvo/BoxedValues.h"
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

P<IBase> CArgList::get(const String& name) const
{
    const int32_t index = indexOf(name);
    return index >= 0 ? m_args.m_pData[index]->value : P<IBase>();
}

bool CArgList::getBool(const String& name, bool defaultValue) const
{
    return valueAsBool(get(name).get(), defaultValue);
}

int32_t CArgList::getInt(const String& name, int32_t defaultValue) const
{
    return valueAsInt(get(name).get(), defaultValue);
}

int64_t CArgList::getInt64(const String& name, int64_t defaultValue) const
{
    return valueAsInt64(get(name).get(), defaultValue);
}

float CArgList::getFloat(const String& name, float defaultValue) const
{
    return valueAsFloat(get(name).get(), defaultValue);
}

double CArgList::getDouble(const String& name, double defaultValue) const
{
    return valueAsDouble(get(name).get(), defaultValue);
}

String CArgList::getString(const String& name, const String& defaultValue) const
{
    return valueAsString(get(name).get(), defaultValue);
}

P<IURI> CArgList::getURI(const String& name, const P<IURI>& defaultValue) const
{
    return valueAsURI(get(name).get(), defaultValue);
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
    m_ownedArgs.add(record.get());
    m_args.add(record.release());
    return true;
}

bool CArgList::setInt(const String& name, int32_t value)
{
    return set(name, adopt<IBase>(new CInt(value)));
}

bool CArgList::setInt64(const String& name, int64_t value)
{
    return set(name, adopt<IBase>(new CInt64(value)));
}

bool CArgList::setBool(const String& name, bool value)
{
    return set(name, adopt<IBase>(new CBool(value)));
}

bool CArgList::setDouble(const String& name, double value)
{
    return set(name, adopt<IBase>(new CDouble(value)));
}

bool CArgList::setFloat(const String& name, float value)
{
    return set(name, adopt<IBase>(new CFloat(value)));
}

bool CArgList::setObject(const String& name, const P<IBase>& object)
{
    return set(name, object);
}

bool CArgList::remove(const String& name)
{
    const int32_t index = indexOf(name);
    if (index < 0)
        return false;
    CArg* record = m_args.m_pData[index];
    m_args.moveElements(index, index + 1, m_args.m_nSize - index - 1);
    --m_args.m_nSize;
    // Freed once it is out of both arrays: freeing releases its value.
    if (m_ownedArgs.remove(record))
        delete record;
    return true;
}

void CArgList::clear()
{
    m_args.m_nSize = 0;
    // One at a time, each out of the array before it is freed.
    while (m_ownedArgs.m_nSize > 0)
        delete m_ownedArgs.m_pData[--m_ownedArgs.m_nSize];
}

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
    const PC<IBase> keepOther(&other);
    const P<IConstEnum> names = other.getNames();
    while (names->hasMoreElements()) {
        const String name(nextAs<IString>(names));
        set(name, other.get(name));
    }
    return *this;
}

}
