// How the samples of a TIFF picture are laid out, and which decoder takes
// a picture of each layout: FreeImage, libtiff's RGBA reader (called
// directly, for the layouts FreeImage gets wrong), or none. FreeImage
// stops the program on an assertion or writes past its bitmap for some
// layouts (samples under a byte in separate planes or several to a pixel),
// and gives others in a form that shows them wrong (grey with an 8-bit
// alpha folded into one alpha a grey level, grey of 16 bits with its white
// at 0, colours multiplied by their alpha taken as plain ones); libtiff's
// reader decodes many of those right, but not floating point or signed
// samples either. The table in TiffSampleLayout.cpp is the one place that
// says which decoder takes which layout, each row checked picture by
// picture.
#pragma once

#include "lumivex/image/formats/TiffDirectory.h"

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

// What the first extra sample is declared to be: an alpha that the colours
// are multiplied by (associated), a plain alpha (unassociated), or neither
// (no extra sample, or one of unspecified meaning).
enum class ETiffAlpha { undeclared, associated, unassociated };

struct STiffSampleLayout {
    uint64_t photometric = 0;
    uint64_t bitsPerSample = 1;
    uint64_t samplesPerPixel = 1;
    ETiffPlanes planes = ETiffPlanes::contiguous;
    ETiffBlocks blocks = ETiffBlocks::strips;
    // 1 unsigned integers, 2 signed, 3 floating point, 4 undefined.
    uint64_t sampleFormat = 1;
    ETiffAlpha alpha = ETiffAlpha::undeclared;
};

enum class ETiffDecoder { freeImage, libtiffRgba, refused };

// The directory's layout, its defaults where an entry is missing; none
// when an entry cannot be read, the photometric interpretation, which has
// no default, is missing, or the planar configuration is neither 1 nor 2.
// An extra samples entry that cannot be read declares no alpha.
std::optional<STiffSampleLayout> readTiffSampleLayout(CTiffDirectory& directory);

// The decoder that decodes a picture of the layout right. FreeImage's
// pictures of CMYK inks are then refused by the picture tools.
ETiffDecoder tiffDecoderOf(const STiffSampleLayout& layout);

// Grey of 16 bits with an alpha sample, which FreeImage gives as a 32-bit
// bitmap of mixed-up bytes (TiffGreyAlpha.h).
bool isSixteenBitGreyWithAlpha(const STiffSampleLayout& layout);

}
