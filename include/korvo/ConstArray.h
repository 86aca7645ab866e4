// CConstArray, the array that implements IConstArray: the same operations as
// CArray over constant elements (PC of IBase). See Array.h for the rules on
// identity, index checks and live enumerators.
#pragma once

#include "korvo/Array.h"

namespace korvo {

// Holds an ordered list of constant objects in one reference-counted store, which the array and
// its enumerators reach through counted pointers. An enumerator depends on that store and not on
// the array object, so it can outlast the array.
class CConstArray : public CObject, public IConstArray {
public:
    using Store = TCleaningSimpleArray<PC<IBase>>;

    // Runs forward from the first element.
    class CConstEnum : public CObject, public IConstEnum {
    public:
        explicit CConstEnum(P<Store> elements);

        bool hasMoreElements() override;
        int32_t getCount() override;
        PC<IBase> next() override;
        void reset() override;

    private:
        P<Store> m_elements;
        // An index, unlike a pointer into the buffer, survives the store moving its elements to a
        // larger one.
        int32_t m_position = 0;
    };

    CConstArray();
    // A memberwise copy would share the store, so a change to one array would show in the other.
    CConstArray(const CConstArray&) = delete;
    CConstArray& operator=(const CConstArray&) = delete;

    void add(PC<IBase> element) override;
    void addAll(IConstEnum* elements) override;
    bool remove(const IBase* element) override;
    void removeAll(IConstEnum* elements) override;
    void clear() override;
    int32_t getCount() const override;
    bool contains(const IBase* element) const override;
    P<IConstEnum> getConstEnum() const override;
    bool isEmpty() const override;
    void clearAll() override;
    void trim() override;

    void insert(int32_t index, PC<IBase> element) override;
    void insertAll(int32_t index, IConstEnum* elements) override;
    void insertAll(int32_t index, IConstArray* elements) override;
    void insertAll(int32_t index, IArray* elements) override;
    void insertBefore(const IBase* reference, PC<IBase> element) override;
    void insertAllBefore(const IBase* reference, IConstEnum* elements) override;
    void insertAllBefore(const IBase* reference, IConstArray* elements) override;
    void insertAllBefore(const IBase* reference, IArray* elements) override;
    void removeAt(int32_t index) override;
    void insertOrMove(int32_t index, PC<IBase> element) override;
    // The destination comes first: move(0, 3) takes the element at 3 to 0. Swapped arguments still
    // compile.
    void move(int32_t to, int32_t from) override;
    int32_t indexOf(const IBase* element) const override;
    int32_t indexOf(int32_t start, const IBase* element) const override;
    // Shrinking from 5 to 3 must lower the size before releaseTail(2), which starts at the current
    // size and so clears slots 3 and 4.
    void setSize(int32_t count) override;
    int32_t getSize() const override;
    // The raw pointer carries no reference; take a PC before removing the element.
    const IBase* getAt(int32_t index) const override;
    void setAt(int32_t index, PC<IBase> element) override;
    void sort(ConstArrayCompareFunction compare, void* context) override;
    void sort(bool ascending) override;

private:
    P<Store> m_elements;
};

P<IConstArray> createConstArray();
P<CConstArray> newConstArrayObject();

}
