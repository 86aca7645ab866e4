// The one exception of the chunk-file library: a failed file operation, a
// chunk that does not fit where it stands, or an access outside a chunk.
#pragma once

#include <stdexcept>

namespace chf {

class CStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}
