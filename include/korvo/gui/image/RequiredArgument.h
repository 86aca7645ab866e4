// Pointer arguments that the loaders and registries need: a null one is
// CInvalidArgError naming the argument and the operation.
#pragma once

#include "korvo/Errors.h"
#include "korvo/String.h"

#include <string>

namespace korvo::gui {

template <class T>
T& requireArgument(T* argument, const char* name, const char* operation)
{
    if (!argument)
        throw CInvalidArgError(String::fromLatin1((std::string("null ") + name).c_str()),
                               String::fromLatin1Literal(operation));
    return *argument;
}

}
