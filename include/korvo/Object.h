// The usual base class of framework objects: the reference count plus the one
// implementation of IBase. A new object has the count 1; hand it to a P with
// korvo::adopt.
#pragma once

#include "korvo/IBase.h"
#include "korvo/Referencable.h"

namespace korvo {

class CObject : public CReferencable, public virtual IBase {
public:
    ~CObject() override;

    void retain() const override;
    void release() const override;
    // Answers true and names neither a delegate nor sub-objects.
    bool queryCast(const std::type_info& type, IBase*& delegate, SSubObject*& subObjects) override;
    // The readable name of the object's class followed by " object".
    String toString() const override;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

}
