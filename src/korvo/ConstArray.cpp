/*
 * Implements a growable array of counted references to const objects. The elements live in a
 * separate counted store, which the array shares with its enumerators, and helper functions do the
 * searching, inserting and sorting on that store. The methods here mostly check an index, passing
 * the method's name along for the error, and then forward. Because an enumerator reads the live
 * store and not a copy, it sees later changes to the array, and it keeps the store alive even
 * after the array is gone.
 */
#include "korvo/ConstArray.h"

#include "ArrayStore.h"

namespace korvo {

using namespace arraystore;

CConstArray::CConstEnum::CConstEnum(P<Store> elements) : m_elements(std::move(elements))
{
}

bool CConstArray::CConstEnum::hasMoreElements()
{
    return hasElementAt(*m_elements, m_position);
}

int32_t CConstArray::CConstEnum::getCount()
{
    // Counts the whole array, however far the walk has come.
    return sizeOf(*m_elements);
}

PC<IBase> CConstArray::CConstEnum::next()
{
    return takeAt(*m_elements, m_position, false, this);
}

void CConstArray::CConstEnum::reset()
{
    m_position = 0;
}

CConstArray::CConstArray() : m_elements(adopt(new Store))
{
}

void CConstArray::add(PC<IBase> element)
{
    m_elements->m_array.add(std::move(element));
}

void CConstArray::addAll(IConstEnum* elements)
{
    // An index of -1 asks for the end of the array; insertionIndex() turns it into a real
    // position.
    insertAll(-1, elements);
}

bool CConstArray::remove(const IBase* element)
{
    return removeFirst(*m_elements, element);
}

void CConstArray::removeAll(IConstEnum* elements)
{
    // Each enumerated element takes out one occurrence at most: removing a from {a, b, a} leaves
    // {b, a}. The temporary returned by next() keeps the element alive until remove() is done.
    while (elements->hasMoreElements())
        remove(elements->next().get());
}

void CConstArray::clear()
{
    m_elements->removeAll();
}

int32_t CConstArray::getCount() const
{
    return sizeOf(*m_elements);
}

bool CConstArray::contains(const IBase* element) const
{
    return indexOf(element) >= 0;
}

P<IConstEnum> CConstArray::getConstEnum() const
{
    // Each enumerator has a position of its own, so several walks can run side by side.
    return adopt<IConstEnum>(new CConstEnum(m_elements));
}

bool CConstArray::isEmpty() const
{
    return sizeOf(*m_elements) == 0;
}

void CConstArray::clearAll()
{
    clear();
}

void CConstArray::trim()
{
    // The qualification is needed because the member function of the same name hides the helper.
    arraystore::trim(*m_elements);
}

void CConstArray::insert(int32_t index, PC<IBase> element)
{
    insertOne(*m_elements, insertionIndex(*m_elements, "korvo::CConstArray::insert", index), std::move(element));
}

void CConstArray::insertAll(int32_t index, IConstEnum* elements)
{
    index = insertionIndex(*m_elements, "korvo::CConstArray::insertAll", index);
    insertEnumeration(*m_elements, index, elements, [](IConstEnum* source) { return source->next(); });
}

void CConstArray::insertAll(int32_t index, IConstArray* elements)
{
    index = insertionIndex(*m_elements, "korvo::CConstArray::insertAll", index);
    // The last argument tells the helper that the array is being inserted into itself, where the
    // source would grow while it is read. Both sides are compared as IBase, since pointers to
    // different interfaces of one object may differ.
    insertArray(*m_elements, index, elements,
                static_cast<const IBase*>(elements) == static_cast<const IBase*>(this));
}

void CConstArray::insertAll(int32_t index, IArray* elements)
{
    index = insertionIndex(*m_elements, "korvo::CConstArray::insertAll", index);
    insertArray(*m_elements, index, elements, false);
}

void CConstArray::insertBefore(const IBase* reference, PC<IBase> element)
{
    // For an absent reference indexOf() is negative; insert() receives that value as it is, and
    // insertionIndex() settles the position.
    insert(indexOf(reference), std::move(element));
}

void CConstArray::insertAllBefore(const IBase* reference, IConstEnum* elements)
{
    insertAll(indexOf(reference), elements);
}

void CConstArray::insertAllBefore(const IBase* reference, IConstArray* elements)
{
    insertAll(indexOf(reference), elements);
}

void CConstArray::insertAllBefore(const IBase* reference, IArray* elements)
{
    insertAll(indexOf(reference), elements);
}

void CConstArray::removeAt(int32_t index)
{
    checkElementIndex(*m_elements, "korvo::CConstArray::removeAt", index);
    arraystore::removeAt(*m_elements, index);
}

void CConstArray::insertOrMove(int32_t index, PC<IBase> element)
{
    index = insertionIndex(*m_elements, "korvo::CConstArray::insertOrMove", index);
    arraystore::insertOrMove(*m_elements, index, std::move(element));
}

// The target index comes before the source index.
void CConstArray::move(int32_t to, int32_t from)
{
    checkedMove(*m_elements, "korvo::CConstArray::move", to, from);
}

int32_t CConstArray::indexOf(const IBase* element) const
{
    return arraystore::indexOf(*m_elements, 0, element);
}

int32_t CConstArray::indexOf(int32_t start, const IBase* element) const
{
    // Only a negative start is refused; one past the end passes this check.
    checkRange("korvo::CConstArray::indexOf", "start", start, 0, std::numeric_limits<int32_t>::max());
    return arraystore::indexOf(*m_elements, start, element);
}

void CConstArray::setSize(int32_t count)
{
    checkRange("korvo::CConstArray::setSize", "count", count, 0, std::numeric_limits<int32_t>::max());
    arraystore::setSize(*m_elements, count);
}

int32_t CConstArray::getSize() const
{
    return sizeOf(*m_elements);
}

const IBase* CConstArray::getAt(int32_t index) const
{
    checkElementIndex(*m_elements, "korvo::CConstArray::getAt", index);
    // The pointer is borrowed: it carries no reference and is valid only while the array or
    // someone else holds the element.
    return m_elements->m_array.m_pData[index].get();
}

void CConstArray::setAt(int32_t index, PC<IBase> element)
{
    checkElementIndex(*m_elements, "korvo::CConstArray::setAt", index);
    m_elements->m_array.m_pData[index] = std::move(element);
}

void CConstArray::sort(ConstArrayCompareFunction compare, void* context)
{
    // The callback gets the addresses of the two references, not of the objects, so it has to
    // dereference twice. It must not resize the array while the sort runs. Heap sort is not
    // stable: elements that compare equal may change their order.
    heapSort(m_elements->m_array.m_pData, m_elements->m_array.m_nSize,
             [&](const PC<IBase>& a, const PC<IBase>& b) { return compare(&a, &b, context); });
}

void CConstArray::sort(bool ascending)
{
    heapSort(m_elements->m_array.m_pData, m_elements->m_array.m_nSize,
             [&](const PC<IBase>& a, const PC<IBase>& b) { return compareComparable(a.get(), b.get(), ascending); });
}

P<IConstArray> createConstArray()
{
    return newConstArrayObject();
}

P<CConstArray> newConstArrayObject()
{
    // Returns the concrete class, while createConstArray() returns the same object as its
    // interface.
    return adopt(new CConstArray);
}

}
