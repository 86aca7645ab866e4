// JPEG files for the tests of what libjpeg warns of while it decodes:
// files written with libjpeg's own compressor in the forms libturbojpeg
// does not write (arithmetic coding, restart markers, a scan per
// component), and the edits of a file that make the decoder warn. The
// edits find the markers of files libjpeg wrote: there an FF byte followed
// by anything but 00 is a marker (its tables hold no FF, its scans stuff
// each FF with a 00).
#pragma once

#include "lumivex/image/PictureToolsFixture.h"

#include "lumivex/image/formats/JpegDecoder.h"
#include "lumivex/image/formats/JpegMarkers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <jerror.h>

namespace picturetest {

struct SLibjpegForm {
    bool arithmetic = false;
    // Blocks between restart markers; 0 for none.
    unsigned int restartBlocks = 0;
    // Sequential, one scan for each colour component instead of one for all.
    bool scanPerComponent = false;
    // Coded as red, green and blue at full size, as a JPEG-compressed TIFF
    // of RGB holds them, instead of as luminance and halved chrominance.
    bool rgb = false;
    // In libjpeg's progression of scans.
    bool progressive = false;
};

// The picture at quality 90, chroma halved both ways unless coded as RGB,
// in the form asked.
inline std::string libjpegFileOf(int32_t width, int32_t height, const PixelFunction& pixel, const SLibjpegForm& form)
{
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compress, &data, &size);
    compress.image_width = static_cast<JDIMENSION>(width);
    compress.image_height = static_cast<JDIMENSION>(height);
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, 90, TRUE);
    if (form.rgb)
        jpeg_set_colorspace(&compress, JCS_RGB);
    compress.arith_code = form.arithmetic ? TRUE : FALSE;
    compress.restart_interval = form.restartBlocks;
    std::array<jpeg_scan_info, 3> scans{};
    if (form.scanPerComponent) {
        for (int component = 0; component < 3; ++component) {
            scans[static_cast<size_t>(component)].comps_in_scan = 1;
            scans[static_cast<size_t>(component)].component_index[0] = component;
            scans[static_cast<size_t>(component)].Se = DCTSIZE2 - 1;
        }
        compress.scan_info = scans.data();
        compress.num_scans = 3;
    }
    if (form.progressive)
        jpeg_simple_progression(&compress);
    jpeg_start_compress(&compress, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    while (compress.next_scanline < compress.image_height) {
        const auto y = static_cast<int32_t>(compress.next_scanline);
        for (int32_t x = 0; x < width; ++x) {
            const SPixel p = pixel(x, y);
            row[static_cast<size_t>(x) * 3] = p.red;
            row[static_cast<size_t>(x) * 3 + 1] = p.green;
            row[static_cast<size_t>(x) * 3 + 2] = p.blue;
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&compress, rows, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    std::string jpeg(reinterpret_cast<const char*>(data), size);
    std::free(data);
    return jpeg;
}

// The offset of the `count`th marker of the code from `from` on; npos when
// there are fewer.
inline size_t jpegMarkerAt(const std::string& jpeg, uint8_t code, int count = 1, size_t from = 2)
{
    int found = 0;
    for (size_t at = from; at + 1 < jpeg.size(); ++at) {
        if (static_cast<uint8_t>(jpeg[at]) == 0xFF && static_cast<uint8_t>(jpeg[at + 1]) == code && ++found == count)
            return at;
    }
    return std::string::npos;
}

// The offset just past the segment of the marker at `at`.
inline size_t jpegSegmentEnd(const std::string& jpeg, size_t at)
{
    return at + 2 + (static_cast<size_t>(static_cast<uint8_t>(jpeg[at + 2])) << 8)
        + static_cast<uint8_t>(jpeg[at + 3]);
}

// The offset of the marker that ends the scan data from `from` on (restart
// markers belong to it).
inline size_t jpegScanDataEnd(const std::string& jpeg, size_t from)
{
    for (size_t at = from; at + 1 < jpeg.size(); ++at) {
        const auto next = static_cast<uint8_t>(jpeg[at + 1]);
        if (static_cast<uint8_t>(jpeg[at]) == 0xFF && next != 0 && (next < 0xD0 || next > 0xD7))
            return at;
    }
    return jpeg.size();
}

// `bytes` put before the `count`th marker of the code; empty when there is
// none.
inline std::string withBytesBefore(std::string jpeg, uint8_t code, const std::string& bytes, int count = 1)
{
    const size_t at = jpegMarkerAt(jpeg, code, count);
    return at == std::string::npos ? std::string() : jpeg.insert(at, bytes);
}

// `bytes` put before every restart marker.
inline std::string withBytesBeforeEachRestart(const std::string& jpeg, const std::string& bytes)
{
    std::string padded;
    for (size_t at = 0; at < jpeg.size(); ++at) {
        const auto next = at + 1 < jpeg.size() ? static_cast<uint8_t>(jpeg[at + 1]) : 0;
        if (static_cast<uint8_t>(jpeg[at]) == lvx::jpegMarkerByte && lvx::isJpegRestartMarker(next))
            padded += bytes;
        padded += jpeg[at];
    }
    return padded;
}

// The file without the `bytes` before each restart marker that has them.
inline std::string withoutBytesBeforeEachRestart(const std::string& jpeg, const std::string& bytes)
{
    std::string unpadded;
    for (size_t at = 0; at < jpeg.size(); ++at) {
        const auto next = at + 1 < jpeg.size() ? static_cast<uint8_t>(jpeg[at + 1]) : 0;
        if (static_cast<uint8_t>(jpeg[at]) == lvx::jpegMarkerByte && lvx::isJpegRestartMarker(next)
            && unpadded.ends_with(bytes))
            unpadded.resize(unpadded.size() - bytes.size());
        unpadded += jpeg[at];
    }
    return unpadded;
}

// The file without the byte of its first scan's data `offset` past the
// scan's header.
inline std::string withScanByteLost(std::string jpeg, size_t offset)
{
    const size_t at = jpegMarkerAt(jpeg, 0xDA);
    if (at == std::string::npos)
        return {};
    const size_t start = jpegSegmentEnd(jpeg, at);
    if (start + offset >= jpegScanDataEnd(jpeg, start))
        return {};
    return jpeg.erase(start + offset, 1);
}

// The file cut `cut` bytes into its first scan's data, an end marker after.
inline std::string cutInScanData(const std::string& jpeg, size_t cut)
{
    const size_t at = jpegMarkerAt(jpeg, lvx::jpegStartOfScan);
    if (at == std::string::npos)
        return {};
    const size_t start = jpegSegmentEnd(jpeg, at);
    return jpeg.substr(0, start + cut) + "\xFF\xD9";
}

// The file without its last bytes from the `count`th marker of the code on.
inline std::string cutBefore(const std::string& jpeg, uint8_t code, int count = 1)
{
    const size_t at = jpegMarkerAt(jpeg, code, count);
    return at == std::string::npos ? std::string() : jpeg.substr(0, at);
}

// The JFIF marker's revision (its bytes after "JFIF\0").
inline std::string withJfifRevision(std::string jpeg, uint8_t major, uint8_t minor)
{
    const size_t at = jpegMarkerAt(jpeg, 0xE0);
    if (at == std::string::npos || jpeg.compare(at + 4, 5, std::string("JFIF\0", 5)) != 0)
        return {};
    jpeg[at + 9] = static_cast<char>(major);
    jpeg[at + 10] = static_cast<char>(minor);
    return jpeg;
}

// The JFIF marker replaced by an Adobe marker naming the colour transform.
inline std::string withAdobeTransform(std::string jpeg, uint8_t transform)
{
    const size_t at = jpegMarkerAt(jpeg, 0xE0);
    if (at == std::string::npos)
        return {};
    // The marker, its length (14), "Adobe", the version (100), two flag
    // words and the transform.
    const std::string adobe = std::string("\xFF\xEE\x00\x0E"
                                          "Adobe\x00\x64\x00\x00\x00\x00",
                                          15)
        + static_cast<char>(transform);
    return jpeg.replace(at, jpegSegmentEnd(jpeg, at) - at, adobe);
}

// The first scan's header with the spectral end given (63 in a sequential
// scan).
inline std::string withFirstScanEnding(std::string jpeg, uint8_t spectralEnd)
{
    const size_t at = jpegMarkerAt(jpeg, 0xDA);
    if (at == std::string::npos)
        return {};
    // The header ends with the spectral start, the end, and the bit
    // positions.
    jpeg[jpegSegmentEnd(jpeg, at) - 2] = static_cast<char>(spectralEnd);
    return jpeg;
}

// The first restart marker numbered 3 instead of 0.
inline std::string withRestartOutOfTurn(std::string jpeg, uint8_t marker)
{
    const size_t at = jpegMarkerAt(jpeg, 0xD0);
    if (at == std::string::npos)
        return {};
    jpeg[at + 1] = static_cast<char>(marker);
    return jpeg;
}

// Bytes of the first scan's data, from `offset` past its header, replaced.
inline std::string withScanBytes(std::string jpeg, size_t offset, const std::string& bytes)
{
    const size_t at = jpegMarkerAt(jpeg, 0xDA);
    if (at == std::string::npos)
        return {};
    const size_t start = jpegSegmentEnd(jpeg, at) + offset;
    if (start + bytes.size() > jpegScanDataEnd(jpeg, jpegSegmentEnd(jpeg, at)))
        return {};
    return jpeg.replace(start, bytes.size(), bytes);
}

// Ones where no Huffman code of libjpeg's tables is that long (each FF
// stuffed with a 00).
inline std::string withBadHuffmanCode(const std::string& jpeg)
{
    return withScanBytes(jpeg, 20, std::string("\xFF\x00\xFF\x00\xFF\x00\xFF\x00", 8));
}

// The `count`th scan, its header and data, given twice.
inline std::string withScanRepeated(std::string jpeg, int count)
{
    const size_t at = jpegMarkerAt(jpeg, 0xDA, count);
    if (at == std::string::npos)
        return {};
    const size_t end = jpegScanDataEnd(jpeg, jpegSegmentEnd(jpeg, at));
    return jpeg.insert(end, jpeg.substr(at, end - at));
}

// The frame's segment given again after the first scan: libjpeg stops on it
// once every row is decoded.
inline std::string withSecondFrameAfterTheScan(std::string jpeg)
{
    const size_t frame = jpegMarkerAt(jpeg, 0xC0);
    const size_t end = jpegMarkerAt(jpeg, 0xD9);
    if (frame == std::string::npos || end == std::string::npos)
        return {};
    return jpeg.insert(end, jpeg.substr(frame, jpegSegmentEnd(jpeg, frame) - frame));
}

// The warnings the decoder hears decoding the whole picture.
inline std::vector<int> heardDecoding(const std::string& jpeg)
{
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size());
    lvx::CJpegDecoder decoder(bytes);
    if (!decoder.readHeader())
        return {};
    const korvo::CSize size = decoder.pictureSize();
    std::vector<uint8_t> rows(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4);
    decoder.decodeRows(rows.data(), size, size.width * 4, 8);
    return decoder.heardWarnings();
}

// The file with the first byte of its first scan's data set to 0 that
// makes the decoder hear the warning (and no other, when `alone`); empty
// when none does.
inline std::string withScanByteCleared(const std::string& jpeg, int warning, bool alone)
{
    const size_t header = jpegMarkerAt(jpeg, 0xDA);
    if (header == std::string::npos)
        return {};
    const size_t start = jpegSegmentEnd(jpeg, header);
    const size_t end = jpegScanDataEnd(jpeg, start);
    for (size_t at = start + 1; at < end; ++at) {
        // Not an FF nor the 00 stuffed after one.
        if (static_cast<uint8_t>(jpeg[at]) == 0xFF || static_cast<uint8_t>(jpeg[at - 1]) == 0xFF || jpeg[at] == 0)
            continue;
        std::string changed = jpeg;
        changed[at] = 0;
        const std::vector<int> heard = heardDecoding(changed);
        if (alone ? heard == std::vector<int>{warning}
                  : std::find(heard.begin(), heard.end(), warning) != heard.end())
            return changed;
    }
    return {};
}

}
