// How the samples of a TIFF picture are laid out, and which layouts
// FreeImage decodes into the bitmap of the picture they hold. FreeImage
// stops the program on an assertion or writes past its bitmap for some
// (samples under a byte in separate planes or several to a pixel), and
// gives others in a form that shows them wrong (grey with an 8-bit alpha
// folded into one alpha a grey level, grey of 16 bits with its white at 0,
// floating point and signed samples); the table in TiffSampleLayout.cpp
// holds the layouts it gets right, checked bitmap by bitmap.
#pragma once

#include "lumivex/image/TiffDirectory.h"

#include <cstdint>
#include <optional>

namespace lvx {

// Photometric interpretations.
namespace tiffphotometric {
constexpr uint64_t whiteIsZero = 0;
constexpr uint64_t blackIsZero = 1;
constexpr uint64_t rgb = 2;
constexpr uint64_t palette = 3;
constexpr uint64_t separatedInks = 5;
constexpr uint64_t yCbCr = 6;
constexpr uint64_t cieLab = 8;
}

enum class ETiffPlanes { contiguous, separate };
enum class ETiffBlocks { strips, tiles };

struct STiffSampleLayout {
    uint64_t photometric = 0;
    uint64_t bitsPerSample = 1;
    uint64_t samplesPerPixel = 1;
    ETiffPlanes planes = ETiffPlanes::contiguous;
    ETiffBlocks blocks = ETiffBlocks::strips;
    // 1 unsigned integers, 2 signed, 3 floating point, 4 undefined.
    uint64_t sampleFormat = 1;
};

// The directory's layout, its defaults where an entry is missing; none
// when an entry cannot be read, the photometric interpretation, which has
// no default, is missing, or the planar configuration is neither 1 nor 2.
std::optional<STiffSampleLayout> readTiffSampleLayout(CTiffDirectory& directory);

// Whether FreeImage decodes a picture of the layout right; pictures of
// CMYK inks among them, which the picture tools then refuse.
bool freeImageDecodes(const STiffSampleLayout& layout);

// Grey of 16 bits with an alpha sample, which FreeImage gives as a 32-bit
// bitmap of mixed-up bytes (TiffGreyAlpha.h).
bool isSixteenBitGreyWithAlpha(const STiffSampleLayout& layout);

}
