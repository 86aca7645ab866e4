// The picture tools on FreeImage (and libturbojpeg for JPEG files, which
// it reads, writes and turns faster and in less memory).
//
// Formats handled: BMP, JPEG, PNG, TARGA and TIFF, each only when FreeImage
// can write it, unless read-only formats are accepted. A picture's header is
// read first, so a side outside 1 .. 16000 is refused before the pixels are
// decoded. Saves and lossless turns write a temporary file beside the
// target and rename it over the target when complete (FileReplacement.h):
// a save encodes the picture in memory, writes it once into the temporary
// file and commits that file after its finish.
// Failures are logged on the channel "freeImageTools".
#pragma once

#include "lumivex/image/ImageTools.h"

#include "korvo/Object.h"

namespace lvx {

class CFreeImageTools : public korvo::CObject, public IImageTools {
public:
    // Read-only formats refused.
    static korvo::P<IImageTools> create();

    explicit CFreeImageTools(bool acceptReadOnlyFormats);

    bool isSupportedFile(const korvo::String& fileName) override;
    korvo::P<korvo::gui::IImage> loadImage(const korvo::IURI& file, int32_t* format,
                                           bool* damaged = nullptr) override;
    void saveImage(korvo::gui::IImage& image, const korvo::IURI& file, int32_t format,
                   const korvo::IURI* original) override;
    void saveImageWith(korvo::gui::IImage& image, const korvo::IURI& file, int32_t format,
                       const korvo::IURI* original, const PictureFileFinish& finish) override;
    void setJpegQuality(double quality) override { m_jpegQuality = quality; }
    korvo::P<korvo::gui::IImage> rotateImage(korvo::gui::IImage& image, double angle) override;
    korvo::P<korvo::gui::IImage> loadThumbnail(const korvo::IURI& file, int32_t size) override;
    bool rotateJpegLossless(const korvo::IURI& file, double angle) override;
    korvo::P<korvo::IArray> getSupportedExtensions() override;

private:
    bool isAllowedFormat(int32_t format) const;
    // The file's format from its contents, else from its name; -1 when
    // neither tells or the format is not allowed.
    int32_t allowedFormatOf(const std::string& path, const korvo::IURI& file) const;
    // The JPEG quality to the nearest whole percent, 10 .. 100.
    int32_t jpegQualityPercent() const;

    bool m_acceptReadOnlyFormats;
    double m_jpegQuality = 0.75;
};

}
