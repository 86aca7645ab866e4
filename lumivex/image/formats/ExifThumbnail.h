// The thumbnail a camera embeds in a JPEG file: the Exif block (an APP1
// segment "Exif\0\0" before the first frame) holds a TIFF structure whose
// second IFD names a JPEG stream by its offset and length. The file is
// outside input: every offset and length is checked against the bytes.
#pragma once

#include <cstdint>
#include <span>

namespace lvx {

// The embedded thumbnail's compressed bytes, a part of `file`; empty when
// the file has no Exif block before its first frame, or the first Exif
// block names no thumbnail that lies wholly inside it.
std::span<const uint8_t> findExifThumbnail(std::span<const uint8_t> file);

}
