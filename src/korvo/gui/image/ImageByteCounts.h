// Byte counts of pixel buffers and lines, computed in 64 bits and checked
// before anything is allocated: a negative count or more than 2^31 - 1 bytes
// is CInvalidArgError naming the method.
#pragma once

#include <cstdint>

namespace korvo::gui {

// Bytes per pixel of a format; negative bits per pixel are refused.
int32_t checkedBytesPerPixel(int32_t bitsPerPixel, const char* method);
// Bytes of a line of width pixels.
int32_t checkedLineSize(int32_t bytesPerPixel, int32_t width, const char* method);
// Bytes of height lines of lineSize bytes.
int32_t checkedDataSize(int32_t lineSize, int32_t height, const char* method);

}
