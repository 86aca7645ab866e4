/*
 * Loads, thumbnails, saves and turns pictures, choosing a path by file format: JPEG has its own
 * codec helpers, and the other formats go through the bitmap helpers. Loading takes the format
 * from the file's content before its name, and gives a null image for a format that is not
 * allowed. Both saving and the lossless turn build the complete new file in memory, write it to a
 * temporary file, let the metadata step work on that file, and commit last. Saving reports failure
 * by throwing, the other operations by a null or false result.
 */
#include "lumivex/image/formats/FreeImageTools.h"

#include "lumivex/image/FileBytes.h"
#include "lumivex/image/FileReplacement.h"
#include "lumivex/image/ReadOnlyMark.h"
#include "lumivex/image/SaveError.h"
#include "lumivex/image/formats/BitmapConversion.h"
#include "lumivex/image/formats/BitmapLoading.h"
#include "lumivex/image/formats/BitmapSaving.h"
#include "lumivex/image/formats/FreeImageStartup.h"
#include "lumivex/image/formats/JpegCodec.h"
#include "lumivex/image/formats/JpegThumbnail.h"
#include "lumivex/image/formats/PngThumbnail.h"
#include "lumivex/image/formats/TiffThumbnail.h"
#include "lumivex/image/formats/ToolsLog.h"
#include "lumivex/image/formats/TurnedMetaData.h"
#include "lumivex/util/NativePath.h"

#include "korvo/System.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace lvx {

using korvo::P;
using korvo::String;
using korvo::gui::IImage;

namespace {

constexpr std::array<FREE_IMAGE_FORMAT, 5> allowedFormats = {FIF_BMP, FIF_JPEG, FIF_PNG, FIF_TARGA, FIF_TIFF};

String nativePathOf(const korvo::IURI& file)
{
    return korvo::uriToNativePath(&file, false);
}

// A save's encoded file: libturbojpeg's JPEG bytes or FreeImage's stream.
class CEncodedPicture {
public:
    CEncodedPicture(CJpegBytes jpeg) : m_jpeg(std::move(jpeg)) {}
    // The bytes stay owned by the FreeImage stream and m_data only points into it, so m_memory
    // must be held as long as they are read. A null stream or a failed acquire leaves m_data null,
    // which isEmpty reports.
    CEncodedPicture(UMemory memory) : m_memory(std::move(memory))
    {
        BYTE* data = nullptr;
        DWORD size = 0;
        if (m_memory && FreeImage_AcquireMemory(m_memory.get(), &data, &size)) {
            m_data = data;
            m_size = size;
        }
    }

