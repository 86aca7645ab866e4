// The road between picture files and pictures in memory: which files the
// program handles, loading pictures and thumbnails as RGBA images, saving an
// image in a file format, rotating an image, rotating a JPEG file without
// decoding it, and the extensions of the formats handled.
//
// Formats are FreeImage's format numbers everywhere (FREE_IMAGE_FORMAT): 0
// BMP, 2 JPEG, 13 PNG, 17 TARGA, 18 TIFF. Loaded pictures are CRGBAImage
// objects, 32 bits, red at 16, green at 8, blue at 0, alpha at 24 with 8
// bits when the picture is transparent and 0 bits otherwise.
//
// An object belongs to one thread; each thread that handles pictures makes
// its own.
#pragma once

#include "korvo/Array.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/gui/image/Image.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lvx {

// Called with the path of a save's complete new file before it replaces
// the target, to add to the file (the metadata copy does). False when the
// addition failed: the picture is then written again without it and the
// save goes on. An exception fails the save.
using PictureFileFinish = std::function<bool(const std::string& temporaryPath)>;

class IImageTools : public virtual korvo::IBase {
public:
    // The format that the file's name gives is one the program handles.
    virtual bool isSupportedFile(const korvo::String& fileName) = 0;
    // Null when the picture cannot be loaded (unknown or unhandled format,
    // broken file, CMYK, a side outside 1 .. 16000); errors of the path
    // conversion pass through. The format number goes to `format` when the
    // picture loads and `format` is not null. `damaged` (when not null)
    // tells whether the picture loaded with a part of it missing, which the
    // decoder filled (a cut JPEG).
    virtual korvo::P<korvo::gui::IImage> loadImage(const korvo::IURI& file, int32_t* format,
                                                   bool* damaged = nullptr) = 0;
    // Replaces the file only once the new one is complete, a file marked
    // read-only too; korvo::CError (SaveError.h: the folder named when the
    // user may not write in it) when it cannot, the old file unchanged. The picture keeps its form (BitmapSaving.h):
    // 16 bits per sample when `original`, the file it was loaded from (may
    // be null), has them.
    virtual void saveImage(korvo::gui::IImage& image, const korvo::IURI& file, int32_t format,
                           const korvo::IURI* original) = 0;
    // saveImage with `finish` (may be empty) called on the one new file
    // before it replaces the target.
    virtual void saveImageWith(korvo::gui::IImage& image, const korvo::IURI& file, int32_t format,
                               const korvo::IURI* original, const PictureFileFinish& finish) = 0;
    // A fraction, kept as it is and clamped to 0.1 .. 1 when a JPEG is saved.
    virtual void setJpegQuality(double quality) = 0;
    // A new image turned by the angle in degrees, clockwise; null when it
    // cannot be made.
    virtual korvo::P<korvo::gui::IImage> rotateImage(korvo::gui::IImage& image, double angle) = 0;
    // The picture reduced to at most `size` pixels a side; null as loadImage.
    virtual korvo::P<korvo::gui::IImage> loadThumbnail(const korvo::IURI& file, int32_t size) = 0;
    // Turns a JPEG file by a quarter turn (90, 180, 270, -90, -180, -270;
    // clockwise) without decoding it, keeping every marker, its metadata
    // turned with it (TurnedMetaData.h); true for 0 without touching the
    // file. False for any other angle, and for a file that is not made of
    // whole blocks in the direction that moves, cannot be transformed or
    // whose metadata Exiv2 cannot turn: the file is then unchanged and the
    // caller rotates the decoded picture.
    virtual bool rotateJpegLossless(const korvo::IURI& file, double angle) = 0;
    // A new array of Strings: "hlh", then FreeImage's extensions of the
    // formats handled, without dots.
    virtual korvo::P<korvo::IArray> getSupportedExtensions() = 0;
};

}
