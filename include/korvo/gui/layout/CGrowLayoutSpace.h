// A spacer with grow factors: fixed minimum size, growing into free room.
#pragma once

#include "korvo/gui/layout/CLayoutSpace.h"

#include <cstdint>

namespace korvo::gui {

class CGrowLayoutSpace : public CLayoutSpace {
public:
    CGrowLayoutSpace(int32_t width, int32_t height, double horzGrow, double vertGrow);
};

}
