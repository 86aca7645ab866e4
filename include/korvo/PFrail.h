// A pointer that holds a reference only while its flag says so; entries of
// listener lists hold none.
//
// With the flag set the PFrail owns one reference to its pointee; without it
// the pointee must outlive the PFrail. A default PFrail is null with the flag
// set, which is also the state a cleared slot of a listener list returns to.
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
    // Takes the other's pointer and flag; the other becomes null and keeps its flag.
    PFrail(PFrail&& other) noexcept
        : m_p(std::exchange(other.m_p, nullptr))
        , m_bHoldsReference(other.m_bHoldsReference)
    {
    }
    PFrail& operator=(const PFrail& other) noexcept
    {
        // Read before reset: other may be this PFrail, or live in what reset releases.
        T* const pointee = other.m_p;
        const bool holdsReference = other.m_bHoldsReference;
        if (pointee && holdsReference)
            asBase(pointee)->retain();
        reset();
        m_p = pointee;
        m_bHoldsReference = holdsReference;
        return *this;
    }
    PFrail& operator=(PFrail&& other) noexcept
    {
        T* const pointee = std::exchange(other.m_p, nullptr);
        const bool holdsReference = other.m_bHoldsReference;
        reset();
        m_p = pointee;
        m_bHoldsReference = holdsReference;
        return *this;
    }
    ~PFrail() { reset(); }

    // Holds a reference to the pointee (null stays null).
    static PFrail fromP(T* pointee) noexcept { return PFrail(pointee, true); }

    // Releases a held pointee and becomes null; the flag stays as it was.
    void reset() noexcept
    {
        if (T* old = std::exchange(m_p, nullptr); old && m_bHoldsReference)
            asBase(old)->release();
    }

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    bool holdsReference() const noexcept { return m_bHoldsReference; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    // Entries are the same when they point at the same object, whatever their flags.
    friend bool operator==(const PFrail& a, const PFrail& b) noexcept { return a.m_p == b.m_p; }

private:
    static const IBase* asBase(T* pointee) noexcept { return pointee; }

    T* m_p = nullptr;
    bool m_bHoldsReference = true;
};

}