    bool isEmpty() const { return m_jpeg.isEmpty() && !m_data; }
    const uint8_t* data() const { return m_memory ? m_data : m_jpeg.data(); }
    size_t size() const { return m_memory ? m_size : m_jpeg.size(); }

private:
    CJpegBytes m_jpeg;
    UMemory m_memory;
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

// Only these exact angles count, with positive ones clockwise, so -270 is the same turn as 90.
// Others, 0 and 360 included, give none.
std::optional<EQuarterTurn> quarterTurnOf(double angle)
{
    if (angle == 90 || angle == -270)
        return EQuarterTurn::clockwise;
    if (angle == 180 || angle == -180)
        return EQuarterTurn::half;
    if (angle == 270 || angle == -90)
        return EQuarterTurn::counterClockwise;
    return std::nullopt;
}

}

P<IImageTools> CFreeImageTools::create()
{
    return korvo::adopt<IImageTools>(new CFreeImageTools(false));
}

CFreeImageTools::CFreeImageTools(bool acceptReadOnlyFormats) : m_acceptReadOnlyFormats(acceptReadOnlyFormats)
{
    // Every method may call FreeImage because no object exists before this has run.
    initialiseFreeImage();
}

bool CFreeImageTools::isAllowedFormat(int32_t format) const
{
    const auto freeImageFormat = static_cast<FREE_IMAGE_FORMAT>(format);
    return format != FIF_UNKNOWN && (m_acceptReadOnlyFormats || FreeImage_FIFSupportsWriting(freeImageFormat))
        && std::find(allowedFormats.begin(), allowedFormats.end(), freeImageFormat) != allowedFormats.end();
}

int32_t CFreeImageTools::allowedFormatOf(const std::string& path, const korvo::IURI& file) const
{
    // The content decides and the name is only a fallback, so a PNG file named photo.jpg is loaded
    // as PNG.
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(utf8PathOf(file.getFileName()).c_str());
    return isAllowedFormat(format) ? format : FIF_UNKNOWN;
}

int32_t CFreeImageTools::jpegQualityPercent() const
{
    // Rounding matters because 0.29 * 100 is slightly below 29 in binary and would be cut to 28.
    // The clamp keeps the result from 10 to 100.
    return static_cast<int32_t>(std::lround(std::clamp(m_jpegQuality, 0.1, 1.0) * 100));
}

// Judges by the name alone without opening the file, so loadImage, which looks at the content
// first, may decide otherwise.
bool CFreeImageTools::isSupportedFile(const String& fileName)
{
    return isAllowedFormat(FreeImage_GetFIFFromFilename(utf8PathOf(fileName).c_str()));
}

P<IImage> CFreeImageTools::loadImage(const korvo::IURI& file, int32_t* format, bool* damaged)
{
    // Cleared before anything can fail. Only the JPEG decoder is given the pointer, so for other
    // formats it stays false.
    if (damaged)
        *damaged = false;
    const String pathText = nativePathOf(file);
    const std::string path = utf8PathOf(pathText);
    const int32_t fileFormat = allowedFormatOf(path, file);
    if (fileFormat == FIF_UNKNOWN)
        return nullptr;
    P<IImage> image;
    if (fileFormat == FIF_JPEG) {
        FileBytes bytes;
        if (readFileBytes(path, bytes))
            image = decodeJpeg(bytes, pathText, damaged);
    } else {
        image = loadPicture(static_cast<FREE_IMAGE_FORMAT>(fileFormat), path, pathText);
    }
    // The caller's format is written only on success and keeps its old value otherwise.
    if (image && format)
        *format = fileFormat;
    return image;
}

P<IImage> CFreeImageTools::loadThumbnail(const korvo::IURI& file, int32_t size)
{
    const String pathText = nativePathOf(file);
    const std::string path = utf8PathOf(pathText);
    const int32_t fileFormat = allowedFormatOf(path, file);
    if (fileFormat == FIF_UNKNOWN || size < 1)
        return nullptr;
    if (fileFormat == FIF_JPEG) {
        FileBytes bytes;
        return readFileBytes(path, bytes) ? makeJpegThumbnail(bytes, size, pathText) : nullptr;
    }
    // Large pictures from their rows as they are decoded, never whole.
    std::optional<P<IImage>> fromRows;
    if (fileFormat == FIF_PNG)
        fromRows = makePngThumbnail(path, pathText, size);
    else if (fileFormat == FIF_TIFF)
        fromRows = makeTiffThumbnail(path, pathText, size);
    // An empty optional means the row-wise maker left the file to the whole-picture path below.
    // One that holds a value is final, even if the image in it is null.
    if (fromRows)
        return *fromRows;
    UBitmap bitmap = loadBitmap(static_cast<FREE_IMAGE_FORMAT>(fileFormat), 0, path, pathText);
    if (!bitmap)
        return nullptr;
    UBitmap thumbnail(FreeImage_MakeThumbnail(bitmap.get(), size, TRUE));
    // The full-size bitmap is released before the conversion, so that the two are not in memory
    // together.
    bitmap.reset();
    return thumbnail ? toRGBAImage(std::move(thumbnail), pathText) : nullptr;
}

void CFreeImageTools::saveImage(IImage& image, const korvo::IURI& file, int32_t format, const korvo::IURI* original)
{
    saveImageWith(image, file, format, original, PictureFileFinish());
}

void CFreeImageTools::saveImageWith(IImage& image, const korvo::IURI& file, int32_t format,
                                    const korvo::IURI* original, const PictureFileFinish& finish)
{
    const std::string path = utf8PathOf(nativePathOf(file));
    if (path.empty() || !clearReadOnlyMark(path))
        throwSaveError();
    // Begun before the encoding, so that a place that cannot be written to fails before the costly
    // work.
    CFileReplacement replacement(path);
    if (!replacement.begin())
        throwSaveError(replacement);
    const CEncodedPicture encoded = [&]() -> CEncodedPicture {
        if (format == FIF_JPEG)
            return encodeJpeg(image, jpegQualityPercent());
        // Sample depth is looked up in the original file, not in the image, and only for formats
        // other than JPEG. Without an original the picture is saved without asking for 16 bits.
        const bool sixteenBits = original && hasSixteenBitSamples(utf8PathOf(nativePathOf(*original)));
        return saveInOwnForm(image, static_cast<FREE_IMAGE_FORMAT>(format), sixteenBits);
    }();
    if (encoded.isEmpty())
        throwSaveError();
    if (!replacement.write(encoded.data(), encoded.size()))
        throwSaveError(replacement);
    // A finish that failed may have left its file half rewritten.
    if (finish && !finish(replacement.temporaryPath()) && !replacement.write(encoded.data(), encoded.size()))
        throwSaveError(replacement);
    if (!replacement.commit())
        throwSaveError(replacement);
}

P<IImage> CFreeImageTools::rotateImage(IImage& image, double angle)
{
    UBitmap bitmap = fromRGBAImage(image);
    if (!bitmap)
        return nullptr;
    // FreeImage turns counter-clockwise for positive angles.
    UBitmap rotated(FreeImage_Rotate(bitmap.get(), -angle, nullptr));
    bitmap.reset();
    return rotated ? toRGBAImage(std::move(rotated), String()) : nullptr;
}

bool CFreeImageTools::rotateJpegLossless(const korvo::IURI& file, double angle)
{
    // No turn is a success that leaves the file untouched, whereas an angle that is not a quarter
    // turn returns false.
    if (angle == 0)
        return true;
    const std::optional<EQuarterTurn> turn = quarterTurnOf(angle);
    if (!turn)
        return false;
    const std::string path = utf8PathOf(nativePathOf(file));
    FileBytes bytes;
    if (path.empty() || !readFileBytes(path, bytes))
        return false;
    const CJpegBytes turned = turnJpeg(bytes, *turn);
    // The read-only mark is cleared only once the turned bytes exist, so a JPEG that cannot be
    // turned keeps its mark.
    if (turned.isEmpty() || !clearReadOnlyMark(path))
        return false;
    CFileReplacement replacement(path);
    if (!replacement.begin() || !replacement.write(turned.data(), turned.size()))
        return false;
    // Every marker is copied as it is: the metadata turns with the picture
    // where Exiv2 reads it, and is kept as it is where it cannot.
    try {
        // The cast loses nothing, as quarterTurnOf has let through only whole multiples of 90. If
        // this throws, the file may be partly rewritten, so the handler writes the turned bytes
        // again before the commit.
        turnMetaDataOfFile(replacement.temporaryPath(), static_cast<int32_t>(angle));
    } catch (const std::exception& error) {
        logMetaDataNotTurned(nativePathOf(file), error.what());
        if (!replacement.write(turned.data(), turned.size()))
            return false;
    }
    return replacement.commit();
}

P<korvo::IArray> CFreeImageTools::getSupportedExtensions()
{
    const P<korvo::IArray> extensions = korvo::newArray();
    for (int format = 0; format < FreeImage_GetFIFCount(); ++format) {
        const auto freeImageFormat = static_cast<FREE_IMAGE_FORMAT>(format);
        if (!FreeImage_IsPluginEnabled(freeImageFormat) || !isAllowedFormat(format))
            continue;
        const std::string list = FreeImage_GetFIFExtensionList(freeImageFormat);
        for (size_t start = 0; start <= list.size();) {
            // Without a further comma, find gives npos and min turns it into the list's end. For
            // "jpg,jif" the pieces are 0 to 3 and 4 to 7, then start becomes 8 and the loop ends.
            const size_t comma = std::min(list.find(',', start), list.size());
            extensions->add(String::fromLatin1Count(list.data() + start, static_cast<int32_t>(comma - start)).get());
            start = comma + 1;
        }
    }
    extensions->insert(0, String("hlh").get());
    return extensions;
}

}
