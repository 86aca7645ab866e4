// Where a write through a path lands: a path whose last part is a symbolic
// link names the file at the end of the link's chain, and a picture opened
// through a link is saved into that file, the link left as it is.
#pragma once

#include <optional>
#include <string>

namespace lvx {

// The path itself unless its last part is a symbolic link; else the target
// at the end of the chain, a relative target taken from its link's folder
// (the text joined, not tidied, so that ".." steps from where the link
// really lies). The target may be missing. Nothing for a chain that loops
// or a link that cannot be read.
std::optional<std::string> linkedFilePath(const std::string& path);

}
