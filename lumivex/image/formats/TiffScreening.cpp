/*
 * Judges a TIFF by walking its directories before anything is decoded. screenTiffFile reads the
 * size and layout of the first directory for its result, then has CTiffScreen read the same
 * directory again and name a decoder. Where that decoder is FreeImage, decoderOf and
 * freeImageDecodesThumbnails call each other for the directories read along with it. The set of
 * screened offsets ends that recursion when links form a loop, and the first reason for refusing a
 * layout is kept for the log.
 */
#include "lumivex/image/formats/TiffScreening.h"

#include "korvo/gui/image/PictureLimits.h"

#include "lumivex/image/formats/TiffJpegFrames.h"

#include <set>
#include <string>
#include <vector>

namespace lvx {

namespace {

std::optional<STiffPictureSize> tiffPictureSize(CTiffDirectory& directory)
{
    const std::optional<uint64_t> width = directory.value(tifftag::imageWidth, 0);
    const std::optional<uint64_t> height = directory.value(tifftag::imageLength, 0);
    // Both entries must be present as well as readable, so a directory that leaves out a side
    // gives no size.
    if (!directory.has(tifftag::imageWidth) || !directory.has(tifftag::imageLength) || !width || !height)
        return std::nullopt;
    return STiffPictureSize{*width, *height};
}

bool hasPictureSides(STiffPictureSize size)
{
    constexpr auto largestSide = static_cast<uint64_t>(korvo::gui::maxPictureSide);
    // The sides are compared in 64 bits, so a declared width of 2^32 + 1 fails here and is not
    // taken for 1 after a later narrowing.
    return size.width >= 1 && size.width <= largestSide && size.height >= 1 && size.height <= largestSide;
}

// The layout as the log names it.
std::string describedTiffLayout(const STiffSampleLayout& layout)
{
    std::string text = "photometric interpretation " + std::to_string(layout.photometric) + ", "
        + std::to_string(layout.samplesPerPixel) + " samples of " + std::to_string(layout.bitsPerSample)
        + " bits a pixel, sample format " + std::to_string(layout.sampleFormat);
    text += layout.planes == ETiffPlanes::separate ? ", in separate planes" : "";
    text += layout.blocks == ETiffBlocks::tiles ? ", in tiles" : ", in strips";
    if (layout.alpha != ETiffAlpha::undeclared)
        text += layout.alpha == ETiffAlpha::associated ? ", an associated alpha" : ", a plain alpha";
    return text;
}

class CTiffScreen {
public:
    CTiffScreen(CFileReader& file, const STiffHeader& header, uint64_t secondDirectory)
        : m_file(file)
        , m_header(header)
        , m_firstDirectory(header.firstDirectory)
        , m_secondDirectory(secondDirectory)
    {
    }

    // The decoder of the directory at the offset; FreeImage only when it
    // may decode the thumbnails it reads along. Each directory is screened
    // once: one met again was reached through FreeImage's thumbnails, the
    // only links followed, and is being or has been screened as FreeImage's.
    ETiffDecoder decoderOf(uint64_t offset)
    {
        // With a first directory at 8 whose sub-directory is again 8, the inner call answers
        // freeImage and the outer one goes on to the real verdict. A second question about the
        // first directory would thus get freeImage whatever the first answer was: ask once per
        // screen.
        if (!m_screened.insert(offset).second)
            return ETiffDecoder::freeImage;
        CTiffDirectory directory(m_file, m_header, offset);
        const std::optional<STiffPictureSize> size = directory.isRead() ? tiffPictureSize(directory) : std::nullopt;
        const std::optional<STiffSampleLayout> layout =
            directory.isRead() ? readTiffSampleLayout(directory) : std::nullopt;
        // The order matters: size and layout are dereferenced only after they are known to exist,
        // and the pixel data is looked at only for sides within range. A refusal here leaves
        // m_refusal as it is.
        if (!size || !layout || !hasPictureSides(*size)
            || !tiffDirectoryHoldsPixels(directory, *layout, *size, m_file.size())
            || !tiffJpegFramesFitBlocks(directory, m_file, *layout, *size))
            return ETiffDecoder::refused;
        const ETiffDecoder decoder = tiffDecoderOf(*layout);
        if (decoder == ETiffDecoder::refused)
            return refusedLayout(offset,
                                 ("no decoder here reads its layout: " + describedTiffLayout(*layout)).c_str());
        if (decoder != ETiffDecoder::freeImage)
            return decoder;
        return freeImageDecodesThumbnails(directory)
            ? decoder
            : refusedLayout(offset,
                            "FreeImage would decode a directory along with it that it does not decode right");
    }

    // Why the layout of the first directory, or of one FreeImage reads
    // along, was refused; empty when none was.
    const std::string& refusal() const { return m_refusal; }

private:
    ETiffDecoder refusedLayout(uint64_t offset, const char* reason)
    {
        // The innermost refusal is recorded first as the recursion unwinds, so the specific reason
        // of a thumbnail is not replaced by the general one of the directory that leads to it.
        if (m_refusal.empty())
            m_refusal =
                (offset == m_firstDirectory ? std::string() : "a directory FreeImage would read with it: ") + reason;
        return ETiffDecoder::refused;
    }

    // A thumbnail's own next offset only tells whether it is the last directory; the one screened
    // is still the file's second.
    bool freeImageDecodesThumbnails(CTiffDirectory& directory)
    {
        // libtiff finds no second directory at offset 0.
        if (directory.has(tifftag::exifDirectory) && directory.nextOffset() != 0 && m_secondDirectory != 0
            && decoderOf(m_secondDirectory) != ETiffDecoder::freeImage)
            return false;
        // An unreadable sub-directory entry counts as a thumbnail FreeImage does not decode right,
        // and only the first offset is followed.
        std::vector<uint64_t> subDirectories;
        return !directory.has(tifftag::subDirectories)
            || (directory.values(tifftag::subDirectories, 1, subDirectories)
                && decoderOf(subDirectories[0]) == ETiffDecoder::freeImage);
    }

    // Held by reference: the file reader must outlive the screen.
    CFileReader& m_file;
    STiffHeader m_header;
    uint64_t m_firstDirectory;
    uint64_t m_secondDirectory;
    std::set<uint64_t> m_screened;
    std::string m_refusal;
};

}

std::optional<STiffFileScreen> screenTiffFile(const std::string& utf8Path)
{
    CFileReader file(utf8Path);
    const std::optional<STiffHeader> header = file.isOpen() ? readTiffHeader(file) : std::nullopt;
    if (!header)
        return std::nullopt;
    CTiffDirectory first(file, *header, header->firstDirectory);
    const std::optional<STiffPictureSize> size = first.isRead() ? tiffPictureSize(first) : std::nullopt;
    const std::optional<STiffSampleLayout> layout = first.isRead() ? readTiffSampleLayout(first) : std::nullopt;
    // An unreadable first directory gives no screen at all, while a readable one that fails the
    // checks below still gives its size and layout, with a refused decoder.
    if (!size || !layout)
        return std::nullopt;
    CTiffScreen screen(file, *header, first.nextOffset());
    const ETiffDecoder decoder = screen.decoderOf(header->firstDirectory);
    return STiffFileScreen{*size, *layout, decoder, screen.refusal()};
}

}
