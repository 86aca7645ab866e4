#include "lumivex/image/formats/TiffRgbaDecoding.h"

#include "lumivex/image/FileBytes.h"
#include "lumivex/image/formats/DecodedPicture.h"
#include "lumivex/image/formats/TiffJpegData.h"
#include "lumivex/image/formats/TiffMemoryReader.h"
#include "lumivex/image/formats/TiffRgbaRaster.h"
#include "lumivex/image/formats/TiffRgbaSetUp.h"

#include <functional>
#include <optional>

namespace lvx {

using korvo::P;
using korvo::gui::IImage;
using korvo::gui::IRGBAImage;

namespace {

// Makes the raster the pixels go to: packed rows of the picture's width;
// null when it cannot.
using RgbaRasterMaker = std::function<uint32_t*()>;

// Decodes the picture into the raster `makeRaster` makes, its first row at
// the corner `orientation` names, its pixels as FreeImage keeps them (blue,
// green, red and alpha in memory); whether the picture has alpha, or none
// as decodeTiffWithRgbaReader's null.
std::optional<bool> decodeRgbaRaster(const std::string& path, const STiffFileScreen& file,
                                     const korvo::String& pathText, const RgbaRasterMaker& makeRaster,
                                     int orientation)
{
    FileBytes bytes;
    if (!readFileBytes(path, bytes))
        return std::nullopt;
    const CTiffMemoryReader reader(bytes, path, pathText);
    TIFF* tiff = reader.tiff();
    if (!tiff || !readsAsScreened(tiff, file))
        return std::nullopt;
    {
        const CTiffMemoryReader firstRowReader(bytes, path, pathText);
        if (!firstRowReader.tiff() || !firstRowDecodes(firstRowReader.tiff(), file.layout)
            || firstRowReader.lostPixels())
            return std::nullopt;
    }
    const std::optional<STiffRgbaPixels> form = setUpTiffRgbaReader(tiff, file.layout);
    if (!form || reader.lostPixels())
        return std::nullopt;
    const auto width = static_cast<uint32_t>(file.size.width);
    const auto height = static_cast<uint32_t>(file.size.height);
    uint32_t* const raster = makeRaster();
    if (!raster || !readTiffRgbaRaster(tiff, width, height, raster, orientation) || reader.lostPixels())
        return std::nullopt;
    if (reader.mayHideLostPixels()) {
        const CTiffMemoryReader jpegReader(bytes, path, pathText);
        if (!jpegReader.tiff() || !tiffJpegDataIsWhole(jpegReader.tiff(), pathText) || jpegReader.lostPixels())
            return std::nullopt;
    }
    makeFreeImagePixels(raster, size_t{width} * height, *form);
    return form->alpha;
}

}

UBitmap decodeTiffWithRgbaReader(const std::string& path, const STiffFileScreen& file, const korvo::String& pathText)
{
    const auto width = static_cast<uint32_t>(file.size.width);
    const auto height = static_cast<uint32_t>(file.size.height);
    UBitmap bitmap;
    // The reader fills a raster of rows without gaps, from the bottom as
    // FreeImage keeps them.
    const std::optional<bool> alpha = decodeRgbaRaster(
        path, file, pathText,
        [&]() -> uint32_t* {
            bitmap = newRgbaBitmap(width, height);
            if (!bitmap || FreeImage_GetPitch(bitmap.get()) != width * 4)
                return nullptr;
            return reinterpret_cast<uint32_t*>(FreeImage_GetBits(bitmap.get()));
        },
        ORIENTATION_BOTLEFT);
    if (!alpha)
        return nullptr;
    FreeImage_SetTransparent(bitmap.get(), *alpha ? TRUE : FALSE);
    return bitmap;
}

P<IImage> decodeTiffPictureWithRgbaReader(const std::string& path, const STiffFileScreen& file,
                                          const korvo::String& pathText)
{
    P<IRGBAImage> picture;
    // A picture's rows are packed, from the top.
    const std::optional<bool> alpha = decodeRgbaRaster(
        path, file, pathText,
        [&]() -> uint32_t* {
            picture =
                newDecodedPicture({static_cast<int32_t>(file.size.width), static_cast<int32_t>(file.size.height)});
            return reinterpret_cast<uint32_t*>(picture->getFirstRow());
        },
        ORIENTATION_TOPLEFT);
    if (!alpha)
        return nullptr;
    return *alpha ? withAlphaAsDecoded(std::move(picture)) : picture;
}

}
