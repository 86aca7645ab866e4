/*
 * Presents several enumerations as one, in the order in which they were added. A chain template
 * holds the sub-enumerations, the one in use and the total count; two classes wrap it, one for
 * mutable and one for const elements. The first call of an enumeration method locks the chain, and
 * from then on add() throws. Each step asks the chain for a sub-enumeration that still has
 * elements and takes one from it.
 */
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
    // Added in 64 bits and capped: 2147483000 + 1000 would not fit into 32 bits and gives
    // 2147483647.
    const int64_t sum = int64_t{total} + count;
    return sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                     : static_cast<int32_t>(sum);
}

}

template <class Sub>
TSubEnumChain<Sub>::TSubEnumChain() : m_subEnums(newArray())
{
}

template <class Sub>
void TSubEnumChain<Sub>::add(P<Sub> subEnum)
{
    // Read before the move below, which leaves subEnum empty. The total is fixed here and does not
    // follow later changes of a source.
    const int32_t count = subEnum->getCount();
    m_subEnums->add(std::move(subEnum));
    m_totalCount = addCount(m_totalCount, count);
}

template <class Sub>
Sub* TSubEnumChain<Sub>::current()
{
    m_bLocked = true;
    if (m_current) {
        // The sub-enumeration in use is kept while it has elements; after that the index steps
        // past it.
        if (m_current->hasMoreElements())
            return m_current.get();
        m_current = nullptr;
        ++m_index;
    }
    // Skips used-up entries. With sub-enumerations of 0, 2 and 0 elements the first call moves the
    // index from 0 to 1; after both elements are taken, the next call moves it to 2 and then 3,
    // the size, and returns null.
    while (!m_current && m_index < m_subEnums->getSize()) {
        m_current = dynamic_cast<Sub*>(m_subEnums->getAt(m_index));
        if (!m_current || !m_current->hasMoreElements()) {
            m_current = nullptr;
            ++m_index;
        }
    }
    return m_current.get();
}

template <class Sub>
int32_t TSubEnumChain<Sub>::getCount()
{
    m_bLocked = true;
    return m_totalCount;
}

template <class Sub>
void TSubEnumChain<Sub>::reset()
{
    m_bLocked = true;
    m_index = 0;
    m_current = nullptr;
}

// The member bodies are defined here and not in the header, so each element type needs its
// explicit instantiation.
template class TSubEnumChain<IEnum>;
template class TSubEnumChain<IConstEnum>;

void CMultiEnum::add(P<IEnum> subEnum)
{
    if (m_chain.isLocked())
        throw CInvalidObjectStateError(
            localize(String("korvo.CMultiEnum.addLocked"),
                     String("No more sub enums can be added to a multi enum after one of its IEnum methods has "
                            "been called.")),
            this);
    // Null has to be refused here, because the chain asks the new entry for its count straight
    // away.
    if (!subEnum)
        throw CInvalidArgError(String("null sub enum"), String("korvo::CMultiEnum::add"));
    m_chain.add(std::move(subEnum));
}

bool CMultiEnum::hasMoreElements()
{
    return m_chain.current() != nullptr;
}

int32_t CMultiEnum::getCount()
{
    return m_chain.getCount();
}

PC<IBase> CMultiEnum::next()
{
    return nextElement();
}

void CMultiEnum::reset()
{
    m_chain.reset();
}

P<IBase> CMultiEnum::nextElement()
{
    // A non-null result has just reported another element, so the call below does not run into its
    // end.
    IEnum* current = m_chain.current();
    if (!current)
        throw CEndOfEnumError(this);
    return current->nextElement();
}

void CConstMultiEnum::add(P<IConstEnum> subEnum)
{
    if (m_chain.isLocked())
        throw CInvalidObjectStateError(
            localize(String("korvo.CConstMultiEnum.addLocked"),
                     String("No more sub enums can be added to a multi enum after one of its IConstEnum methods "
                            "has been called.")),
            this);
    if (!subEnum)
        throw CInvalidArgError(String("null sub enum"), String("korvo::CConstMultiEnum::add"));
    m_chain.add(std::move(subEnum));
}

bool CConstMultiEnum::hasMoreElements()
{
    return m_chain.current() != nullptr;
}

int32_t CConstMultiEnum::getCount()
{
    return m_chain.getCount();
}

PC<IBase> CConstMultiEnum::next()
{
    // Null means that no sub-enumeration has elements left.
    IConstEnum* current = m_chain.current();
    if (!current)
        throw CEndOfEnumError(this);
    return current->next();
}

void CConstMultiEnum::reset()
{
    m_chain.reset();
}

}
