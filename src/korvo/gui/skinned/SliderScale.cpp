/*
 * Turns a slider's value into a share of its range, and that share into whole pixels along a
 * length, for single values and for rows of tick marks.
 */
#include "korvo/gui/skinned/SliderScale.h"

#include <cmath>

namespace korvo::gui::skin {

namespace {

int32_t offsetOf(double value, double maxPosition, int32_t length)
{
    return static_cast<int32_t>(std::trunc(length * sliderRatio(value, maxPosition)));
}

}

double sliderRatio(double value, double maxPosition)
{
    if (maxPosition == 0.0)
        return 0.0;
    const double ratio = value / maxPosition;
    // Written as a negated test so that NaN also ends up as 0.
    if (!(ratio > 0.0))
        return 0.0;
    return ratio > 1.0 ? 1.0 : ratio;
}

std::vector<int32_t> tickMarkOffsets(double delta, double maxPosition, int32_t length)
{
    std::vector<int32_t> offsets;
    if (!(delta > 0.0) || length <= 0)
        return offsets;
    // For a range of 1000 on 100 pixels, a delta under 10 takes this way and gives each offset
    // from 0 to 100 once.
    if (delta < maxPosition / length) {
        // Stepping by the delta would visit each pixel many times.
        const int32_t last = offsetOf(maxPosition, maxPosition, length);
        for (int32_t offset = 0; offset <= last; ++offset)
            offsets.push_back(offset);
        return offsets;
    }
    // Delta 25 in a range of 100 on 200 pixels gives 0, 50, 100, 150 and 200.
    for (double value = 0.0; value <= maxPosition; value += delta)
        offsets.push_back(offsetOf(value, maxPosition, length));
    return offsets;
}

}
