/*
 * An enumeration without elements: its count is zero, and each attempt to take an element throws
 * the end-of-enumeration error.
 */
#include "korvo/EmptyEnum.h"

#include "korvo/Errors.h"

namespace korvo {

bool CEmptyEnum::hasMoreElements()
{
    return false;
}

int32_t CEmptyEnum::getCount()
{
    return 0;
}

PC<IBase> CEmptyEnum::next()
{
    throw CEndOfEnumError(this);
}

void CEmptyEnum::reset()
{
}

P<IBase> CEmptyEnum::nextElement()
{
    throw CEndOfEnumError(this);
}

P<IEnum> createEmptyEnum()
{
    return adopt<IEnum>(new CEmptyEnum);
}

}
