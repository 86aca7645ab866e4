// Drawing a scan's 32-bit lines into a 32-bit pixel buffer: copying, or
// blending with the source's alpha and an opacity in 16.16 fixed point with
// the factors of the opacity table (COpacityFactorTable). Pixels are 32-bit
// words: bytes 0-2 three colour components, treated alike, byte 3 alpha
// (straight in the source).
//
// Common arguments: the destination's first pixel and its signed row stride
// in bytes; the source scan, standing before the first line to use; the
// pixel offset into each source line; width and height in pixels; the
// opacity, taken as 0 to 1. Each routine reads one source line per row and
// answers false when the scan runs out of lines (the rows written until then
// stay written), else true. A negative offset, width or height, or a column
// range outside the scan's lines, is CInvalidArgError.
#pragma once

#include "korvo/gui/image/ImageScan.h"

#include <cstdint>

namespace korvo::gui {

// Copies when the source is opaque and the opacity exactly 1, else blends
// onto an opaque destination or one with alpha.
bool drawScanLines(uint8_t* destination, int32_t destinationStride, IImageScan& source, int32_t sourceX,
                   int32_t width, int32_t height, double opacity, bool destinationOpaque, bool sourceOpaque);

// The source pixels unchanged, alpha included; the opacity is not used.
bool copyScanLines(uint8_t* destination, int32_t destinationStride, IImageScan& source, int32_t sourceX,
                   int32_t width, int32_t height, double opacity);

// Source over a destination with its own alpha: colour weighted by the
// source's alpha a (scaled by the opacity) and the destination's by
// (1 - a) x its alpha, not divided by the result alpha; the result alpha
// comes from the source's own alpha, even under an opacity below 1.
bool blendScanLines(uint8_t* destination, int32_t destinationStride, IImageScan& source, int32_t sourceX,
                    int32_t width, int32_t height, double opacity);

// Source over an opaque destination; the result is opaque.
bool blendScanLinesOpaque(uint8_t* destination, int32_t destinationStride, IImageScan& source, int32_t sourceX,
                          int32_t width, int32_t height, double opacity);

}
