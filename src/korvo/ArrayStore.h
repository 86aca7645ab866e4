// The operations CArray and CConstArray share, written once over their
// element store (a cleaning array of P or PC of IBase).
//
// The store keeps every slot past its size null. Elements that leave the
// array are taken out of their slots before they are released, so code that
// runs when an element goes (its destructor) sees the array in a consistent
// state.
#pragma once

#include "korvo/CleaningSimpleArray.h"
#include "korvo/Enumerations.h"
#include "korvo/Errors.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

namespace korvo::arraystore {

template <class E>
using Store = TCleaningSimpleArray<E>;

// Throws CInvalidArgError naming the method, the argument and its limits.
[[noreturn]] void throwBadIndex(const char* method, const char* argument, int32_t value, int32_t low, int32_t high);

inline void checkRange(const char* method, const char* argument, int32_t value, int32_t low, int32_t high)
{
    if (value < low || value > high)
        throwBadIndex(method, argument, value, low, high);
}

template <class E>
int32_t sizeOf(const Store<E>& store)
{
    return store.m_array.m_nSize;
}

// An element index, 0 to size - 1.
template <class E>
void checkElementIndex(const Store<E>& store, const char* method, int32_t index)
{
    checkRange(method, "index", index, 0, sizeOf(store) - 1);
}

// An insertion index, 0 to size; -1 stands for the size.
template <class E>
int32_t insertionIndex(const Store<E>& store, const char* method, int32_t index)
{
    if (index == -1)
        return sizeOf(store);
    checkRange(method, "index", index, 0, sizeOf(store));
    return index;
}

template <class E>
int32_t indexOf(const Store<E>& store, int32_t start, const IBase* element)
{
    const TSimpleArray<E>& array = store.m_array;
    for (int32_t i = std::max(start, 0); i < array.m_nSize; ++i) {
        if (array.m_pData[i].get() == element)
            return i;
    }
    return -1;
}

template <class E>
void insertOne(Store<E>& store, int32_t index, E element)
{
    store.m_array.openGap(index, 1);
    store.m_array.m_pData[index] = std::move(element);
}

// Removes the element at a checked index and releases the vacated slot.
template <class E>
void removeAt(Store<E>& store, int32_t index)
{
    const E removed = store.m_array.takeAt(index);
    store.releaseTail(1);
}

template <class E>
bool removeFirst(Store<E>& store, const IBase* element)
{
    const int32_t index = indexOf(store, 0, element);
    if (index < 0)
        return false;
    removeAt(store, index);
    return true;
}

// Moves the element at from so that it stands before the element now at to
// (both checked by the caller: to 0 to size, from 0 to size - 1).
template <class E>
void move(Store<E>& store, int32_t to, int32_t from)
{
    TSimpleArray<E>& array = store.m_array;
    array.openGap(to, 1);
    if (from >= to)
        ++from;
    array.m_pData[to] = array.m_pData[from];
    array.moveElements(from, from + 1, array.m_nSize - from - 1);
    --array.m_nSize;
    store.releaseTail(1);
}

// Checks to (0 to size) and from (0 to size - 1), then moves as above.
template <class E>
void checkedMove(Store<E>& store, const char* method, int32_t to, int32_t from)
{
    checkRange(method, "to", to, 0, sizeOf(store));
    checkRange(method, "from", from, 0, sizeOf(store) - 1);
    move(store, to, from);
}

// Moves the first occurrence of a present element before the element at the
// (checked) insertion index, else inserts it there.
template <class E>
void insertOrMove(Store<E>& store, int32_t index, E element)
{
    const int32_t present = indexOf(store, 0, element.get());
    if (present >= 0)
        move(store, index, present);
    else
        insertOne(store, index, std::move(element));
}

template <class E>
void setSize(Store<E>& store, int32_t count)
{
    TSimpleArray<E>& array = store.m_array;
    if (count > array.m_nCapacity) {
        const int64_t grown = int64_t{array.m_nCapacity} + array.m_nGrowStep;
        array.setCapacity(static_cast<int32_t>(
            std::min<int64_t>(std::max<int64_t>(grown, count), std::numeric_limits<int32_t>::max())));
    }
    const int32_t oldSize = std::exchange(array.m_nSize, count);
    for (int32_t i = oldSize; i < count; ++i)
        array.m_pData[i] = nullptr;
    if (count < oldSize)
        store.releaseTail(oldSize - count);
}

template <class E>
void trim(Store<E>& store)
{
    if (store.m_array.m_nSize < store.m_array.m_nCapacity)
        store.m_array.setCapacity(store.m_array.m_nSize);
}

// Opens a gap of count slots at the index and fills slot index + k with
// produce(k) for k ascending. When produce throws, the slots it did not fill
// are closed again before the error passes on, so no unfilled slot remains.
template <class E, class Produce>
void fillGap(Store<E>& store, int32_t index, int32_t count, Produce produce)
{
    TSimpleArray<E>& array = store.m_array;
    array.openGap(index, count);
    int32_t filled = 0;
    try {
        for (; filled < count; ++filled)
            array.m_pData[index + filled] = produce(filled);
    } catch (...) {
        const int32_t unfilled = count - filled;
        const int32_t from = index + count;
        array.moveElements(index + filled, from, array.m_nSize - from);
        array.m_nSize -= unfilled;
        store.releaseTail(unfilled);
        throw;
    }
}

// Inserts what the enumeration yields before the index; read is called on
// the enumeration for each element. With a count the enumeration is read
// exactly that many times; without one (-1) until it has no more elements.
template <class E, class Enumeration, class Read>
void insertEnumeration(Store<E>& store, int32_t index, Enumeration* elements, Read read)
{
    const int32_t count = elements->getCount();
    if (count < 0) {
        while (elements->hasMoreElements()) {
            E element = read(elements);
            insertOne(store, index, std::move(element));
            ++index;
        }
        return;
    }
    fillGap(store, index, count, [&](int32_t) { return read(elements); });
}

// Inserts the elements of another array (read through getSize and getAt)
// before the index. The other array may be the one filled, whose original
// elements then stand around the gap.
template <class E, class Array>
void insertArray(Store<E>& store, int32_t index, Array* elements, bool sameArray)
{
    const int32_t count = elements->getSize();
    if (sameArray) {
        fillGap(store, index, count, [&](int32_t k) { return store.m_array.m_pData[k < index ? k : k + count]; });
        return;
    }
    fillGap(store, index, count, [&](int32_t k) { return E(elements->getAt(k)); });
}

// Heap sort in place, ascending under compare (negative, 0 or positive).
template <class E, class Compare>
void heapSort(E* data, int32_t count, Compare compare)
{
    const auto siftDown = [&](int32_t i, int32_t last) {
        for (int32_t child = 2 * i + 1; child <= last; child = 2 * i + 1) {
            if (child < last && compare(data[child + 1], data[child]) > 0)
                ++child;
            if (compare(data[i], data[child]) >= 0)
                return;
            std::swap(data[i], data[child]);
            i = child;
        }
    };
    if (count < 2)
        return;
    for (int32_t i = count / 2 - 1; i >= 0; --i)
        siftDown(i, count - 1);
    for (int32_t last = count - 1; last >= 1; --last) {
        std::swap(data[0], data[last]);
        siftDown(0, last - 1);
    }
}

// Orders by IComparable; nulls first when ascending, last when descending.
int32_t compareComparable(const IBase* a, const IBase* b, bool ascending);

// The position logic of the array enumerators: forward from 0, reverse from
// the last element; a position outside the live size has no element.
template <class E>
bool hasElementAt(const Store<E>& store, int32_t position)
{
    return position >= 0 && position < sizeOf(store);
}

template <class E>
E takeAt(const Store<E>& store, int32_t& position, bool reverse, IBase* enumerator)
{
    if (!hasElementAt(store, position))
        throw CEndOfEnumError(enumerator);
    E element = store.m_array.m_pData[position];
    position += reverse ? -1 : 1;
    return element;
}

template <class E>
int32_t startPosition(const Store<E>& store, bool reverse)
{
    return reverse ? sizeOf(store) - 1 : 0;
}

}
