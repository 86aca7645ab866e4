// Whether a file system keeps extended attributes, for tests of what the
// platform layer stores in them (hidden flags, creation times).
#pragma once

#include <string>
#include <sys/xattr.h>

namespace testsupport {

// Sets and removes a probe attribute on the file.
inline bool supportsExtendedAttributes(const std::string& path)
{
    if (::setxattr(path.c_str(), "user.probe", "1", 1, 0) != 0)
        return false;
    ::removexattr(path.c_str(), "user.probe");
    return true;
}

}
