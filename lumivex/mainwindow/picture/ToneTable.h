// The colour tune (brightness, contrast, gamma) as a table of 256 bytes that
// maps every 8-bit channel value to its tuned value, and its application to
// a picture of the working format.
#pragma once

#include "lumivex/image/ColorTune.h"

#include "korvo/gui/image/RGBAImage.h"

#include <array>
#include <cstdint>

namespace lvx {

using ToneTable = std::array<uint8_t, 256>;

// Entry i: v = i x factor + offset cut toward zero and clamped to 0 .. 255,
// then 255 x (v / 255) ^ (1 / gamma) clamped to a byte.
ToneTable buildToneTable(const SContrastFactors& factors, double gamma);

// Blue, green and red of every pixel of the source through the table into
// the target of the same size, alpha as it is; both in the working format
// (bytes blue, green, red, alpha), each row at its own stride.
void applyToneTable(const ToneTable& table, const korvo::gui::IRGBAImage& source, korvo::gui::IRGBAImage& target);

}
