// The plain colors the cores draw with where a skin has no layers.
#pragma once

#include "korvo/Color.h"

namespace korvo::gui::skin::plain {

constexpr CColor white = CColor::fromRGB(255, 255, 255);
constexpr CColor lightGrey = CColor::fromRGB(192, 192, 192);
constexpr CColor grey = CColor::fromRGB(128, 128, 128);
constexpr CColor black = CColor::fromRGB(0, 0, 0);
constexpr CColor red = CColor::fromRGB(255, 0, 0);
constexpr CColor blue = CColor::fromRGB(0, 0, 255);

}
