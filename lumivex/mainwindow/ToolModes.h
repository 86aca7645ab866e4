// The tools whose panel the main window's picture area shows: the standard
// buttons or one of the tools the user started (its mode, getToolMode).
#pragma once

#include <cstdint>

namespace lvx {

inline constexpr int32_t toolModeStandard = 0;
inline constexpr int32_t toolModeRedEye = 1;
inline constexpr int32_t toolModeEffects = 2;
inline constexpr int32_t toolModeColorCorrection = 3;

}
