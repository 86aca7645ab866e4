/*
 * Works out pixel, line and buffer sizes in the order a caller needs them: bytes per pixel, then
 * the line size from that, then the buffer size from the line size. Line and buffer share one
 * checked multiplication.
 */
#include "ImageByteCounts.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/PixelFormat.h"

#include <limits>

namespace korvo::gui {

namespace {

// count x unitBytes, both checked: the count must not be negative, the
// product must fit an int32.
int32_t checkedByteCount(int32_t unitBytes, int32_t count, const char* countName, const char* resultName,
                         const char* method)
{
    if (count < 0)
        throw CInvalidArgError(concatLatin1(String(countName), " below 0"), String(method));
    // Two int32 factors cannot overflow an int64. A line of 4000 bytes times 1000000 rows is
    // 4000000000 and is refused; in 32 bits it would have wrapped to -294967296. A count of 0 is
    // allowed and gives 0 bytes.
    const int64_t bytes = int64_t{unitBytes} * int64_t{count};
    if (bytes > std::numeric_limits<int32_t>::max())
        throw CInvalidArgError(concatLatin1(String(resultName), " of more than 2^31 - 1 bytes"), String(method));
    return static_cast<int32_t>(bytes);
}

}

int32_t checkedBytesPerPixel(int32_t bitsPerPixel, const char* method)
{
    // The sign is tested before the bits are turned into bytes, so the error names the value the
    // format really gave.
    if (bitsPerPixel < 0)
        throw CInvalidArgError(String("bits per pixel below 0"), String(method));
    return bytesPerPixel(bitsPerPixel);
}

int32_t checkedLineSize(int32_t bytesPerPixel, int32_t width, const char* method)
{
    return checkedByteCount(bytesPerPixel, width, "width", "line", method);
}

int32_t checkedDataSize(int32_t lineSize, int32_t height, const char* method)
{
    return checkedByteCount(lineSize, height, "height", "pixel buffer", method);
}

}
