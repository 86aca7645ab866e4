#include "lumivex/image/formats/JpegThumbnail.h"

#include "korvo/gui/image/PictureLimits.h"
#include "lumivex/image/formats/ExifThumbnail.h"
#include "lumivex/image/formats/JpegDecoder.h"
#include "lumivex/image/formats/JpegPictureScreen.h"
#include "lumivex/image/formats/ThumbnailResampling.h"
#include "lumivex/image/formats/ToolsLog.h"

#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

namespace lvx {

using korvo::CSize;
using korvo::P;
using korvo::String;
using namespace korvo::gui;

namespace {

// The decoding scales, in eighths of the picture's size.
constexpr std::array<int32_t, 4> thumbnailEighths = {1, 2, 4, 8};

struct SHeader {
    CSize size;
    bool cmyk = false;
};

std::optional<SHeader> readHeader(CJpegDecoder& decoder)
{
    if (!decoder.readHeader())
        return std::nullopt;
    return SHeader{decoder.pictureSize(), decoder.isCmyk()};
}

// A side decoded at `eighths` / 8, rounded up as libjpeg does.
int32_t decodedSide(int32_t side, int32_t eighths)
{
    return static_cast<int32_t>((int64_t{side} * eighths + 7) / 8);
}

// The smallest decoding scale that still gives at least the size asked.
int32_t eighthsFor(CSize picture, CSize wanted)
{
    for (const int32_t eighths : thumbnailEighths) {
        if (decodedSide(picture.width, eighths) >= wanted.width
            && decodedSide(picture.height, eighths) >= wanted.height)
            return eighths;
    }
    return thumbnailEighths.back();
}

// The picture decoded at the smallest scale that gives at least `wanted`,
// then resampled to it.
P<IImage> decodeToSize(CJpegDecoder& decoder, CSize picture, CSize wanted)
{
    const int32_t eighths = eighthsFor(picture, wanted);
    const CSize decoded{decodedSide(picture.width, eighths), decodedSide(picture.height, eighths)};
    const P<IRGBAImage> image = newRGBAImage(wanted, *newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 24));
    const bool exact = decoded == wanted;
    std::vector<uint8_t> scaled(exact ? 0 : static_cast<size_t>(decoded.width) * decoded.height * 4);
    uint8_t* rows = exact ? image->getFirstRow() : scaled.data();
    const int stride = exact ? image->getStride() : decoded.width * 4;
    if (!decoder.decodeRows(rows, decoded, stride, eighths))
        return nullptr;
    if (!exact)
        resamplePixels(scaled.data(), decoded, stride, image->getFirstRow(), wanted, image->getStride());
    return image;
}

// The Exif thumbnail at the thumbnail's size; null when there is none, it is
// smaller than asked, not of the picture's shape, or is damaged.
P<IImage> fromExifThumbnail(std::span<const uint8_t> bytes, CSize picture, CSize wanted)
{
    const std::span<const uint8_t> embedded = findExifThumbnail(bytes);
    if (embedded.empty())
        return nullptr;
    CJpegDecoder decoder(embedded);
    const std::optional<SHeader> header = readHeader(decoder);
    // One larger than the picture is no thumbnail of it (and would claim
    // memory for its size before its data is found missing); nor is one
    // whose data cannot fill it.
    if (!header || header->cmyk || header->size.width < wanted.width || header->size.height < wanted.height
        || header->size.width > picture.width || header->size.height > picture.height
        || !jpegFileCanFillPicture(embedded))
        return nullptr;
    // A thumbnail of another shape holds bars beside the picture; one
    // pixel of difference comes from rounding.
    const int64_t crossDifference =
        std::llabs(int64_t{header->size.width} * picture.height - int64_t{header->size.height} * picture.width);
    if (crossDifference > std::max(picture.width, picture.height))
        return nullptr;
    P<IImage> thumbnail = decodeToSize(decoder, header->size, wanted);
    return thumbnail && !decoder.isDamaged() ? thumbnail : nullptr;
}

}

P<IImage> makeJpegThumbnail(std::span<const uint8_t> bytes, int32_t size, const String& path)
{
    if (size < 1)
        return nullptr;
    CJpegDecoder decoder(bytes);
    const std::optional<SHeader> header = readHeader(decoder);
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
    if (!jpegFileCanFillPicture(bytes))
        return nullptr;
    const CSize wanted = thumbnailSizeOf(picture, size);
    if (P<IImage> thumbnail = fromExifThumbnail(bytes, picture, wanted))
        return thumbnail;
    return decodeToSize(decoder, picture, wanted);
}

}
