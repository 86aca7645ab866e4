// How close a picture is to its original: PSNR and SSIM over the colour bytes
// of two pictures of one size in four bytes per pixel (blue, green, red,
// alpha; alpha is not compared).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace benchsupport {

using Pixels = std::vector<uint8_t>;

// In dB; 99 for equal pictures.
inline double psnr(const Pixels& original, const Pixels& other)
{
    double squares = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        if (i % 4 != 3) {
            const double difference = static_cast<double>(original[i]) - static_cast<double>(other[i]);
            squares += difference * difference;
        }
    }
    const double mean = squares / (static_cast<double>(original.size()) * 3 / 4);
    return mean == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mean);
}

// The mean SSIM of every 8 x 8 window of each colour channel.
inline double ssim(const Pixels& original, const Pixels& other, int32_t width, int32_t height)
{
    constexpr int32_t side = 8;
    constexpr double c1 = (0.01 * 255) * (0.01 * 255);
    constexpr double c2 = (0.03 * 255) * (0.03 * 255);
    if (width < side || height < side)
        return 1.0;
    const auto stride = static_cast<size_t>(width + 1);
    // Running sums of x, y, x², y² and x·y over the rectangle above and left.
    std::vector<double> sums[5];
    for (auto& sum : sums)
        sum.assign(stride * static_cast<size_t>(height + 1), 0.0);
    auto at = [stride](int32_t x, int32_t y) { return static_cast<size_t>(y) * stride + static_cast<size_t>(x); };
    double total = 0;
    for (int channel = 0; channel < 3; ++channel) {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const size_t byte =
                    (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4
                    + static_cast<size_t>(channel);
                const double a = original[byte];
                const double b = other[byte];
                const double values[5] = {a, b, a * a, b * b, a * b};
                for (int k = 0; k < 5; ++k)
                    sums[k][at(x + 1, y + 1)] =
                        values[k] + sums[k][at(x, y + 1)] + sums[k][at(x + 1, y)] - sums[k][at(x, y)];
            }
        }
        double channelTotal = 0;
        for (int32_t y = 0; y + side <= height; ++y) {
            for (int32_t x = 0; x + side <= width; ++x) {
                double window[5];
                for (int k = 0; k < 5; ++k)
                    window[k] = (sums[k][at(x + side, y + side)] - sums[k][at(x, y + side)]
                                 - sums[k][at(x + side, y)] + sums[k][at(x, y)])
                        / (side * side);
                const double varianceA = window[2] - window[0] * window[0];
                const double varianceB = window[3] - window[1] * window[1];
                const double covariance = window[4] - window[0] * window[1];
                channelTotal += (2 * window[0] * window[1] + c1) * (2 * covariance + c2)
                    / ((window[0] * window[0] + window[1] * window[1] + c1) * (varianceA + varianceB + c2));
            }
        }
        total += channelTotal / (static_cast<double>(width - side + 1) * (height - side + 1));
    }
    return total / 3;
}

}
