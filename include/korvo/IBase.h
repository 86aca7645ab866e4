// The root interface of every framework object.
//
// Objects are reference counted and born with one reference, which their
// creator owns (see korvo::adopt). Every interface has IBase as a virtual
// base, so an object holds exactly one IBase whichever interface reaches it.
#pragma once

#include <typeinfo>

namespace korvo {

class String;
class IBase;

// A node of the list of aggregated sub-objects that queryCast may name.
struct SSubObject {
    IBase* object;
    SSubObject* next;
};

class IBase {
public:
    virtual void retain() const = 0;
    virtual void release() const = 0;
    // False when the object refuses to be seen as `type`. When true, the
    // object may name a delegate that stands for it, or a list of sub-objects
    // (owned by the object) to try.
    virtual bool queryCast(const std::type_info& type, IBase*& delegate, SSubObject*& subObjects) = 0;
    virtual String toString() const = 0;

protected:
    virtual ~IBase() = default;
};

}
