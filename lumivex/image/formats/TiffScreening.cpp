#include "lumivex/image/formats/TiffScreening.h"

#include "korvo/gui/image/PictureLimits.h"

#include "lumivex/image/formats/TiffJpegFrames.h"

#include <set>
#include <vector>

namespace lvx {

namespace {

std::optional<STiffPictureSize> tiffPictureSize(CTiffDirectory& directory)
{
    const std::optional<uint64_t> width = directory.value(tifftag::imageWidth, 0);
    const std::optional<uint64_t> height = directory.value(tifftag::imageLength, 0);
    if (!directory.has(tifftag::imageWidth) || !directory.has(tifftag::imageLength) || !width || !height)
        return std::nullopt;
    return STiffPictureSize{*width, *height};
}

bool hasPictureSides(STiffPictureSize size)
{
    constexpr auto largestSide = static_cast<uint64_t>(korvo::gui::maxPictureSide);
    return size.width >= 1 && size.width <= largestSide && size.height >= 1 && size.height <= largestSide;
}

class CTiffScreen {
public:
    CTiffScreen(CFileReader& file, const STiffHeader& header, uint64_t secondDirectory)
        : m_file(file)
        , m_header(header)
        , m_secondDirectory(secondDirectory)
    {
    }

    // The decoder of the directory at the offset; FreeImage only when it
    // may decode the thumbnails it reads along. Each directory is screened
    // once: one met again was reached through FreeImage's thumbnails, the
    // only links followed, and is being or has been screened as FreeImage's.
    ETiffDecoder decoderOf(uint64_t offset)
    {
        if (!m_screened.insert(offset).second)
            return ETiffDecoder::freeImage;
        CTiffDirectory directory(m_file, m_header, offset);
        const std::optional<STiffPictureSize> size = directory.isRead() ? tiffPictureSize(directory) : std::nullopt;
        const std::optional<STiffSampleLayout> layout =
            directory.isRead() ? readTiffSampleLayout(directory) : std::nullopt;
        if (!size || !layout || !hasPictureSides(*size)
            || !tiffDirectoryHoldsPixels(directory, *layout, *size, m_file.size())
            || !tiffJpegFramesFitBlocks(directory, m_file, *layout, *size))
            return ETiffDecoder::refused;
        const ETiffDecoder decoder = tiffDecoderOf(*layout);
        if (decoder != ETiffDecoder::freeImage)
            return decoder;
        return freeImageDecodesThumbnails(directory) ? decoder : ETiffDecoder::refused;
    }

private:
    bool freeImageDecodesThumbnails(CTiffDirectory& directory)
    {
        // libtiff finds no second directory at offset 0.
        if (directory.has(tifftag::exifDirectory) && directory.nextOffset() != 0 && m_secondDirectory != 0
            && decoderOf(m_secondDirectory) != ETiffDecoder::freeImage)
            return false;
        std::vector<uint64_t> subDirectories;
        return !directory.has(tifftag::subDirectories)
            || (directory.values(tifftag::subDirectories, 1, subDirectories)
                && decoderOf(subDirectories[0]) == ETiffDecoder::freeImage);
    }

    CFileReader& m_file;
    STiffHeader m_header;
    uint64_t m_secondDirectory;
    std::set<uint64_t> m_screened;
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
    if (!size || !layout)
        return std::nullopt;
    CTiffScreen screen(file, *header, first.nextOffset());
    return STiffFileScreen{*size, *layout, screen.decoderOf(header->firstDirectory)};
}

}
