// A growable array of values, used in place of the standard containers.
//
// The buffer holds m_nCapacity constructed elements; m_nSize of them are in
// use. Slots past the size keep what they last held, so after a removal from
// an array of smart pointers the slot past the new end still holds its
// reference until it is overwritten or the buffer is freed (the cleaning
// array releases such slots at once). The capacity grows linearly, by the
// growth step given at construction (10 by default).
//
// Owners read and write m_pData, m_nSize and m_nCapacity directly, for
// example to sort in place or to drop the last element. Indexes are checked
// by assertions: owners compare them with the size first.
//
// No locks: an owner that shares an array between threads guards it itself.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace korvo {

class String;

// Element types whose bytes may be moved to a new buffer without running any
// constructor or destructor: nothing points into them, so growing the buffer
// need not retain and release smart pointers one by one.
template <class T>
inline constexpr bool isRelocatable = std::is_trivially_copyable_v<T>;
template <class T>
inline constexpr bool isRelocatable<P<T>> = true;
template <class T>
inline constexpr bool isRelocatable<PFrail<T>> = true;
template <>
inline constexpr bool isRelocatable<String> = true;

class CSimpleArrayTemplateBase : public CObject {
protected:
    CSimpleArrayTemplateBase() = default;
};

template <class T>
class TSimpleArray : public CSimpleArrayTemplateBase {
public:
    explicit TSimpleArray(int32_t growStep = 10) : m_nGrowStep(growStep) { assert(growStep > 0); }
    TSimpleArray(const TSimpleArray&) = delete;
    TSimpleArray& operator=(const TSimpleArray&) = delete;
    ~TSimpleArray() override
    {
        m_nSize = 0;
        if (m_nCapacity > 0)
            setCapacity(0);
    }

    T& getAt(int32_t nIndex)
    {
        assert(nIndex >= 0 && nIndex < m_nSize);
        return m_pData[nIndex];
    }
    const T& getAt(int32_t nIndex) const
    {
        assert(nIndex >= 0 && nIndex < m_nSize);
        return m_pData[nIndex];
    }

    // Reallocates to exactly that many elements, keeping the first ones; 0
    // frees the buffer. A failed allocation leaves the array as it was.
    void setCapacity(int32_t capacity);

    T& add(const T& element)
    {
        if (m_nSize >= m_nCapacity) {
            // The element may stand in the buffer that growing frees.
            T copy(element);
            makeRoom(int64_t{m_nSize} + 1);
            m_pData[m_nSize] = std::move(copy);
        } else {
            m_pData[m_nSize] = element;
        }
        return m_pData[m_nSize++];
    }
    T& add(T&& element)
    {
        if (m_nSize >= m_nCapacity) {
            T moved(std::move(element));
            makeRoom(int64_t{m_nSize} + 1);
            m_pData[m_nSize] = std::move(moved);
        } else {
            m_pData[m_nSize] = std::move(element);
        }
        return m_pData[m_nSize++];
    }

    // Makes room for count elements before the index (which may be the size)
    // and adds count to the size. The gap's slots still hold their previous
    // elements until the caller assigns into them.
    void openGap(int32_t index, int32_t count = 1)
    {
        assert(index >= 0 && index <= m_nSize && count >= 0);
        makeRoom(int64_t{m_nSize} + count);
        for (int32_t i = m_nSize - 1; i >= index; --i)
            m_pData[i + count] = m_pData[i];
        m_nSize += count;
    }

    // Copies count elements in before the index; -1 means at the end.
    void insertAt(int32_t index, const T* elements, int32_t count)
    {
        if (index == -1)
            index = m_nSize;
        assert(index >= 0 && index <= m_nSize && count >= 0);
        if (count > 0 && overlapsBuffer(elements, count)) {
            // Opening the gap moves or frees what the elements point at.
            TSimpleArray copies(count);
            copies.insertAt(0, elements, count);
            insertAt(index, copies.m_pData, count);
            return;
        }
        openGap(index, count);
        for (int32_t k = 0; k < count; ++k)
            m_pData[index + k] = elements[k];
    }
    void insertAt(int32_t index, const T& element)
    {
        if (index == -1)
            index = m_nSize;
        T copy(element);
        openGap(index, 1);
        m_pData[index] = std::move(copy);
    }

