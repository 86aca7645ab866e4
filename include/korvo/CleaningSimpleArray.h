// A reference-counted holder of one TSimpleArray of smart pointers (P, PC or
// PFrail) whose removals release the vacated slots at once, so no slot past
// the size holds a reference.
//
// Users call m_array's operations for adding, inserting, reading and moving,
// and the holder's own operations for every removal. It is made with new and
// held in a P (see korvo::adopt); enumerators share it with their array.
#pragma once

#include "korvo/SimpleArray.h"

#include <cstdint>
#include <utility>

namespace korvo {

class CCleaningSimpleArrayTemplateBase : public CObject {
protected:
    CCleaningSimpleArrayTemplateBase() = default;
};

template <class T>
class TCleaningSimpleArray : public CCleaningSimpleArrayTemplateBase {
public:
    TCleaningSimpleArray() : m_array(10) {}

    // Removes the first element equal to the given one and releases the slot
    // it vacated; false when there is none.
    bool remove(const T& element)
    {
        const bool found = m_array.remove(element);
        releaseTail(1);
        return found;
    }

    // Releases and clears up to count slots directly after the size, never
    // beyond the capacity.
    void releaseTail(int32_t count)
    {
        const int32_t start = m_array.m_nSize;
        for (int32_t i = start; i - start < count && i < m_array.m_nCapacity; ++i) {
            // A release may run code that changes this array: each element
            // leaves its slot before it is released, and slots that came into
            // use meanwhile are left alone.
            if (i < m_array.m_nSize)
                continue;
            [[maybe_unused]] T old(std::move(m_array.m_pData[i]));
            m_array.m_pData[i] = T();
        }
    }

    // Size 0, every slot that was in use released; the capacity stays.
    void removeAll()
    {
        const int32_t oldSize = m_array.m_nSize;
        m_array.m_nSize = 0;
        releaseTail(oldSize);
    }

    TSimpleArray<T> m_array;
};

}
