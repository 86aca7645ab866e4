#pragma once

#include "korvo/String.h"

#include <typeinfo>

namespace korvo {

// The readable, qualified name of a type ("korvo::CObject"), followed by
// `suffix`.
String readableTypeName(const std::type_info& type, const char* suffix = "");

}
