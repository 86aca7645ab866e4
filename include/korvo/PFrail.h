// A pointer that holds a reference only while its flag says so; entries of
// listener lists hold none.
#pragma once

#include "korvo/IBase.h"

#include <utility>

namespace korvo {

template <class T>
class PFrail {
public:
    PFrail() noexcept = default;
    PFrail(T* pointee, bool holdsReference) noexcept : m_p(pointee), m_bHoldsReference(holdsReference)
    {
        if (m_p && m_bHoldsReference)
            asBase(m_p)->retain();
    }
    PFrail(const PFrail& other) noexcept : PFrail(other.m_p, other.m_bHoldsReference) {}
    PFrail& operator=(const PFrail& other) noexcept
    {
        if (other.m_p && other.m_bHoldsReference)
            asBase(other.m_p)->retain();
        reset();
        m_p = other.m_p;
        m_bHoldsReference = other.m_bHoldsReference;
        return *this;
    }
    ~PFrail() { reset(); }

    // Releases a held pointee and becomes null; the flag stays as it was.
    void reset() noexcept
    {
        if (T* old = std::exchange(m_p, nullptr); old && m_bHoldsReference)
            asBase(old)->release();
    }

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    bool holdsReference() const noexcept { return m_bHoldsReference; }

private:
    static const IBase* asBase(T* pointee) noexcept { return pointee; }

    T* m_p = nullptr;
    bool m_bHoldsReference = false;
};

}
