// A JPEG file's Exif block as cameras write it: an APP1 segment whose TIFF
// structure has IFD0 with one entry (the orientation) and IFD1 naming a
// JPEG thumbnail stored right after it, in either byte order. The offsets
// below, from the start of the TIFF structure, let tests break it.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

constexpr size_t exifTiffStart = 10; // in the segment: marker, length, "Exif\0\0"
constexpr size_t exifOrientationValue = 18; // IFD0's orientation, a SHORT
constexpr size_t exifSecondIfdPointer = 22; // IFD0's next-IFD offset
constexpr size_t exifSecondIfd = 26; // IFD1's entry count
constexpr size_t exifThumbnailOffsetValue = 48; // IFD1's JPEGInterchangeFormat value
constexpr size_t exifThumbnailLengthValue = 60; // IFD1's JPEGInterchangeFormatLength value
constexpr size_t exifThumbnailStart = 68;

class CExifWriter {
public:
    explicit CExifWriter(bool bigEndian) : m_bigEndian(bigEndian) {}

    void put16(uint32_t value)
    {
        const char high = static_cast<char>(value >> 8 & 0xFF);
        const char low = static_cast<char>(value & 0xFF);
        m_bytes += m_bigEndian ? std::string{high, low} : std::string{low, high};
    }
    void put32(uint32_t value)
    {
        put16(m_bigEndian ? value >> 16 : value & 0xFFFF);
        put16(m_bigEndian ? value & 0xFFFF : value >> 16);
    }
    // A one-number entry; a SHORT value sits in the field's first two bytes.
    void entry(uint16_t tag, uint16_t type, uint32_t value)
    {
        put16(tag);
        put16(type);
        put32(1);
        if (type == 3) {
            put16(value);
            put16(0);
        } else {
            put32(value);
        }
    }
    std::string& bytes() { return m_bytes; }

    // The 16- or 32-bit value at the TIFF offset replaced.
    void patch16(size_t offset, uint32_t value)
    {
        CExifWriter number(m_bigEndian);
        number.put16(value);
        m_bytes.replace(offset, 2, number.bytes());
    }
    void patch32(size_t offset, uint32_t value)
    {
        CExifWriter number(m_bigEndian);
        number.put32(value);
        m_bytes.replace(offset, 4, number.bytes());
    }

private:
    bool m_bigEndian;
    std::string m_bytes;
};

// The TIFF structure alone.
inline CExifWriter exifTiff(const std::string& thumbnail, bool bigEndian = false)
{
    CExifWriter tiff(bigEndian);
    tiff.bytes() = bigEndian ? "MM" : "II";
    tiff.put16(42);
    tiff.put32(8);
    tiff.put16(1);
    tiff.entry(0x0112, 3, 1);
    tiff.put32(exifSecondIfd);
    tiff.put16(3);
    tiff.entry(0x0103, 3, 6);
    tiff.entry(0x0201, 4, exifThumbnailStart);
    tiff.entry(0x0202, 4, static_cast<uint32_t>(thumbnail.size()));
    tiff.put32(0);
    tiff.bytes() += thumbnail;
    return tiff;
}

// The APP1 segment around the TIFF structure.
inline std::string exifSegment(const std::string& tiff)
{
    const size_t length = 2 + 6 + tiff.size();
    return std::string{'\xFF', '\xE1', static_cast<char>(length >> 8 & 0xFF), static_cast<char>(length & 0xFF)}
    + std::string("Exif\0\0", 6) + tiff;
}

// The JPEG file with the segment right after its start-of-image marker.
inline std::string withSegment(const std::string& jpeg, const std::string& segment)
{
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

}
