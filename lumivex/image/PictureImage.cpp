#include "lumivex/image/PictureImage.h"

#include "lumivex/image/LargeBuffer.h"

#include <cstdint>
#include <limits>

namespace lvx {

using korvo::P;
using korvo::gui::CRGBAImage;
using korvo::gui::IRGBAImage;
using korvo::gui::IRGBAPixelFormat;

namespace {

// Smaller buffers come from the image itself.
constexpr int64_t smallestLargeBuffer = int64_t{8} << 20;

// Null when the image should make its own buffer (small, or a size it
// refuses anyway).
ULargeBuffer allocatePixels(korvo::CSize size, const IRGBAPixelFormat& format)
{
    const int64_t bytes = int64_t{size.width} * size.height * (format.getBitsPerPixel() / 8);
    if (size.width <= 0 || size.height <= 0 || format.getBitsPerPixel() % 8 != 0 || bytes < smallestLargeBuffer
        || bytes > std::numeric_limits<int32_t>::max())
        return nullptr;
    return allocateLargeBuffer(static_cast<size_t>(bytes));
}

// A base before the image, so that the buffer outlives it.
class CPixelBufferOwner {
protected:
    explicit CPixelBufferOwner(ULargeBuffer buffer) : m_buffer(std::move(buffer)) {}

    ULargeBuffer m_buffer;
};

class CPictureImage final : private CPixelBufferOwner, public CRGBAImage {
public:
    CPictureImage(const IRGBAPixelFormat& format, korvo::CSize size)
        : CPixelBufferOwner(allocatePixels(size, format))
        , CRGBAImage(format, size, m_buffer.get())
    {
    }
};

}

P<IRGBAImage> newPictureImage(korvo::CSize size, const IRGBAPixelFormat& format)
{
    return korvo::adopt<IRGBAImage>(new CPictureImage(format, size));
}

}
