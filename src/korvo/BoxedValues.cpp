/*
 * Boxes a 32-bit integer as a newly allocated, reference-counted IInt object.
 */
#include "korvo/BoxedValues.h"

namespace korvo {

P<IInt> createInt(int32_t value)
{
    return adopt<IInt>(new CInt(value));
}

}
