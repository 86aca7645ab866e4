#include "lumivex/image/formats/TiffRgbaDecoding.h"

#include "lumivex/image/FileBytes.h"
#include "lumivex/image/formats/TiffMemoryReader.h"
#include "lumivex/image/formats/TiffRgbaRaster.h"
#include "lumivex/image/formats/TiffRgbaSetUp.h"

#include <optional>

namespace lvx {

UBitmap decodeTiffWithRgbaReader(const std::string& path, const STiffFileScreen& file, const korvo::String& pathText)
{
    FileBytes bytes;
    if (!readFileBytes(path, bytes))
        return nullptr;
    const CTiffMemoryReader reader(bytes, path, pathText);
    TIFF* tiff = reader.tiff();
    if (!tiff || !readsAsScreened(tiff, file))
        return nullptr;
    {
        const CTiffMemoryReader firstRowReader(bytes, path, pathText);
        if (!firstRowReader.tiff() || !firstRowDecodes(firstRowReader.tiff(), file.layout)
            || firstRowReader.lostPixels())
            return nullptr;
    }
    const std::optional<STiffRgbaPixels> form = setUpTiffRgbaReader(tiff, file.layout);
    if (!form || reader.lostPixels())
        return nullptr;
    const auto width = static_cast<uint32_t>(file.size.width);
    const auto height = static_cast<uint32_t>(file.size.height);
    UBitmap bitmap(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 32, FI_RGBA_RED_MASK,
                                      FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    // The reader fills a raster of rows without gaps, from the bottom as
    // FreeImage keeps them.
    auto* const raster = reinterpret_cast<uint32_t*>(FreeImage_GetBits(bitmap.get()));
    if (!holdsPixels(bitmap.get()) || FreeImage_GetPitch(bitmap.get()) != width * 4
        || !readTiffRgbaRaster(tiff, width, height, raster, ORIENTATION_BOTLEFT) || reader.lostPixels())
        return nullptr;
    makeFreeImagePixels(raster, size_t{width} * height, *form);
    FreeImage_SetTransparent(bitmap.get(), form->alpha ? TRUE : FALSE);
    return bitmap;
}

}
