// Ordered, indexable collections of framework objects, and CArray, the array
// that implements IArray.
//
// Elements are compared by identity (their IBase pointer); an array holds one
// reference to each and may hold nulls. Index arguments are checked: one
// outside the limits an operation states throws CInvalidArgError and changes
// nothing.
//
// Enumerators see the live array: they share its element store, keep that
// store alive after the array is gone, and see every later change; an
// enumerator that stands past the current size has no more elements. Neither
// arrays nor enumerators take locks.
#pragma once

#include "korvo/Bucket.h"
#include "korvo/CleaningSimpleArray.h"
#include "korvo/Object.h"

#include <cstdint>

namespace korvo {

class IArray;

// Orders two slots of a const array: negative, 0 or positive.
using ConstArrayCompareFunction = int32_t (*)(const PC<IBase>* a, const PC<IBase>* b, void* context);
// Orders two slots of an array: negative, 0 or positive.
using ArrayCompareFunction = int32_t (*)(const P<IBase>* a, const P<IBase>* b, void* context);

class IConstArray : public IConstBucket, public virtual IBase {
public:
    // Inserts before the index, 0 to size; -1 appends.
    virtual void insert(int32_t index, PC<IBase> element) = 0;
    // Reads the enumeration getCount times, or while it has more elements
    // when its count is -1. One that ends before its count throws
    // CEndOfEnumError; the elements it delivered stay inserted, no others.
    virtual void insertAll(int32_t index, IConstEnum* elements) = 0;
    virtual void insertAll(int32_t index, IConstArray* elements) = 0;
    virtual void insertAll(int32_t index, IArray* elements) = 0;
    // Before the first occurrence of the reference element; at the end when
    // it is absent.
    virtual void insertBefore(const IBase* reference, PC<IBase> element) = 0;
    virtual void insertAllBefore(const IBase* reference, IConstEnum* elements) = 0;
    virtual void insertAllBefore(const IBase* reference, IConstArray* elements) = 0;
    virtual void insertAllBefore(const IBase* reference, IArray* elements) = 0;
    virtual void removeAt(int32_t index) = 0;
    // Moves the first occurrence of a present element before the element now
    // at the index, else inserts it there; -1 means the end.
    virtual void insertOrMove(int32_t index, PC<IBase> element) = 0;
    // Moves the element at from (0 to size - 1) so that it stands before the
    // element now at to (0 to size).
    virtual void move(int32_t to, int32_t from) = 0;
    virtual int32_t indexOf(const IBase* element) const = 0;
    // From the start index (0 or more) on; -1 when the start is not below
    // the size.
    virtual int32_t indexOf(int32_t start, const IBase* element) const = 0;
    // New slots are null; slots dropped by a shrink are released.
    virtual void setSize(int32_t count) = 0;
    virtual int32_t getSize() const = 0;
    // Not retained.
    virtual const IBase* getAt(int32_t index) const = 0;
    virtual void setAt(int32_t index, PC<IBase> element) = 0;
    // Heap sort, not stable, ascending under the comparison.
    virtual void sort(ConstArrayCompareFunction compare, void* context) = 0;
    // By IComparable; ascending puts nulls first, descending last. An element
    // that is not comparable throws CCastError, the array partly sorted.
    virtual void sort(bool ascending) = 0;
};

class IArray : public IBucket, public virtual IBase {
public:
    using IBucket::addAll;
    using IBucket::removeAll;

