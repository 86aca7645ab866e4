/*
 * Screens a PNG file's chunks, then has libpng decode it row by row into a resampler, with one
 * decoded row held at a time. The result takes three forms: an image, a null image for a refused
 * file, and an empty optional that leaves the picture to another road. readPngHeader has to run
 * before readPngRows, as it attaches the file and settles the row layout that the row buffer is
 * sized for.
 */
#include "lumivex/image/formats/PngThumbnail.h"

#include "lumivex/image/formats/PngChunks.h"
#include "lumivex/image/formats/RowThumbnail.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <vector>

namespace lvx {

using korvo::P;
using korvo::gui::IImage;

namespace {

constexpr int pngInterlaceNone = PNG_INTERLACE_NONE;

// An error ends the reading where it was set up (png_jmpbuf), unprinted.
[[noreturn]] void stopOnPngError(png_structp png, png_const_charp)
{
    // libpng does not allow its error handler to return. The jump goes to the setjmp made last on
    // this struct, whose function must still be running.
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp)
{
}

// libpng's reading of one file, ended with it.
class CPngReading {
public:
    explicit CPngReading(const std::string& path)
        : m_file(std::fopen(path.c_str(), "rb"))
        , m_png(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopOnPngError, ignorePngWarning))
        , m_info(m_png ? png_create_info_struct(m_png) : nullptr)
    {
    }
    ~CPngReading()
    {
        // With no read struct made this does nothing; otherwise it frees the info struct too, if
        // there is one.
        png_destroy_read_struct(&m_png, &m_info, nullptr);
        if (m_file)
            std::fclose(m_file);
    }
    CPngReading(const CPngReading&) = delete;
    CPngReading& operator=(const CPngReading&) = delete;

    bool isOpen() const { return m_file && m_png && m_info; }
    FILE* file() const { return m_file; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    FILE* m_file;
    // Declared before m_info, whose initialiser uses it: members are initialised in the order of
    // their declaration.
    png_structp m_png;
    png_infop m_info;
};

struct SPngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    int interlace = pngInterlaceNone;
    bool alpha = false;
};

// The header read and the rows set to come as 8-bit blue, green, red and
// alpha. libpng's errors jump back here: nothing between holds anything to
// destroy.
bool readPngHeader(png_structp png, png_infop info, FILE* file, SPngHeader& header)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_init_io(png, file);
    // The count of -1 extends the setting from unknown chunks to the ancillary ones libpng knows,
    // except tRNS. It has to come before png_read_info, which reads the chunks ahead of the image
    // data.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    const png_byte colourType = png_get_color_type(png, info);
    const png_byte bitDepth = png_get_bit_depth(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (transparency)
        png_set_tRNS_to_alpha(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // Pixels without alpha get a fourth byte of 0xFF; rows that already have alpha are left as
    // they are.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.interlace = png_get_interlace_type(png, info);
    header.alpha = transparency || (colourType & PNG_COLOR_MASK_ALPHA) != 0;
    // The caller's buffer holds four bytes a pixel, so a row of any other size is refused before
    // png_read_row could write past it.
    return png_get_rowbytes(png, info) == size_t{header.width} * 4;
}

// Every row into the resampler, and the chunks after them read as the
// whole picture's load reads them. libpng's errors jump back here.
bool readPngRows(png_structp png, png_infop info, uint32_t height, uint8_t* row, CRowResampler& resampler)
{
    // Set anew, as the jump target made in readPngHeader ended when that function returned. The
    // row and the resampler belong to the caller, so a jump skips no destructor of theirs.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    for (uint32_t y = 0; y < height; ++y) {
        png_read_row(png, row, nullptr);
        resampler.addRow(row);
    }
    // An error found here still refuses the file, though the resampler has all its rows by then.
    png_read_end(png, info);
    return true;
}

}

std::optional<P<IImage>> makePngThumbnail(const std::string& path, const korvo::String& pathText, int32_t size)
{
    const std::optional<SPngFile> file = readPngFile(path);
    // The sides are checked before anything narrows them to int32_t.
    if (!file || !hasThumbnailSides(file->width, file->height, pathText) || !file->fileHoldsPixels())
        return P<IImage>();
    if (!isShrunkToThumbnail(file->width, file->height, size))
        return std::nullopt;
    CPngReading reading(path);
    SPngHeader header;
    // The file is opened a second time here, so sides other than the screened ones mean that it
    // changed in between.
    if (!reading.isOpen() || !readPngHeader(reading.png(), reading.info(), reading.file(), header)
        || header.width != file->width || header.height != file->height)
        return P<IImage>();
    if (header.interlace != pngInterlaceNone)
        return std::nullopt;
    const korvo::CSize picture{static_cast<int32_t>(header.width), static_cast<int32_t>(header.height)};
    CRowResampler resampler(picture, thumbnailSizeOf(picture, size),
                            header.alpha ? EThumbnailAlpha::filtered : EThumbnailAlpha::opaque);
    std::vector<uint8_t> row(size_t{header.width} * 4);
    if (!readPngRows(reading.png(), reading.info(), header.height, row.data(), resampler))
        return P<IImage>();
    return newThumbnailImage(resampler);
}

}
