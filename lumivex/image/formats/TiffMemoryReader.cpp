#include "lumivex/image/formats/TiffMemoryReader.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace lvx {

namespace {

struct STiffOptionsRelease {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

}

CTiffMemoryReader::CTiffMemoryReader(const FileBytes& bytes, const std::string& utf8Path,
                                     const korvo::String& pathText)
    : m_bytes(bytes)
    , m_utf8Path(utf8Path)
    , m_reports(pathText, utf8Path)
{
    const std::unique_ptr<TIFFOpenOptions, STiffOptionsRelease> options(TIFFOpenOptionsAlloc());
    if (!options)
        return;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &CTiffMemoryReader::hearError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &CTiffMemoryReader::hearWarning, this);
    // libtiff decodes strips and tiles straight from the bytes "mapped",
    // as from a file mapped for reading, which it never writes to.
    m_tiff = TIFFClientOpenExt(m_utf8Path.c_str(), "r", this, &CTiffMemoryReader::readBytes,
                               &CTiffMemoryReader::writeNothing, &CTiffMemoryReader::seek,
                               &CTiffMemoryReader::closeNothing, &CTiffMemoryReader::sizeOf, &CTiffMemoryReader::map,
                               &CTiffMemoryReader::unmapNothing, options.get());
}

CTiffMemoryReader::~CTiffMemoryReader()
{
    if (m_tiff)
        TIFFClose(m_tiff);
}

tmsize_t CTiffMemoryReader::readBytes(thandle_t reader, void* target, tmsize_t count)
{
    auto* self = static_cast<CTiffMemoryReader*>(reader);
    const uint64_t size = self->m_bytes.size();
    if (count <= 0 || self->m_position >= size)
        return 0;
    const uint64_t taken = std::min<uint64_t>(static_cast<uint64_t>(count), size - self->m_position);
    std::copy_n(self->m_bytes.data() + self->m_position, taken, static_cast<uint8_t*>(target));
    self->m_position += taken;
    return static_cast<tmsize_t>(taken);
}

tmsize_t CTiffMemoryReader::writeNothing(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t CTiffMemoryReader::seek(thandle_t reader, toff_t offset, int whence)
{
    auto* self = static_cast<CTiffMemoryReader*>(reader);
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return static_cast<toff_t>(-1);
    const uint64_t base = whence == SEEK_CUR ? self->m_position : whence == SEEK_END ? self->m_bytes.size() : 0;
    // A step back comes as its two's complement; a position past the end
    // reads nothing.
    self->m_position = base + offset;
    return self->m_position;
}

int CTiffMemoryReader::closeNothing(thandle_t)
{
    return 0;
}

toff_t CTiffMemoryReader::sizeOf(thandle_t reader)
{
    return static_cast<CTiffMemoryReader*>(reader)->m_bytes.size();
}

int CTiffMemoryReader::map(thandle_t reader, void** base, toff_t* size)
{
    const FileBytes& bytes = static_cast<CTiffMemoryReader*>(reader)->m_bytes;
    *base = const_cast<uint8_t*>(bytes.data());
    *size = bytes.size();
    return 1;
}

void CTiffMemoryReader::unmapNothing(thandle_t, void*, toff_t)
{
}

int CTiffMemoryReader::hearError(TIFF*, void* reader, const char* module, const char* format, va_list arguments)
{
    static_cast<CTiffMemoryReader*>(reader)->m_reports.hear(ETiffReport::error, module, format, arguments);
    // Handled: libtiff's own handlers, which print, are not called.
    return 1;
}

int CTiffMemoryReader::hearWarning(TIFF*, void* reader, const char* module, const char* format, va_list arguments)
{
    static_cast<CTiffMemoryReader*>(reader)->m_reports.hear(ETiffReport::warning, module, format, arguments);
    return 1;
}

bool tiffDecodesFirstRow(TIFF* tiff)
{
    const bool tiled = TIFFIsTiled(tiff) != 0;
    // Luminance and chrominance whose chroma is halved from top to bottom
    // is stored in rows of chroma blocks; old-style JPEG decodes no less.
    const tmsize_t rowBytes = tiled ? TIFFVTileSize(tiff, 1) : TIFFVStripSize(tiff, 1);
    if (rowBytes <= 0)
        return false;
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    // Asked for fewer bytes than the block holds, libtiff decodes no more.
    const tmsize_t decoded = tiled ? TIFFReadEncodedTile(tiff, 0, row.data(), rowBytes)
                                   : TIFFReadEncodedStrip(tiff, 0, row.data(), rowBytes);
    return decoded == rowBytes;
}

}
