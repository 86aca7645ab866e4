// A text quoted in a log line or a message: the text between two Latin-1
// texts, as in "Found backup: '" + name + "'.".
#pragma once

#include "korvo/String.h"

namespace lvx {

inline korvo::String quoted(const char* before, const korvo::String& text, const char* after)
{
    return concatLatin1(concat(korvo::String(before), text), after);
}

}