    virtual void addAll(IArray* elements) = 0;
    virtual void insert(int32_t index, P<IBase> element) = 0;
    virtual void insertAll(int32_t index, IEnum* elements) = 0;
    virtual void insertAll(int32_t index, IArray* elements) = 0;
    virtual void insertBefore(const IBase* reference, P<IBase> element) = 0;
    virtual void insertAllBefore(const IBase* reference, IEnum* elements) = 0;
    virtual void insertAllBefore(const IBase* reference, IArray* elements) = 0;
    virtual void removeAt(int32_t index) = 0;
    // Removes each element of the other array, from its last to its first.
    virtual void removeAll(IArray* elements) = 0;
    virtual void insertOrMove(int32_t index, P<IBase> element) = 0;
    virtual void move(int32_t to, int32_t from) = 0;
    virtual int32_t indexOf(const IBase* element) const = 0;
    virtual int32_t indexOf(int32_t start, const IBase* element) const = 0;
    virtual void setSize(int32_t count) = 0;
    virtual int32_t getSize() const = 0;
    virtual IBase* getAt(int32_t index) = 0;
    virtual void setAt(int32_t index, P<IBase> element) = 0;
    virtual P<IEnum> getReverseEnum() const = 0;
    virtual P<IConstEnum> getReverseConstEnum() const = 0;
    virtual const IBase* getAt(int32_t index) const = 0;
    virtual void sort(ArrayCompareFunction compare, void* context) = 0;
    virtual void sort(bool ascending) = 0;
};

class CArray : public CObject, public IArray {
public:
    using Store = TCleaningSimpleArray<P<IBase>>;

    // Runs forward from the first element or backward from the last.
    class CConstEnum : public CObject, public IConstEnum {
    public:
        CConstEnum(P<Store> elements, bool reverse);

        bool hasMoreElements() override;
        int32_t getCount() override;
        PC<IBase> next() override;
        void reset() override;

    private:
        P<Store> m_elements;
        int32_t m_position;
        bool m_bReverse;
    };

    class CEnum : public CObject, public IEnum {
    public:
        CEnum(P<Store> elements, bool reverse);

        bool hasMoreElements() override;
        int32_t getCount() override;
        PC<IBase> next() override;
        void reset() override;
        P<IBase> nextElement() override;

    private:
        P<Store> m_elements;
        int32_t m_position;
        bool m_bReverse;
    };

    CArray();
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    void add(P<IBase> element) override;
    void addAll(IEnum* elements) override;
    bool remove(const IBase* element) override;
    void removeAll(IEnum* elements) override;
    void clear() override;
    int32_t getCount() const override;
    bool contains(const IBase* element) const override;
    P<IEnum> getEnum() const override;
    P<IConstEnum> getConstEnum() const override;
    bool isEmpty() const override;
    void clearAll() override;
    void trim() override;

    void addAll(IArray* elements) override;
    void insert(int32_t index, P<IBase> element) override;
    void insertAll(int32_t index, IEnum* elements) override;
    void insertAll(int32_t index, IArray* elements) override;
    void insertBefore(const IBase* reference, P<IBase> element) override;
    void insertAllBefore(const IBase* reference, IEnum* elements) override;
    void insertAllBefore(const IBase* reference, IArray* elements) override;
    void removeAt(int32_t index) override;
    void removeAll(IArray* elements) override;
    void insertOrMove(int32_t index, P<IBase> element) override;
    void move(int32_t to, int32_t from) override;
    int32_t indexOf(const IBase* element) const override;
    int32_t indexOf(int32_t start, const IBase* element) const override;
    void setSize(int32_t count) override;
    int32_t getSize() const override;
    IBase* getAt(int32_t index) override;
    void setAt(int32_t index, P<IBase> element) override;
    P<IEnum> getReverseEnum() const override;
    P<IConstEnum> getReverseConstEnum() const override;
    const IBase* getAt(int32_t index) const override;
    void sort(ArrayCompareFunction compare, void* context) override;
    void sort(bool ascending) override;

private:
    P<Store> m_elements;
};

P<IArray> newArray();
P<CArray> newArrayObject();

// The bucket enumerators of an array.
P<IEnum> getEnum(const P<IArray>& array);
P<IConstEnum> getEnum(const P<IConstArray>& array);
P<IConstEnum> getConstEnum(const P<IArray>& array);
P<IEnum> getReverseEnum(const P<IArray>& array);
P<IConstEnum> getReverseConstEnum(const P<IArray>& array);

}
