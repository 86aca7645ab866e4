/*
 * Brings a file's metadata in line with pixels that were turned by an angle. turnMetaDataOfFile
 * reads the metadata, turnMetaData changes it in memory, and the file is written only if something
 * changed. Exiv2's exceptions pass through to the caller.
 */
#include "lumivex/image/formats/TurnedMetaData.h"

// Exiv2 0.27 hands its pictures over in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace lvx {

namespace {

constexpr int64_t mirroredLeftToRight = 2;
constexpr int64_t mirroredTopToBottom = 4;
constexpr int64_t mirroredAcrossMainDiagonal = 5;
constexpr int64_t mirroredAcrossOtherDiagonal = 7;

bool isOddQuarterTurns(int32_t angle)
{
    // True for 90, 270 and -90; false for 0, 180 and 45.
    return angle % 90 == 0 && angle % 180 != 0;
}

// The entry's orientation turned; false when it has none or keeps it.
template <typename Data, typename Key>
bool turnOrientationEntry(Data& data, const Key& key, int32_t angle)
{
    const auto entry = data.findKey(key);
    if (entry == data.end())
        return false;
    const int64_t orientation = entry->toLong();
    const int64_t turned = orientationAfterTurn(orientation, angle);
    if (turned == orientation)
        return false;
    entry->setValue(std::to_string(turned));
    return true;
}

}

int64_t orientationAfterTurn(int64_t orientation, int32_t angle)
{
    // Turns commute with one another, so an orientation that is a plain turn, such as 6, stays
    // valid. A mirroring changes its axis under a quarter turn: 2 becomes 4, and 5 becomes 7. A
    // half turn keeps both axes.
    if (!isOddQuarterTurns(angle))
        return orientation;
    switch (orientation) {
    case mirroredLeftToRight:
        return mirroredTopToBottom;
    case mirroredTopToBottom:
        return mirroredLeftToRight;
    case mirroredAcrossMainDiagonal:
        return mirroredAcrossOtherDiagonal;
    case mirroredAcrossOtherDiagonal:
        return mirroredAcrossMainDiagonal;
    default:
        return orientation;
    }
}

bool turnMetaData(Exiv2::Image& picture, int32_t angle)
{
    Exiv2::ExifData& exif = picture.exifData();
    bool changed = turnOrientationEntry(exif, Exiv2::ExifKey("Exif.Image.Orientation"), angle);
    // The call stands before "|| changed" so that the XMP entry is turned even when the Exif one
    // already was.
    changed = turnOrientationEntry(picture.xmpData(), Exiv2::XmpKey("Xmp.tiff.Orientation"), angle) || changed;
    if (angle % 360 != 0) {
        // A half turn also makes the embedded thumbnail stale. Comparing the entry counts tells
        // whether there was one to erase.
        const long entries = exif.count();
        Exiv2::ExifThumb(exif).erase();
        changed = changed || exif.count() != entries;
    }
    return changed;
}

void turnMetaDataOfFile(const std::string& path, int32_t angle)
{
    Exiv2::XmpParser::initialize();
    const Exiv2::Image::AutoPtr picture = Exiv2::ImageFactory::open(path, false);
    picture->readMetadata();
    if (turnMetaData(*picture, angle))
        picture->writeMetadata();
}

}

#pragma GCC diagnostic pop
