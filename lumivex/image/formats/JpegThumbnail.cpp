#include "lumivex/image/formats/JpegThumbnail.h"

#include "korvo/gui/image/PictureLimits.h"
#include "lumivex/image/formats/ExifThumbnail.h"
#include "lumivex/image/formats/JpegRows.h"
#include "lumivex/image/formats/JpegScanData.h"
#include "lumivex/image/formats/ThumbnailResampling.h"
#include "lumivex/image/formats/ToolsLog.h"
#include "lumivex/image/formats/TurboJpegHandle.h"

#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <turbojpeg.h>
#include <vector>

namespace lvx {

using korvo::CSize;
using korvo::P;
using korvo::String;
using namespace korvo::gui;

namespace {

constexpr std::array<tjscalingfactor, 4> scales = {{{1, 8}, {1, 4}, {1, 2}, {1, 1}}};

struct SHeader {
    CSize size;
    bool cmyk = false;
};

std::optional<SHeader> readHeader(const CTurboJpeg& decoder, std::span<const uint8_t> bytes)
{
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(decoder.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                            &subsampling, &colorspace)
        != 0)
        return std::nullopt;
    return SHeader{{width, height}, colorspace == TJCS_CMYK || colorspace == TJCS_YCCK};
}

// The picture's own size when both its sides are below `size`, else its
// longest side made `size` and the other in proportion (at least 1), as
// FreeImage_MakeThumbnail.
CSize thumbnailSizeOf(CSize picture, int32_t size)
{
    if (picture.width < size && picture.height < size)
        return picture;
    const bool wide = picture.width > picture.height;
    const double ratio = static_cast<double>(size) / (wide ? picture.width : picture.height);
    const auto other = std::max(1, static_cast<int32_t>((wide ? picture.height : picture.width) * ratio + 0.5));
    return wide ? CSize{size, other} : CSize{other, size};
}

// The smallest decoding scale that still gives at least the size asked.
tjscalingfactor scaleFor(CSize picture, CSize wanted)
{
    for (const tjscalingfactor& scale : scales) {
        if (TJSCALED(picture.width, scale) >= wanted.width && TJSCALED(picture.height, scale) >= wanted.height)
            return scale;
    }
    return scales.back();
}

// The picture decoded at the smallest scale that gives at least `wanted`,
// then resampled to it.
P<IImage> decodeToSize(const CTurboJpeg& decoder, std::span<const uint8_t> bytes, CSize picture, CSize wanted,
                       EJpegWarnings warnings)
{
    const tjscalingfactor scale = scaleFor(picture, wanted);
    const CSize decoded{TJSCALED(picture.width, scale), TJSCALED(picture.height, scale)};
    const P<IRGBAImage> image = newRGBAImage(wanted, *newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 24));
    const bool exact = decoded == wanted;
    std::vector<uint8_t> scaled(exact ? 0 : static_cast<size_t>(decoded.width) * decoded.height * 4);
    uint8_t* rows = exact ? image->getFirstRow() : scaled.data();
    const int stride = exact ? image->getStride() : decoded.width * 4;
    if (!decodeJpegRows(decoder, bytes, rows, decoded, stride, warnings))
        return nullptr;
    if (!exact)
        resamplePixels(scaled.data(), decoded, stride, image->getFirstRow(), wanted, image->getStride());
    return image;
}

// The Exif thumbnail at the thumbnail's size; null when there is none, it is
// smaller than asked, not of the picture's shape or cannot be decoded whole.
P<IImage> fromExifThumbnail(std::span<const uint8_t> bytes, CSize picture, CSize wanted)
{
    const std::span<const uint8_t> embedded = findExifThumbnail(bytes);
    if (embedded.empty())
        return nullptr;
    // A decoder of its own: one that failed may fail the picture's decoding.
    const CTurboJpeg decoder(tjInitDecompress());
    if (!decoder.get())
        return nullptr;
    const std::optional<SHeader> header = readHeader(decoder, embedded);
    // One larger than the picture is no thumbnail of it (and would claim
    // memory for its size before its data is found missing); nor is one
    // whose data cannot fill it.
    if (!header || header->cmyk || header->size.width < wanted.width || header->size.height < wanted.height
        || header->size.width > picture.width || header->size.height > picture.height
        || !jpegScanDataCanFillPicture(embedded))
        return nullptr;
    // A thumbnail of another shape holds bars beside the picture; one
    // pixel of difference comes from rounding.
    const int64_t crossDifference =
        std::llabs(int64_t{header->size.width} * picture.height - int64_t{header->size.height} * picture.width);
    if (crossDifference > std::max(picture.width, picture.height))
        return nullptr;
    return decodeToSize(decoder, embedded, header->size, wanted, EJpegWarnings::refused);
}

}

P<IImage> makeJpegThumbnail(std::span<const uint8_t> bytes, int32_t size, const String& path)
{
    const CTurboJpeg decoder(tjInitDecompress());
    if (!decoder.get() || size < 1)
        return nullptr;
    const std::optional<SHeader> header = readHeader(decoder, bytes);
    if (!header)
        return nullptr;
    const CSize picture = header->size;
    if (header->cmyk) {
        logCmykPicture(path);
        return nullptr;
    }
    if (picture.width < 1 || picture.width > korvo::gui::maxPictureSide || picture.height < 1
        || picture.height > korvo::gui::maxPictureSide) {
        logInsaneSize(path, picture.width, picture.height);
        return nullptr;
    }
    // The picture's own bound, also when its Exif thumbnail would do.
    if (!jpegScanDataCanFillPicture(bytes))
        return nullptr;
    const CSize wanted = thumbnailSizeOf(picture, size);
    if (P<IImage> thumbnail = fromExifThumbnail(bytes, picture, wanted))
        return thumbnail;
    return decodeToSize(decoder, bytes, picture, wanted, EJpegWarnings::accepted);
}

}
