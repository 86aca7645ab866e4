// Formats, images and scans for the tests of the image model: the usual
// formats, seeded random bytes, images made from and read back as bytes, a
// scan over given lines that may end before its area does, and the global
// converter manager with the RGBA factory for the span of a test.
#pragma once

#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace imagetest {

using Bytes = std::vector<uint8_t>;

// 32 bits: bytes blue, green, red, alpha.
inline korvo::P<korvo::gui::CRGBAPixelFormat> workingFormat()
{
    return korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
}

// 24 bits: bytes red, green, blue.
inline korvo::P<korvo::gui::CRGBAPixelFormat> rgbFormat()
{
    return korvo::gui::newRGBAPixelFormat(24, 8, 0, 8, 8, 8, 16, 0, 0);
}

// 32 bits: bytes red, green, blue, alpha.
inline korvo::P<korvo::gui::CRGBAPixelFormat> rgbaFormat()
{
    return korvo::gui::newRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24);
}

// 16 bits: 5 bits each of red, green, blue at 10, 5, 0, alpha 1 bit at 15.
inline korvo::P<korvo::gui::CRGBAPixelFormat> tgaFormat16()
{
    return korvo::gui::newRGBAPixelFormat(16, 5, 10, 5, 5, 5, 0, 1, 15);
}

// 16 bits: red 5 at 11, green 6 at 5, blue 5 at 0.
inline korvo::P<korvo::gui::CRGBAPixelFormat> format565()
{
    return korvo::gui::newRGBAPixelFormat(16, 5, 11, 6, 5, 5, 0, 0, 0);
}

// An image of the format holding the bytes, row after row.
inline korvo::P<korvo::gui::IRGBAImage> imageOf(const korvo::gui::IRGBAPixelFormat& format, korvo::CSize size,
                                                const Bytes& bytes)
{
    korvo::P<korvo::gui::IRGBAImage> image = korvo::gui::newRGBAImage(size, format);
    if (!bytes.empty())
        std::memcpy(image->getData(), bytes.data(), bytes.size());
    return image;
}

// The image's pixels row after row, from its first row on (so a flipped
// image reads upside down).
inline Bytes bytesOf(const korvo::gui::IRGBAImage& image)
{
    Bytes bytes;
    const korvo::CSize size = image.getSize();
    const korvo::P<korvo::gui::IRGBAPixelFormat> format = image.getRGBAPixelFormat();
    const int64_t rowBytes = int64_t{size.width} * korvo::gui::bytesPerPixel(format->getBitsPerPixel());
    for (int32_t y = 0; y < size.height && rowBytes > 0; ++y) {
        const uint8_t* row = image.getFirstRow() + int64_t{y} * image.getStride();
        bytes.insert(bytes.end(), row, row + rowBytes);
    }
    return bytes;
}

// Every further line of the scan, each getLineSize bytes.
inline std::vector<Bytes> linesOf(korvo::gui::IImageScan& scan)
{
    std::vector<Bytes> lines;
    while (scan.nextLine()) {
        const uint8_t* line = scan.getLine(0);
        lines.emplace_back(line, line + scan.getLineSize(0));
    }
    return lines;
}

// The lines joined.
inline Bytes joined(const std::vector<Bytes>& lines)
{
    Bytes bytes;
    for (const Bytes& line : lines)
        bytes.insert(bytes.end(), line.begin(), line.end());
    return bytes;
}

// count bytes drawn from a generator seeded with the seed.
inline Bytes randomBytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

// A scan over the given lines whose area may promise more lines than it
// has; it counts the lines handed out by getLine and the rewinds.
class CListScan : public korvo::CObject, public korvo::gui::IImageScan {
public:
    CListScan(korvo::P<korvo::gui::IPixelFormat> format, korvo::CRect area, std::vector<Bytes> lines)
        : m_format(std::move(format))
        , m_area(area)
        , m_lines(std::move(lines))
    {
    }

    int32_t linesRead = 0;
    int32_t rewinds = 0;

    korvo::CRect getRect() const override { return m_area; }
    korvo::P<korvo::gui::IPixelFormat> getPixelFormat() const override { return m_format; }
    const uint8_t* getLine(int32_t) override
    {
        ++linesRead;
        return m_index < 0 ? nullptr : m_lines[static_cast<size_t>(m_index)].data();
    }
    int32_t getLineSize(int32_t) const override
    {
        return m_lines.empty() ? 0 : static_cast<int32_t>(m_lines.front().size());
    }
    int32_t getLineIndex() const override { return m_index; }
    bool nextLine() override
    {
        if (m_index + 1 >= static_cast<int32_t>(m_lines.size()))
            return false;
        ++m_index;
        return true;
    }
    int32_t skipLines(int32_t count) override
    {
        int32_t moved = 0;
        while (moved < count && nextLine())
            ++moved;
        return moved;
    }
    void rewind() override
    {
        ++rewinds;
        m_index = -1;
    }

private:
    korvo::P<korvo::gui::IPixelFormat> m_format;
    korvo::CRect m_area;
    std::vector<Bytes> m_lines;
    int32_t m_index = -1;
};

// The global converter manager with the RGBA factory, as the GUI package
// sets it up, for the life of the object.
class ScopedConverterManager {
public:
    ScopedConverterManager()
    {
        korvo::gui::imageScanConverterManager =
            korvo::adopt<korvo::gui::IImageScanConverterManager>(new korvo::gui::CImageScanConverterManager);
        korvo::gui::imageScanConverterManager->addFactory(
            korvo::adopt<korvo::gui::IImageScanConverterFactory>(new korvo::gui::CRGBAImageScanConverterFactory));
    }
    ~ScopedConverterManager() { korvo::gui::imageScanConverterManager.reset(); }
    ScopedConverterManager(const ScopedConverterManager&) = delete;
    ScopedConverterManager& operator=(const ScopedConverterManager&) = delete;
};

}
