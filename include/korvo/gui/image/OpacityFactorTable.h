// The 256 blending factors of alpha compositing in 16.16 fixed point:
// factors[a] = floor(a * 65536 / 255) + 1, so (x * factors[a]) >> 16 is
// x * a / 255 without a division, and full intensity times full alpha stays
// full intensity (255 * 65537 >> 16 = 255).
//
// One table exists: the static set-up makes it before anything else runs and
// frees it at exit; in between it is read-only and read without a lock.
#pragma once

#include "korvo/Object.h"

#include <array>
#include <cstdint>

namespace korvo::gui {

class COpacityFactorTable : public CObject {
public:
    COpacityFactorTable();

    std::array<uint32_t, 256> factors;

    // The one table; CError outside the static set-up's span.
    static const COpacityFactorTable& instance();
};

void initOpacityFactorTable();
void releaseOpacityFactorTable();

}
