/*
 * Computes the tone curve once for the 256 possible channel values, then tunes pixels by lookup
 * alone, without a power function per pixel.
 */
#include "lumivex/mainwindow/picture/ToneTable.h"

#include <algorithm>
#include <cmath>

namespace lvx {

ToneTable buildToneTable(const SContrastFactors& factors, double gamma)
{
    ToneTable table{};
    const double exponent = 1.0 / gamma;
    for (size_t i = 0; i < table.size(); ++i) {
        // With factor 1.5, offset -20 and gamma 2, entry 100 becomes 130 here and 182 after the
        // power step.
        const double scaled = std::trunc(static_cast<double>(i) * factors.factor + factors.offset);
        // Clamping comes first because std::pow gives NaN for a negative base with a fractional
        // exponent.
        const double v = std::clamp(scaled, 0.0, 255.0);
        table[i] = clampToByte(std::pow(v / 255.0, exponent) * 255.0);
    }
    return table;
}

void applyToneTable(const ToneTable& table, const korvo::gui::IRGBAImage& source, korvo::gui::IRGBAImage& target)
{
    const korvo::CSize size = source.getSize();
    const uint8_t* sourceRow = source.getFirstRow();
    uint8_t* targetRow = target.getFirstRow();
    const size_t rowBytes = static_cast<size_t>(size.width) * 4;
    for (int32_t y = 0; y < size.height; ++y) {
        for (size_t x = 0; x < rowBytes; x += 4) {
            targetRow[x] = table[sourceRow[x]];
            targetRow[x + 1] = table[sourceRow[x + 1]];
            targetRow[x + 2] = table[sourceRow[x + 2]];
            targetRow[x + 3] = sourceRow[x + 3];
        }
        // Steps by stride, as rows may be longer than their pixels.
        sourceRow += source.getStride();
        targetRow += target.getStride();
    }
}

}
