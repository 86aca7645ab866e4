// Which stream interfaces a stream admits to, given the access it has: for
// streams that implement every kind in one class and answer queryCast by
// their access. The in kinds need reading, the out kinds writing, the IO
// kinds both; every other type (IStreamBase, the resettable and seekable
// kind-free interfaces, classes) is admitted.
#pragma once

#include <typeinfo>

namespace korvo {

bool admitsStreamInterface(const std::type_info& type, bool canRead, bool canWrite);

}
