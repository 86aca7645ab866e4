/*
 * Implements the array and its forward and reverse enumerators as thin layers over a shared
 * element store. Methods check their indexes first, naming themselves in the error, and then call
 * the arraystore templates. An enumerator holds a reference to the same store, not a copy: it
 * keeps the elements alive without the array and sees later changes. Elements are matched by
 * pointer, not by value, and may be null.
 */
#include "korvo/Array.h"

#include "ArrayStore.h"
#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/IComparable.h"

#include <string>

namespace korvo {

namespace arraystore {

void throwBadIndex(const char* method, const char* argument, int32_t value, int32_t low, int32_t high)
{
    std::string text = std::string(argument) + " " + std::to_string(value);
    // An empty array passes the limits 0 to -1, so index 0 reads "index 0 given, but there is no
    // element"; with three elements, index 5 reads "index 5 is outside 0 to 2".
    text += high < low ? " given, but there is no element"
                       : " is outside " + std::to_string(low) + " to " + std::to_string(high);
    throw CInvalidArgError(String(text.c_str()), String(method));
}

int32_t compareComparable(const IBase* a, const IBase* b, bool ascending)
{
    if (!a || !b) {
        if (a == b)
            return 0;
        // With a null and ascending true, both sides are true and a comes first; with ascending
        // false it comes last.
        return (!a) == ascending ? -1 : 1;
    }
    // Comparing does not change the elements.
    const int32_t order = mustCast<IComparable>(const_cast<IBase*>(a))->compareTo(const_cast<IBase*>(b));
    if (ascending)
        return order;
    // Swapped by sign rather than negated, because negating the smallest int32_t would overflow.
    return order < 0 ? 1 : (order > 0 ? -1 : 0);
}

}

using namespace arraystore;

// A reverse enumerator over an empty store starts at -1, which counts as having no element.
CArray::CConstEnum::CConstEnum(P<Store> elements, bool reverse)
    : m_elements(std::move(elements))
    , m_position(startPosition(*m_elements, reverse))
    , m_bReverse(reverse)
{
}

bool CArray::CConstEnum::hasMoreElements()
{
    return hasElementAt(*m_elements, m_position);
}

// The full size of the store, not the number of elements still to come.
int32_t CArray::CConstEnum::getCount()
{
    return sizeOf(*m_elements);
}

PC<IBase> CArray::CConstEnum::next()
{
    return takeAt(*m_elements, m_position, m_bReverse, this);
}

// Looks at the present size again, so a reverse enumeration then also covers elements appended
// since it began.
void CArray::CConstEnum::reset()
{
    m_position = startPosition(*m_elements, m_bReverse);
}

CArray::CEnum::CEnum(P<Store> elements, bool reverse)
    : m_elements(std::move(elements))
    , m_position(startPosition(*m_elements, reverse))
    , m_bReverse(reverse)
{
}

bool CArray::CEnum::hasMoreElements()
{
    return hasElementAt(*m_elements, m_position);
}

int32_t CArray::CEnum::getCount()
{
    return sizeOf(*m_elements);
}

// Shares its position with nextElement, so calls to the two can be mixed.
PC<IBase> CArray::CEnum::next()
{
    return nextElement();
}

void CArray::CEnum::reset()
{
    m_position = startPosition(*m_elements, m_bReverse);
}

P<IBase> CArray::CEnum::nextElement()
{
    return takeAt(*m_elements, m_position, m_bReverse, this);
}

CArray::CArray() : m_elements(adopt(new Store))
{
}

void CArray::add(P<IBase> element)
{
    m_elements->m_array.add(std::move(element));
}

// -1 stands for the end, so this appends.
void CArray::addAll(IEnum* elements)
{
    insertAll(-1, elements);
}

bool CArray::remove(const IBase* element)
{
    return removeFirst(*m_elements, element);
}

// Each element read removes at most one occurrence, the first.
void CArray::removeAll(IEnum* elements)
{
    while (elements->hasMoreElements())
        remove(elements->nextElement().get());
}

void CArray::clear()
{
    m_elements->removeAll();
}

int32_t CArray::getCount() const
{
    return sizeOf(*m_elements);
}

bool CArray::contains(const IBase* element) const
{
    return indexOf(element) >= 0;
}

P<IEnum> CArray::getEnum() const
{
    return adopt<IEnum>(new CEnum(m_elements, false));
}

P<IConstEnum> CArray::getConstEnum() const
{
    return adopt<IConstEnum>(new CConstEnum(m_elements, false));
}

bool CArray::isEmpty() const
{
    return sizeOf(*m_elements) == 0;
}

void CArray::clearAll()
{
    clear();
}

void CArray::trim()
{
    arraystore::trim(*m_elements);
}

void CArray::addAll(IArray* elements)
{
    insertAll(-1, elements);
}

// The index may equal the size, which appends, and -1 means the same.
void CArray::insert(int32_t index, P<IBase> element)
{
    insertOne(*m_elements, insertionIndex(*m_elements, "korvo::CArray::insert", index), std::move(element));
}

void CArray::insertAll(int32_t index, IEnum* elements)
{
    index = insertionIndex(*m_elements, "korvo::CArray::insertAll", index);
    insertEnumeration(*m_elements, index, elements, [](IEnum* source) { return source->nextElement(); });
}

// The index is resolved to a plain position before the gap opens. Inserting an array into itself
// needs the flag because its elements then stand around the gap: [A, B] at index 1 becomes [A, _,
// _, B] and is filled to [A, A, B, B].
void CArray::insertAll(int32_t index, IArray* elements)
{
    index = insertionIndex(*m_elements, "korvo::CArray::insertAll", index);
    insertArray(*m_elements, index, elements,
                static_cast<const IBase*>(elements) == static_cast<const IBase*>(this));
}

// A reference that is not in the array gives -1, which insert takes as the end, so the element is
// appended.
void CArray::insertBefore(const IBase* reference, P<IBase> element)
{
    insert(indexOf(reference), std::move(element));
}

void CArray::insertAllBefore(const IBase* reference, IEnum* elements)
{
    insertAll(indexOf(reference), elements);
}

void CArray::insertAllBefore(const IBase* reference, IArray* elements)
{
    insertAll(indexOf(reference), elements);
}

void CArray::removeAt(int32_t index)
{
    checkElementIndex(*m_elements, "korvo::CArray::removeAt", index);
    arraystore::removeAt(*m_elements, index);
}

void CArray::removeAll(IArray* elements)
{
    for (int32_t k = elements->getSize() - 1; k >= 0; --k) {
        // Removing may shrink the other array when it is this one.
        if (k < elements->getSize()) {
            // Holds a reference, as getAt returns a bare pointer and the removal may drop the last
            // other one.
            const P<IBase> element = elements->getAt(k);
            remove(element.get());
        }
    }
}

// The index counts positions before the move. For [A, B, C], index 3 with A gives [B, C, A].
void CArray::insertOrMove(int32_t index, P<IBase> element)
{
    index = insertionIndex(*m_elements, "korvo::CArray::insertOrMove", index);
    arraystore::insertOrMove(*m_elements, index, std::move(element));
}

// Places the element before the one now at to. With [A, B, C], to 0 and from 2 give [C, A, B]; to
// equal to from or from + 1 leaves the order as it is.
void CArray::move(int32_t to, int32_t from)
{
    checkedMove(*m_elements, "korvo::CArray::move", to, from);
}

int32_t CArray::indexOf(const IBase* element) const
{
    return arraystore::indexOf(*m_elements, 0, element);
}

// A start past the end is allowed and finds nothing; a negative one throws.
int32_t CArray::indexOf(int32_t start, const IBase* element) const
{
    checkRange("korvo::CArray::indexOf", "start", start, 0, std::numeric_limits<int32_t>::max());
    return arraystore::indexOf(*m_elements, start, element);
}

// Growing adds null elements, and shrinking releases those past the new size.
void CArray::setSize(int32_t count)
{
    checkRange("korvo::CArray::setSize", "count", count, 0, std::numeric_limits<int32_t>::max());
    arraystore::setSize(*m_elements, count);
}

int32_t CArray::getSize() const
{
    return sizeOf(*m_elements);
}

// The pointer carries no reference of its own, so it is good only while something else keeps the
// element alive.
IBase* CArray::getAt(int32_t index)
{
    checkElementIndex(*m_elements, "korvo::CArray::getAt", index);
    return m_elements->m_array.m_pData[index].get();
}

void CArray::setAt(int32_t index, P<IBase> element)
{
    checkElementIndex(*m_elements, "korvo::CArray::setAt", index);
    m_elements->m_array.m_pData[index] = std::move(element);
}

P<IEnum> CArray::getReverseEnum() const
{
    return adopt<IEnum>(new CEnum(m_elements, true));
}

P<IConstEnum> CArray::getReverseConstEnum() const
{
    return adopt<IConstEnum>(new CConstEnum(m_elements, true));
}

const IBase* CArray::getAt(int32_t index) const
{
    checkElementIndex(*m_elements, "korvo::CArray::getAt", index);
    return m_elements->m_array.m_pData[index].get();
}

// compare receives the addresses of two slots, not the elements, and a slot may hold null. It must
// not resize the array, since the data pointer and size are read once before sorting. Equal
// elements may change their order, as heap sort is not stable.
void CArray::sort(ArrayCompareFunction compare, void* context)
{
    heapSort(m_elements->m_array.m_pData, m_elements->m_array.m_nSize,
             [&](const P<IBase>& a, const P<IBase>& b) { return compare(&a, &b, context); });
}

// Elements other than null must support IComparable.
void CArray::sort(bool ascending)
{
    heapSort(m_elements->m_array.m_pData, m_elements->m_array.m_nSize,
             [&](const P<IBase>& a, const P<IBase>& b) { return compareComparable(a.get(), b.get(), ascending); });
}

P<IArray> newArray()
{
    return newArrayObject();
}

P<CArray> newArrayObject()
{
    return adopt(new CArray);
}

// These helpers dereference the array at once, so it must not be null.
P<IEnum> getEnum(const P<IArray>& array)
{
    return array->getEnum();
}

P<IConstEnum> getEnum(const P<IConstArray>& array)
{
    return array->getConstEnum();
}

P<IConstEnum> getConstEnum(const P<IArray>& array)
{
    return array->getConstEnum();
}

P<IEnum> getReverseEnum(const P<IArray>& array)
{
    return array->getReverseEnum();
}

P<IConstEnum> getReverseConstEnum(const P<IArray>& array)
{
    return array->getReverseConstEnum();
}

}
