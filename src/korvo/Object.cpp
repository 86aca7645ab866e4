/*
 * Gives objects reference counting through CReferencable and a default text built from
 * typeid(*this), so a derived object reports its own type.
 */
#include "korvo/Object.h"

#include "korvo/String.h"
#include "korvo/TypeName.h"

namespace korvo {

CObject::~CObject() = default;

void CObject::retain() const
{
    CReferencable::retain();
}

void CObject::release() const
{
    CReferencable::release();
}

bool CObject::queryCast(const std::type_info&, IBase*&, SSubObject*&)
{
    return true;
}

String CObject::toString() const
{
    return readableTypeName(typeid(*this), " object");
}

}
