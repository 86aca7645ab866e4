// The reference count of framework objects.
//
// The count starts at 1. The release that brings it to 0 stores a deletion
// marker and deletes the object; retains and releases during destruction move
// the count around the marker and never reach 0 again, so the object is
// deleted once. A copy (a thrown error, a plain member) starts at 1 too.
#pragma once

#include <atomic>
#include <cstdint>

namespace korvo {

class CReferencable {
public:
    static constexpr int32_t deletionMarker = -1000000;

    virtual ~CReferencable();

    virtual void retain() const;
    virtual void release() const;

    int32_t getReferenceCount() const { return m_referenceCount.load(std::memory_order_relaxed); }

protected:
    CReferencable() = default;
    CReferencable(const CReferencable&) {}
    CReferencable& operator=(const CReferencable&) { return *this; }

private:
    mutable std::atomic<int32_t> m_referenceCount{1};
};

}
