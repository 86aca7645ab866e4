// The largest picture the loaders of skin images accept: a file whose header
// claims more pixels a side is refused before anything is allocated, as the
// picture tools refuse it.
#pragma once

#include <cstdint>

namespace korvo::gui {

inline constexpr int32_t maxPictureSide = 16000;

}
