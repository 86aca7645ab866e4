// The argument check of the history databases' public operations.
#pragma once

#include "korvo/Errors.h"
#include "korvo/URI.h"

namespace lvx {

// The URI itself; CInvalidArgError naming the argument and the operation
// when it is null.
inline const korvo::IURI& requiredURI(const korvo::IURI* uri, const char* argument, const char* operation)
{
    if (!uri)
        throw korvo::CInvalidArgError(korvo::String(argument), korvo::String(operation));
    return *uri;
}

}
