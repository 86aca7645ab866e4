// A korvo string of a Latin-1 literal, as the program's sources write them.
#pragma once

#include "korvo/String.h"

namespace lvx {

inline korvo::String latin1(const char* text)
{
    return korvo::String::fromLatin1(text);
}

}
