// Framework strings of Latin-1 literals, for texts in tests.
#pragma once

#include "korvo/String.h"

namespace testsupport {

inline korvo::String fromLatin1(const char* latin1)
{
    return korvo::String::fromLatin1Literal(latin1);
}

}
