// The unordered view of a collection: add, remove, count and enumerate.
//
// IConstBucket holds its elements as PC of IBase, IBucket as P of IBase; both
// hold one reference to each element and compare elements by identity (the
// IBase pointer). Null elements are stored and counted like others.
#pragma once

#include "korvo/Enumerations.h"

#include <cstdint>

namespace korvo {

class IConstBucket : public virtual IBase {
public:
    virtual void add(PC<IBase> element) = 0;
    // Appends every element the enumeration yields.
    virtual void addAll(IConstEnum* elements) = 0;
    // Removes the first element identical to the given one.
    virtual bool remove(const IBase* element) = 0;
    virtual void removeAll(IConstEnum* elements) = 0;
    // Size 0; the capacity stays.
    virtual void clear() = 0;
    virtual int32_t getCount() const = 0;
    virtual bool contains(const IBase* element) const = 0;
    virtual P<IConstEnum> getConstEnum() const = 0;
    virtual bool isEmpty() const = 0;
    virtual void clearAll() = 0;
    // Frees the capacity beyond the size.
    virtual void trim() = 0;
};

class IBucket : public virtual IBase {
public:
    virtual void add(P<IBase> element) = 0;
    virtual void addAll(IEnum* elements) = 0;
    virtual bool remove(const IBase* element) = 0;
    virtual void removeAll(IEnum* elements) = 0;
    virtual void clear() = 0;
    virtual int32_t getCount() const = 0;
    virtual bool contains(const IBase* element) const = 0;
    virtual P<IEnum> getEnum() const = 0;
    virtual P<IConstEnum> getConstEnum() const = 0;
    virtual bool isEmpty() const = 0;
    virtual void clearAll() = 0;
    virtual void trim() = 0;
};

}
