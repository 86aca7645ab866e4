// Paths of the named objects shared between a user's processes.
#pragma once

#include "winapi/base.h"

#include <optional>
#include <string>

namespace winapi {

// The user's runtime folder + "/" + name + suffix; nothing with
// ERROR_INVALID_PARAMETER for a null name, ERROR_INVALID_NAME for an empty
// one or one with characters other than ASCII letters, digits and "{}-_.",
// or the runtime folder's error.
std::optional<std::string> namedObjectPath(LPCWSTR name, const char* suffix);

}
