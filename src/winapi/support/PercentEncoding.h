// Paths in addresses and in the freedesktop files that hold them.
#pragma once

#include <string>

namespace winapi {

// Every byte outside the unreserved characters ("A"-"Z", "a"-"z", "0"-"9",
// "-", "_", ".", "~") and "/" written as %XX.
std::string percentEncodePath(const std::string& path);

}
