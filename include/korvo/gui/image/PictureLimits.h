// The largest side of a picture, in pixels, that the program's picture tools
// open and the loaders of skin images accept: a file whose header claims
// more is refused before anything is allocated.
#pragma once

#include <cstdint>

namespace korvo::gui {

inline constexpr int32_t maxPictureSide = 16000;

}
