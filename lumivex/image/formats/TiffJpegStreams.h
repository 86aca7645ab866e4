// The JPEG stream libtiff's decoder reads for a strip or tile of a
// JPEG-compressed TIFF, made whole: the directory's JPEG tables are read
// apart, up to their end of image, and a strip's start of image keeps only
// their quantization and Huffman tables (a restart interval or arithmetic
// conditioning among them is reset). Both the screen that weighs each
// block's frame (TiffJpegFrames.h) and the decoding that hears every
// warning (TiffJpegData.h) read the same stream.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lvx {

// A start of image and the quantization and Huffman tables of the tables'
// stream; empty when there are no tables.
std::vector<uint8_t> tiffJpegTablesHead(std::span<const uint8_t> tables);

// The tables' head, then the block's data without its own start of image;
// the data alone when the head is empty.
std::vector<uint8_t> tiffJpegStreamOf(std::span<const uint8_t> tablesHead, std::span<const uint8_t> blockData);

}
