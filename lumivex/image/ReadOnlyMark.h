// A picture marked read-only is saved all the same: the mark (on Linux the
// owner's missing write bit) is taken off before the file is replaced.
// A file system mounted read-only keeps it. Through a symbolic link, the
// mark of the file the link leads to is taken off: that file is saved.
#pragma once

#include <string>

namespace lvx {

// True when the file is missing, writable or made writable; false for a
// chain of links that loops.
bool clearReadOnlyMark(const std::string& path);

}
