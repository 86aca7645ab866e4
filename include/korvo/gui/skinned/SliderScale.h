// The slider's scale: where a value lies along the bar, and where the tick
// marks go.
#pragma once

#include <cstdint>
#include <vector>

namespace korvo::gui::skin {

// The value's share of the maximum, 0 to 1; 0 for a maximum of 0 and for
// values that give no number.
double sliderRatio(double value, double maxPosition);

// The offsets along a bar of the length (in pixels) of the tick marks at
// 0, delta, 2 x delta ... up to the maximum. A delta of less than a pixel
// gives one mark per pixel up to the maximum's place instead of one per
// step. Empty for a delta of 0 or less.
std::vector<int32_t> tickMarkOffsets(double delta, double maxPosition, int32_t length);

}
