/*
 * Stores counted values by name in a hash table, keyed by the name itself or, in a
 * case-insensitive list, by its lower-case form. Each entry keeps the name as it was first given.
 * Adding or removing a name and clearing raise a change counter; an enumerator remembers the
 * counter from its last reset and refuses to go on once the two differ.
 */
#include "korvo/CValueList.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

#include <utility>

namespace korvo {

CValueList::CNameEnum::CNameEnum(PC<CValueList> list) : m_list(std::move(list))
{
    reset();
}

bool CValueList::CNameEnum::hasMoreElements()
{
    return m_bHasMore;
}

int32_t CValueList::CNameEnum::getCount()
{
    // The number of names is not reported; a multi enum that is given this -1 answers -1 for its
    // own total.
    return -1;
}

PC<IBase> CValueList::CNameEnum::next()
{
    // Tested before the change counter, so a finished walk reports its end even if the list has
    // changed since.
    if (!m_bHasMore)
        throw CEndOfEnumError(nullptr);
    // A change may have freed the nodes and buckets the walk points at.
    if (m_changesSeen != m_list->m_changes)
        throw CInvalidObjectStateError(localize(String("korvo.CValueList.CNameEnum.listChanged"),
                                                String("the value list changed during the enumeration")),
                                       this);
    // The name is taken before the step, which moves the position to another node.
    PC<IBase> name(m_position.node->value.name.get());
    m_bHasMore = m_position.next();
    return name;
}

void CValueList::CNameEnum::reset()
{
    // Taking the current counter makes the enumerator usable again after a change to the list.
    m_changesSeen = m_list->m_changes;
    m_position.start(m_list->m_table);
    m_bHasMore = m_position.node != nullptr;
}

CValueList::CValueList(ENameCase nameCase) : m_table(0.8, 2.0), m_bCaseSensitive(nameCase == ENameCase::sensitive)
{
}

CValueList::CValueList(const IValueList& other) : CValueList(ENameCase::insensitive)
{
    assign(other);
}

CValueList::CValueList(const CValueList& other) : CValueList(static_cast<const IValueList&>(other))
{
}

CValueList::CValueList(IBase* other) : CValueList(ENameCase::insensitive)
{
    // A null result of the cast leaves the new list empty and case-insensitive.
    if (const IValueList* list = mustCast<IValueList>(other))
        assign(*list);
}

String CValueList::keyOf(const String& name) const
{
    return m_bCaseSensitive ? name : name.toLowerCase();
}

bool CValueList::isCaseSensitive() const
{
    return m_bCaseSensitive;
}

bool CValueList::has(const String& name) const
{
    return m_table.findNode(keyOf(name)) != nullptr;
}

P<IBase> CValueList::get(const String& name) const
{
    const Table::SNode* node = m_table.findNode(keyOf(name));
    // Null means either an unknown name or a stored null value; has() tells the two apart.
    return node ? node->value.value : P<IBase>();
}

// Returns true only when the name is new. In a case-insensitive list, setting "Size" and then
// "SIZE" changes the value, returns false and leaves the name "Size".
bool CValueList::set(const String& name, P<IBase> value)
{
    const String key = keyOf(name);
    if (Table::SNode* node = m_table.findNode(key)) {
        // The old value goes last: its release may run code that uses this list.
        const P<IBase> old = std::exchange(node->value.value, std::move(value));
        return false;
    }
    m_table.put(key, Entry{name, std::move(value)});
    // Replacing a value does not count as a change: no node moves, so running enumerations stay
    // valid.
    ++m_changes;
    return true;
}

bool CValueList::remove(const String& name)
{
    const String key = keyOf(name);
    Table::SNode* node = m_table.findNode(key);
    if (!node)
        return false;
    // Released once the entry is out of the table.
    const Entry removed = std::move(node->value);
    m_table.remove(key);
    ++m_changes;
    return true;
}

void CValueList::clear()
{
    // Raised first, so that code run by a value's release already finds its enumerators outdated.
    ++m_changes;
    m_table.clear();
}

P<IConstEnum> CValueList::getNames() const
{
    return adopt<IConstEnum>(new CNameEnum(PC<CValueList>(this)));
}

P<IValueList> CValueList::clone() const
{
    return adopt<IValueList>(new CValueList(*this));
}

IValueList& CValueList::assign(const IValueList& other)
{
    // Assigning a list to itself would otherwise clear the entries it is about to copy.
    if (static_cast<const IBase*>(&other) == static_cast<const IBase*>(this))
        return *this;
    // Clearing may drop the last other reference to the other list.
    const PC<IBase> keepOther(&other);
    clear();
    // The mode may change only while the list is empty, because keys stored under the old mode
    // might no longer be found.
    m_bCaseSensitive = other.isCaseSensitive();
    setAll(other);
    return *this;
}

}
