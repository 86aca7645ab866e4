/*
 * Holds PFrail entries that can be enumerated, and walked from the last one down while entries are
 * removed. An enumerator shares the Entries object it is given and so keeps it alive. Running
 * walks are chained from m_walks, innermost first, so that removeEntry can correct their
 * positions.
 */
#include "korvo/FrailArray.h"

#include "korvo/Errors.h"

namespace korvo {

CFrailArrayTemplateBase::CFrailEnum::CFrailEnum(P<Entries> entries) : m_entries(std::move(entries))
{
}

bool CFrailArrayTemplateBase::CFrailEnum::hasMoreElements()
{
    return m_position < m_entries->m_array.m_nSize;
}

int32_t CFrailArrayTemplateBase::CFrailEnum::getCount()
{
    return m_entries->m_array.m_nSize;
}

PFrail<IBase> CFrailArrayTemplateBase::CFrailEnum::next()
{
    // Tests for >= because the size is read anew on each call and may have dropped below the
    // position.
    if (m_position >= m_entries->m_array.m_nSize)
        throw CEndOfEnumError(this);
    return m_entries->m_array.m_pData[m_position++];
}

void CFrailArrayTemplateBase::CFrailEnum::reset()
{
    m_position = 0;
}

P<IFrailEnum> CFrailArrayTemplateBase::newEnum(const P<Entries>& entries)
{
    return adopt<IFrailEnum>(new CFrailEnum(entries));
}

CFrailArrayTemplateBase::CWalk::CWalk(const CFrailArrayTemplateBase& walked)
    : list(&walked)
    , next(walked.m_entries->m_array.m_nSize - 1)
    , outer(walked.m_walks)
{
    walked.m_walks = this;
}

CFrailArrayTemplateBase::CWalk::~CWalk()
{
    // Walks are nested calls, so this one is the innermost.
    if (list)
        list->m_walks = outer;
}

CFrailArrayTemplateBase::CFrailArrayTemplateBase() : m_entries(adopt(new Entries))
{
}

// Walks still running lose their list, so ~CWalk does not write to m_walks of a destroyed array.
CFrailArrayTemplateBase::~CFrailArrayTemplateBase()
{
    for (CWalk* walk = m_walks; walk; walk = walk->outer)
        walk->list = nullptr;
}

bool CFrailArrayTemplateBase::removeEntry(const IBase* listener)
{
    TSimpleArray<PFrail<IBase>>& array = m_entries->m_array;
    int32_t index = 0;
    while (index < array.m_nSize && array.m_pData[index].get() != listener)
        ++index;
    if (index == array.m_nSize)
        return false;
    // The entries from the index on move down by one; so does a walk's next
    // index when it stands among them.
    for (CWalk* walk = m_walks; walk; walk = walk->outer) {
        // With next at 2, removing index 1 or 2 makes it 1, while removing index 3 leaves it at 2.
        if (index <= walk->next)
            --walk->next;
    }
    // Held until the return, so the reference is dropped only after the array and the walks are
    // consistent again.
    const PFrail<IBase> removed = array.takeAt(index);
    m_entries->releaseTail(1);
    return true;
}

}