    // Copies the run of count elements at the source so that it starts at the
    // destination; overlapping runs are safe. The size stays; slots the run
    // leaves keep their old contents.
    void moveElements(int32_t destination, int32_t source, int32_t count)
    {
        assert(destination >= 0 && source >= 0 && count >= 0);
        makeRoom(int64_t{destination} + count);
        assert(int64_t{source} + count <= m_nCapacity);
        if (destination < source) {
            for (int32_t k = 0; k < count; ++k)
                m_pData[destination + k] = m_pData[source + k];
        } else {
            for (int32_t k = count - 1; k >= 0; --k)
                m_pData[destination + k] = m_pData[source + k];
        }
    }

    // Takes the element at the index out and closes the gap; the caller
    // releases it, once the array is whole again.
    T takeAt(int32_t index)
    {
        assert(index >= 0 && index < m_nSize);
        T removed(std::move(m_pData[index]));
        moveElements(index, index + 1, m_nSize - index - 1);
        --m_nSize;
        return removed;
    }

    // Removes the first element equal to the given one (smart pointers
    // compare by pointer); false when there is none.
    bool remove(const T& element)
    {
        for (int32_t i = 0; i < m_nSize; ++i) {
            if (m_pData[i] == element) {
                takeAt(i);
                return true;
            }
        }
        return false;
    }

    T* m_pData = nullptr;
    int32_t m_nCapacity = 0;
    int32_t m_nSize = 0;
    int32_t m_nGrowStep;

private:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    // Grows to the larger of capacity + step and need when need does not fit.
    void makeRoom(int64_t need)
    {
        if (need <= m_nCapacity)
            return;
        const int64_t wanted = std::max(int64_t{m_nCapacity} + m_nGrowStep, need);
        if (wanted > std::numeric_limits<int32_t>::max())
            throw std::bad_array_new_length();
        setCapacity(static_cast<int32_t>(wanted));
    }

    bool overlapsBuffer(const T* elements, int32_t count) const
    {
        const std::less<const T*> before;
        return before(elements, m_pData + m_nCapacity) && before(m_pData, elements + count);
    }

    static T* allocate(int32_t capacity)
    {
        size_t bytes = 0;
        if (__builtin_mul_overflow(static_cast<size_t>(capacity), sizeof(T), &bytes))
            throw std::bad_array_new_length();
        return static_cast<T*>(::operator new(bytes));
    }

    static void destroyAndFree(T* buffer, int32_t from, int32_t to)
    {
        if (buffer) {
            std::destroy(buffer + from, buffer + to);
            ::operator delete(buffer);
        }
    }
};

template <class T>
void TSimpleArray<T>::setCapacity(int32_t capacity)
{
    if (capacity < 0)
        capacity = 0;
    if (capacity == m_nCapacity)
        return;
    const int32_t keep = std::min(capacity, m_nSize);
    T* fresh = nullptr;
    if (capacity > 0) {
        fresh = allocate(capacity);
        try {
            if constexpr (isRelocatable<T>) {
                // The tail first: if a constructor throws, no element has moved yet.
                std::uninitialized_default_construct(fresh + keep, fresh + capacity);
                if (keep > 0)
                    std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(m_pData), sizeof(T) * keep);
            } else {
                std::uninitialized_default_construct(fresh + keep, fresh + capacity);
                int32_t constructed = 0;
                try {
                    for (; constructed < keep; ++constructed)
                        ::new (static_cast<void*>(fresh + constructed))
                            T(std::move_if_noexcept(m_pData[constructed]));
                } catch (...) {
                    std::destroy(fresh, fresh + constructed);
                    std::destroy(fresh + keep, fresh + capacity);
                    throw;
                }
            }
        } catch (...) {
            ::operator delete(fresh);
            throw;
        }
    }
    T* old = std::exchange(m_pData, fresh);
    const int32_t oldCapacity = std::exchange(m_nCapacity, capacity);
    m_nSize = keep;
    // Released last, so elements that go away see the array in its new state.
    destroyAndFree(old, isRelocatable<T> ? keep : 0, oldCapacity);
}

}
