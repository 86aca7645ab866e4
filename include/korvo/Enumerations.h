// The enumerator interfaces through which components walk collections.
//
// A const enumeration hands its elements out as PC of IBase, an IEnum also as
// P of IBase. getCount is the number of elements when the enumeration can
// tell, else -1. Reading past the end throws CEndOfEnumError with the
// enumerator as its object. Enumerators take no locks.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"

#include <cstdint>
#include <utility>

namespace korvo {

class IConstEnum : public virtual IBase {
public:
    virtual bool hasMoreElements() = 0;
    virtual int32_t getCount() = 0;
    virtual PC<IBase> next() = 0;
    virtual void reset() = 0;
};

class IEnum : public IConstEnum, public virtual IBase {
public:
    virtual P<IBase> nextElement() = 0;
};

// The next element as a T (null when it is not one); the enumeration's
// reference is dropped on return. Const enumerations hand out immutable
// objects (strings, URIs), which are given back as P of T.
template <class T>
P<T> nextAs(P<IConstEnum> enumeration)
{
    const PC<IBase> element = enumeration->next();
    return P<T>(dynamic_cast<T*>(const_cast<IBase*>(element.get())));
}

template <class T>
P<T> nextAs(P<IEnum> enumeration)
{
    const P<IBase> element = enumeration->nextElement();
    return P<T>(dynamic_cast<T*>(element.get()));
}

}
