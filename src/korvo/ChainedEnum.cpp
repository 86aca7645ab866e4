#include "korvo/ChainedEnum.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

#include <limits>

namespace korvo {

namespace {

// Adds a sub-enumeration's count to the total; -1 sticks.
int32_t addCount(int32_t total, int32_t count)
{
    if (total < 0 || count < 0)
        return -1;
    const int64_t sum = int64_t{total} + count;
    return sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                     : static_cast<int32_t>(sum);
}

// Moves current on to the first sub-enumeration, from index on, that has an
// element left; current is null when none has.
template <class Sub>
void advance(const P<IArray>& subEnums, P<Sub>& current, int32_t& index)
{
    if (current) {
        if (current->hasMoreElements())
            return;
        current = nullptr;
        ++index;
    }
    while (!current && index < subEnums->getSize()) {
        current = dynamic_cast<Sub*>(subEnums->getAt(index));
        if (!current || !current->hasMoreElements()) {
            current = nullptr;
            ++index;
        }
    }
}

}

CMultiEnum::CMultiEnum() : m_subEnums(newArray())
{
}

void CMultiEnum::add(P<IEnum> subEnum)
{
    if (m_bLocked)
        throw CInvalidObjectStateError(
            localize(String("korvo.CMultiEnum.addLocked"),
                     String("No more sub enums can be added to a multi enum after one of its IEnum methods has "
                            "been called.")),
            this);
    if (!subEnum)
        throw CInvalidArgError(String("null sub enum"), String("korvo::CMultiEnum::add"));
    const int32_t count = subEnum->getCount();
    m_subEnums->add(std::move(subEnum));
    m_totalCount = addCount(m_totalCount, count);
}

bool CMultiEnum::hasMoreElements()
{
    m_bLocked = true;
    advance(m_subEnums, m_current, m_index);
    return !m_current.isNull();
}

int32_t CMultiEnum::getCount()
{
    m_bLocked = true;
    return m_totalCount;
}

PC<IBase> CMultiEnum::next()
{
    return nextElement();
}

void CMultiEnum::reset()
{
    m_bLocked = true;
    m_index = 0;
    m_current = nullptr;
}

P<IBase> CMultiEnum::nextElement()
{
    m_bLocked = true;
    advance(m_subEnums, m_current, m_index);
    if (!m_current)
        throw CEndOfEnumError(this);
    return m_current->nextElement();
}

CConstMultiEnum::CConstMultiEnum() : m_subEnums(newArray())
{
}

void CConstMultiEnum::add(P<IConstEnum> subEnum)
{
    if (m_bLocked)
        throw CInvalidObjectStateError(
            localize(String("korvo.CConstMultiEnum.addLocked"),
                     String("No more sub enums can be added to a multi enum after one of its IConstEnum methods "
                            "has been called.")),
            this);
    if (!subEnum)
        throw CInvalidArgError(String("null sub enum"), String("korvo::CConstMultiEnum::add"));
    const int32_t count = subEnum->getCount();
    m_subEnums->add(std::move(subEnum));
    m_totalCount = addCount(m_totalCount, count);
}

bool CConstMultiEnum::hasMoreElements()
{
    m_bLocked = true;
    advance(m_subEnums, m_current, m_index);
    return !m_current.isNull();
}

int32_t CConstMultiEnum::getCount()
{
    m_bLocked = true;
    return m_totalCount;
}

PC<IBase> CConstMultiEnum::next()
{
    m_bLocked = true;
    advance(m_subEnums, m_current, m_index);
    if (!m_current)
        throw CEndOfEnumError(this);
    return m_current->next();
}

void CConstMultiEnum::reset()
{
    m_bLocked = true;
    m_index = 0;
    m_current = nullptr;
}

}
