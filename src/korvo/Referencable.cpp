/*
 * Counts references atomically and deletes the object when the last one is released.
 */
#include "korvo/Referencable.h"

#include <cassert>

namespace korvo {

CReferencable::~CReferencable()
{
    // Anything else means someone still holds a reference.
    [[maybe_unused]] const int32_t count = m_referenceCount.load(std::memory_order_relaxed);
    assert(count == 1 || count == deletionMarker);
}

void CReferencable::retain() const
{
    m_referenceCount.fetch_add(1, std::memory_order_relaxed);
}

void CReferencable::release() const
{
    if (m_referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // With the count left at 0, a retain and release inside the destructor would see 1 again
        // and delete the object twice.
        m_referenceCount.store(deletionMarker, std::memory_order_relaxed);
        delete this;
    }
}

}
