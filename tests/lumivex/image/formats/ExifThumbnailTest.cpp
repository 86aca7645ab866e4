/*
 * Checks that findExifThumbnail returns the thumbnail of an Exif block as a span inside the file,
 * and an empty span when the block is broken, absent or out of reach. Files are put together from
 * byte strings; fileWith changes the TIFF block before it is wrapped in its segment, and found
 * turns the result into a string, where an empty one stands for no thumbnail.
 */
#include "lumivex/image/formats/ExifThumbnail.h"

#include "support/ExifBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testsupport::CExifWriter;

// 2 marker bytes, 11 of text and 2 marker bytes make 15; the case that patches the thumbnail's
// length to 16 relies on this count.
const std::string thumbnail("\xFF\xD8 thumbnail \xFF\xD9", 15);
// A JFIF APP0 segment and a frame header, cut short: the parser reads no
// further than the frame.
const std::string app0("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
// The explicit length keeps the zero bytes, at the first of which a plain C string would end. The
// length field 0x000B is 11, and the 2 marker bytes before it make 13.
const std::string frame("\xFF\xC0\x00\x0B\x08\x00\x10\x00\x10\x01\x01\x11\x00", 13);

std::string found(const std::string& file)
{
    const std::span<const uint8_t> bytes =
        lvx::findExifThumbnail({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
    // An empty span need not point into the file, so it leaves before the pointer checks.
    if (bytes.empty())
        return {};
    // The bytes must be a part of the file.
    EXPECT_GE(reinterpret_cast<const char*>(bytes.data()), file.data());
    EXPECT_LE(reinterpret_cast<const char*>(bytes.data() + bytes.size()), file.data() + file.size());
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string fileWith(const std::function<void(CExifWriter&)>& change, bool bigEndian = false)
{
    CExifWriter tiff = testsupport::exifTiff(thumbnail, bigEndian);
    change(tiff);
    return "\xFF\xD8" + app0 + testsupport::exifSegment(tiff.bytes()) + frame;
}

// Guards the fault of an Exif block missed behind bytes the decoder skips
// (stray bytes, an application segment too short for its length): its
// segments are walked as the decoder walks them.
TEST(ExifThumbnail, isFoundWhereverTheDecoderReadsTheBlockBeforeTheFrame)
{
    const std::string segment = testsupport::exifSegment(testsupport::exifTiff(thumbnail).bytes());
    // The fill-byte case drops the segment's own first 0xFF and puts two in front of the rest, so
    // one of them is fill. A segment length counts its own 2 bytes, so a length of 1 is too short
    // even for itself.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"little-endian", fileWith([](CExifWriter&) {})},
        {"big-endian", fileWith([](CExifWriter&) {}, true)},
        {"after fill bytes", "\xFF\xD8\xFF\xFF" + segment.substr(1) + frame},
        {"after a stray byte", "\xFF\xD8" + app0 + "x" + segment + frame},
        {"after stray zero bytes", "\xFF\xD8" + app0 + std::string(4, '\0') + segment + frame},
        {"after an application segment of length 1", std::string("\xFF\xD8\xFF\xE1\x00\x01", 6) + segment + frame},
        {"after a restart marker", "\xFF\xD8\xFF\xD0" + segment + frame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(found(c.file), thumbnail);
    }
}

TEST(ExifThumbnail, isNotFoundInBrokenOrMissingBlocks)
{
    const std::string segment = testsupport::exifSegment(testsupport::exifTiff(thumbnail).bytes());
    const auto patched = [](size_t offset, uint32_t value) {
        return fileWith([=](CExifWriter& tiff) { tiff.patch32(offset, value); });
    };
    // As many bytes go out as come in, so the offsets of what follows stay right.
    const auto replaced = [](size_t offset, const std::string& bytes) {
        return fileWith([=](CExifWriter& tiff) { tiff.bytes().replace(offset, bytes.size(), bytes); });
    };
    // Offsets into IFD1 skip its 2-byte entry count and the first 12-byte entry; 2 bytes further,
    // past the tag, is the second entry's type, and 4 bytes further its count. The XMP case keeps
    // the marker and length (4 bytes) and overwrites the 6-byte Exif identifier. A thumbnail
    // length of 0xFFFFFFF0 plus its offset wraps round in 32 bits to a small end that would look
    // valid.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"no start of image", segment + frame},
        {"no Exif block", "\xFF\xD8" + app0 + frame},
        {"Exif block after the frame", "\xFF\xD8" + frame + segment},
        {"segment longer than the file", "\xFF\xD8" + segment.substr(0, segment.size() - 1)},
        {"segment length below 2 of a table", std::string("\xFF\xD8\xFF\xDB\x00\x01", 6) + segment},
        {"Exif block after the scan's header", "\xFF\xD8" + std::string("\xFF\xDA\x00\x02", 4) + segment},
        {"APP1 of XMP", "\xFF\xD8" + segment.substr(0, 4) + "http:/" + segment.substr(10)},
        {"mixed byte order", replaced(0, "IM")},
        {"no TIFF magic", replaced(2, std::string("\x2B\x00", 2))},
        {"IFD0 past the end", patched(4, 0xFFFFFFF0u)},
        {"IFD0's entries past the end", replaced(8, "\xFF\xFF")},
        {"no IFD1", patched(testsupport::exifSecondIfdPointer, 0)},
        {"IFD1 past the end", patched(testsupport::exifSecondIfdPointer, 100000)},
        {"IFD1's entries past the end", replaced(testsupport::exifSecondIfd, "\x40\x00")},
        {"thumbnail offset past the end", patched(testsupport::exifThumbnailOffsetValue, 1000)},
        {"thumbnail length past the end", patched(testsupport::exifThumbnailLengthValue, 16)},
        {"thumbnail end past 32 bits", patched(testsupport::exifThumbnailLengthValue, 0xFFFFFFF0u)},
        {"empty thumbnail", patched(testsupport::exifThumbnailLengthValue, 0)},
        // The offset entry's type made ASCII.
        {"offset of another type", replaced(testsupport::exifSecondIfd + 2 + 12 + 2, std::string("\x02\x00", 2))},
        // The offset entry's count made 2.
        {"two offsets", replaced(testsupport::exifSecondIfd + 2 + 12 + 4, std::string("\x02", 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(found(c.file), "");
    }
}

}
