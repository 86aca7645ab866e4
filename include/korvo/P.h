// Owning smart pointers to framework objects.
//
// A non-null P holds one reference to its pointee; PC is a P to a constant
// object. Constructing from a raw pointer retains it, so an object that was
// just made is handed over with korvo::adopt, which takes the creator's
// reference without retaining again:
//
//     P<IFoo> foo = adopt(new CFoo(...));
//
// A P is not locked: two threads must not assign the same P at once.
#pragma once

#include "korvo/IBase.h"

#include <concepts>
#include <cstddef>
#include <utility>

namespace korvo {

// Marks a constructor argument whose reference the P takes over.
struct SAdoptReference {};
inline constexpr SAdoptReference adoptReference{};

template <class T>
class P {
public:
    P() noexcept = default;
    P(T* pointee, SAdoptReference) noexcept : m_p(pointee) {}
    P(std::nullptr_t) noexcept {}
    P(T* pointee) noexcept : m_p(pointee) { retainPointee(); }
    P(const P& other) noexcept : m_p(other.m_p) { retainPointee(); }
    P(P&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    template <class U>
    requires std::convertible_to<U*, T*> P(const P<U>& other)
    noexcept : m_p(other.get()) { retainPointee(); }
    template <class U>
    requires std::convertible_to<U*, T*> P(P<U>&& other)
    noexcept : m_p(other.detach()) {}
    ~P() { reset(); }

    // Retains the new pointee before releasing the old one, so assigning the
    // object a P already holds is harmless.
    P& operator=(T* pointee) noexcept
    {
        if (pointee)
            asBase(pointee)->retain();
        T* old = std::exchange(m_p, pointee);
        if (old)
            asBase(old)->release();
        return *this;
    }
    P& operator=(const P& other) noexcept { return *this = other.m_p; }
    template <class U>
    requires std::convertible_to<U*, T*> P& operator=(const P<U>& other) noexcept
    {
        return *this = static_cast<T*>(other.get());
    }
    P& operator=(P&& other) noexcept
    {
        take(other);
        return *this;
    }
    P& operator=(std::nullptr_t) noexcept
    {
        reset();
        return *this;
    }

    // Moves the other P's reference here and leaves it null; taking from
    // itself changes nothing.
    void take(P& other) noexcept
    {
        if (&other == this)
            return;
        T* old = std::exchange(m_p, std::exchange(other.m_p, nullptr));
        if (old)
            asBase(old)->release();
    }
    template <class U>
    requires std::convertible_to<U*, T*>
    void takeCast(P<U>& other) noexcept
    {
        T* old = std::exchange(m_p, other.detach());
        if (old)
            asBase(old)->release();
    }

    void reset() noexcept
    {
        if (T* old = std::exchange(m_p, nullptr))
            asBase(old)->release();
    }

    // Gives up the reference without releasing it.
    [[nodiscard]] T* detach() noexcept { return std::exchange(m_p, nullptr); }

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    T& operator*() const noexcept { return *m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    bool isNull() const noexcept { return m_p == nullptr; }

    template <class U>
    bool operator==(const P<U>& other) const noexcept
    {
        return m_p == other.get();
    }
    bool operator==(std::nullptr_t) const noexcept { return m_p == nullptr; }

private:
    static const IBase* asBase(T* pointee) noexcept { return pointee; }
    void retainPointee() noexcept
    {
        if (m_p)
            asBase(m_p)->retain();
    }

    T* m_p = nullptr;
};

template <class T>
using PC = P<const T>;

// Takes over the reference a new object was born with.
template <class T>
P<T> adopt(T* newObject) noexcept
{
    return P<T>(newObject, adoptReference);
}

}
