// The largest side of a picture the program opens, in pixels.
#pragma once

#include <cstdint>

namespace lvx {

constexpr int32_t largestPictureSide = 16000;

}
