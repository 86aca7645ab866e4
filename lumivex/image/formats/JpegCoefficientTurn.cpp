#include "lumivex/image/formats/JpegCoefficientTurn.h"

#include "byteorder/ByteOrder.h"

#include "lumivex/image/formats/JpegMarkers.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>
// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

#include <jerror.h>

namespace lvx {

namespace {

JDIMENSION roundedUp(JDIMENSION value, int multiple)
{
    const auto step = static_cast<JDIMENSION>(multiple);
    return (value + step - 1) / step * step;
}

// One component of the turned picture as the compressor reads it: the rows
// it asks for are made then from the read blocks.
struct STurnedComponent {
    EQuarterTurn turn = EQuarterTurn::clockwise;
    // The read component's rows of blocks, each of readColumns blocks, and
    // its size in blocks without the padding of a partial last MCU.
    std::vector<JBLOCKROW> readRows;
    JDIMENSION readColumns = 0;
    JDIMENSION readHeight = 0;
    JDIMENSION readWidth = 0;
    // The turned rows made last, each of turnedColumns blocks.
    std::unique_ptr<JBLOCK[]> turnedBlocks;
    std::vector<JBLOCKROW> turnedRows;
    JDIMENSION turnedColumns = 0;
};

// The compressor and the turned components it reads. libjpeg calls back
// with the compressor, whose client data is the writer; an error jumps back
// to the writing (whose frame holds the writer only through a pointer).
struct STurnWriter {
    jpeg_error_mgr errors{};
    jpeg_compress_struct compress{};
    std::jmp_buf stop{};
    bool created = false;
    // libjpeg's memory destination: allocated with malloc, grown as written.
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    std::array<STurnedComponent, MAX_COMPONENTS> components;

    STurnWriter() = default;
    STurnWriter(const STurnWriter&) = delete;
    STurnWriter& operator=(const STurnWriter&) = delete;
    ~STurnWriter()
    {
        if (created)
            jpeg_destroy_compress(&compress);
        std::free(output);
    }

    [[noreturn]] static void stopOnError(j_common_ptr common)
    {
        std::longjmp(static_cast<STurnWriter*>(common->client_data)->stop, 1);
    }
    static void hearNothing(j_common_ptr, int) {}
    static void sayNothing(j_common_ptr) {}
};

// The block of the turned component at the row and column: the read block
// it shows, its coefficients moved and their signs changed as the turn
// moves and mirrors the pixels. A block outside the read ones is zero.
void turnBlock(const STurnedComponent& component, JDIMENSION row, JDIMENSION column, JCOEF* turned)
{
    JDIMENSION readRow = 0;
    JDIMENSION readColumn = 0;
    switch (component.turn) {
    case EQuarterTurn::clockwise:
        readRow = component.readHeight - 1 - column;
        readColumn = row;
        break;
    case EQuarterTurn::half:
        readRow = component.readHeight - 1 - row;
        readColumn = component.readWidth - 1 - column;
        break;
    case EQuarterTurn::counterClockwise:
        readRow = column;
        readColumn = component.readWidth - 1 - row;
        break;
    }
    if (readRow >= component.readRows.size() || readColumn >= component.readColumns) {
        std::memset(turned, 0, sizeof(JBLOCK));
        return;
    }
    const JCOEF* const read = component.readRows[readRow][readColumn];
    // Coefficient (i, j) is vertical frequency i and horizontal frequency
    // j; a mirror changes the sign of the odd frequencies along it.
    for (int i = 0; i < DCTSIZE; ++i) {
        for (int j = 0; j < DCTSIZE; ++j) {
            const int coefficient = read[i * DCTSIZE + j];
            switch (component.turn) {
            case EQuarterTurn::clockwise:
                turned[j * DCTSIZE + i] = static_cast<JCOEF>(i % 2 == 0 ? coefficient : -coefficient);
                break;
            case EQuarterTurn::half:
                turned[i * DCTSIZE + j] = static_cast<JCOEF>((i + j) % 2 == 0 ? coefficient : -coefficient);
                break;
            case EQuarterTurn::counterClockwise:
                turned[j * DCTSIZE + i] = static_cast<JCOEF>(j % 2 == 0 ? coefficient : -coefficient);
                break;
            }
        }
    }
}

// The compressor's access to a turned component's rows, read only.
JBLOCKARRAY turnedRowsOf(j_common_ptr common, jvirt_barray_ptr array, JDIMENSION firstRow, JDIMENSION rowCount,
                         boolean writable)
{
    auto& component = *reinterpret_cast<STurnedComponent*>(array);
    if (writable || rowCount > component.turnedRows.size()) {
        common->err->msg_code = JERR_BAD_VIRTUAL_ACCESS;
        (*common->err->error_exit)(common);
    }
    for (JDIMENSION row = 0; row < rowCount; ++row) {
        for (JDIMENSION column = 0; column < component.turnedColumns; ++column)
            turnBlock(component, firstRow + row, column, component.turnedRows[row][column]);
    }
    return component.turnedRows.data();
}

// Whether every component's sampling divides the largest one: libjpeg
// cannot show a picture whose colours are sampled in a fractional ratio, so
// a turn of its coefficients would write a file that no one can read back.
bool hasWholeSamplingRatios(const jpeg_decompress_struct& decompress)
{
    for (int index = 0; index < decompress.num_components; ++index) {
        const jpeg_component_info& component = decompress.comp_info[index];
        if (decompress.max_h_samp_factor % component.h_samp_factor != 0
            || decompress.max_v_samp_factor % component.v_samp_factor != 0)
            return false;
    }
    return true;
}

// Whether the picture has whole MCUs along the edges that the turn moves to
// the right and the bottom: blocks of a partial MCU there could not be
// mirrored.
bool isWholeWhereTurned(const jpeg_decompress_struct& decompress, EQuarterTurn turn)
{
    const bool oneComponent = decompress.num_components == 1;
    const auto mcuWidth = static_cast<JDIMENSION>(DCTSIZE * (oneComponent ? 1 : decompress.max_h_samp_factor));
    const auto mcuHeight = static_cast<JDIMENSION>(DCTSIZE * (oneComponent ? 1 : decompress.max_v_samp_factor));
    const bool wholeWidth = decompress.image_width % mcuWidth == 0;
    const bool wholeHeight = decompress.image_height % mcuHeight == 0;
    switch (turn) {
    case EQuarterTurn::clockwise:
        return wholeHeight;
    case EQuarterTurn::half:
        return wholeWidth && wholeHeight;
    case EQuarterTurn::counterClockwise:
        return wholeWidth;
    }
    return false;
}

bool markerStartsWith(const jpeg_saved_marker_ptr marker, const char* text, unsigned int length)
{
    return marker->data_length >= length && std::memcmp(marker->data, text, length) == 0;
}

// Writes the entry's value as one LONG of the number's low 16 bits.
void setExifLong(JOCTET* entry, bool bigEndian, JDIMENSION value)
{
    const auto low = static_cast<JOCTET>(value & 0xFF);
    const auto high = static_cast<JOCTET>(value >> 8 & 0xFF);
    const std::array<JOCTET, 10> bytes = bigEndian ? std::array<JOCTET, 10>{0, 4, 0, 0, 0, 1, 0, 0, high, low}
                                                   : std::array<JOCTET, 10>{4, 0, 1, 0, 0, 0, low, high, 0, 0};
    std::memcpy(entry + 2, bytes.data(), bytes.size());
}

// The Exif picture width and height (tags 0xA002, 0xA003 of the Exif IFD)
// set to the turned sides, where the TIFF structure holds them at offsets
// below 64 KiB.
void setExifPictureSize(JOCTET* tiff, unsigned int length, JDIMENSION width, JDIMENSION height)
{
    if (length < 12)
        return;
    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (tiff[0] != 'I' || tiff[1] != 'I')
        return;
    const auto number16 = [&](unsigned int at) {
        return bigEndian ? byteorder::bigEndian(tiff + at, 2) : byteorder::littleEndian(tiff + at, 2);
    };
    const auto number32 = [&](unsigned int at) {
        return bigEndian ? byteorder::bigEndian(tiff + at, 4) : byteorder::littleEndian(tiff + at, 4);
    };
    if (number16(2) != 0x2A)
        return;
    uint64_t offset = number32(4);
    if (offset > 0xFFFF || offset > length - 2)
        return;
    uint64_t tags = number16(static_cast<unsigned int>(offset));
    if (tags == 0)
        return;
    offset += 2;
    // The Exif IFD's entry in IFD0.
    for (;;) {
        if (offset > length - 12)
            return;
        if (number16(static_cast<unsigned int>(offset)) == 0x8769)
            break;
        if (--tags == 0)
            return;
        offset += 12;
    }
    offset = number32(static_cast<unsigned int>(offset) + 8);
    if (offset > 0xFFFF || offset > length - 2)
        return;
    tags = number16(static_cast<unsigned int>(offset));
    if (tags < 2)
        return;
    offset += 2;
    do {
        if (offset > length - 12)
            return;
        const uint64_t tag = number16(static_cast<unsigned int>(offset));
        if (tag == 0xA002 || tag == 0xA003)
            setExifLong(tiff + offset, bigEndian, tag == 0xA002 ? width : height);
        offset += 12;
    } while (--tags != 0);
}

// The read picture's parameters, turned: sides, sampling and quantization
// tables swapped across the diagonal by a quarter turn; a JFIF marker left
// out before an Exif one, whose picture size turns too.
void turnParameters(jpeg_decompress_struct& decompress, jpeg_compress_struct& compress, EQuarterTurn turn)
{
    if (decompress.num_components == 1) {
        compress.comp_info[0].h_samp_factor = 1;
        compress.comp_info[0].v_samp_factor = 1;
    }
    if (turn != EQuarterTurn::half) {
        std::swap(compress.image_width, compress.image_height);
        for (int index = 0; index < compress.num_components; ++index)
            std::swap(compress.comp_info[index].h_samp_factor, compress.comp_info[index].v_samp_factor);
        for (JQUANT_TBL* table : compress.quant_tbl_ptrs) {
            if (!table)
                continue;
            for (int i = 0; i < DCTSIZE; ++i) {
                for (int j = 0; j < i; ++j)
                    std::swap(table->quantval[i * DCTSIZE + j], table->quantval[j * DCTSIZE + i]);
            }
        }
    }
    const jpeg_saved_marker_ptr first = decompress.marker_list;
    if (first && first->marker == jpegExifApplication && markerStartsWith(first, "Exif\0", 6)) {
        compress.write_JFIF_header = FALSE;
        if (compress.image_width != decompress.image_width || compress.image_height != decompress.image_height)
            setExifPictureSize(first->data + 6, first->data_length - 6, compress.image_width, compress.image_height);
    }
}

// Every kept marker, but a JFIF or Adobe one that the compressor writes of
// its own.
void copyMarkers(const jpeg_decompress_struct& decompress, jpeg_compress_struct& compress)
{
    for (jpeg_saved_marker_ptr marker = decompress.marker_list; marker; marker = marker->next) {
        if (compress.write_JFIF_header && marker->marker == jpegFirstApplication
            && markerStartsWith(marker, "JFIF", 5))
            continue;
        if (compress.write_Adobe_marker && marker->marker == jpegAdobeApplication
            && markerStartsWith(marker, "Adobe", 5))
            continue;
        jpeg_write_marker(&compress, marker->marker, marker->data, marker->data_length);
    }
}

// Whether the Huffman codes the turn writes can hold every read block's
// coefficients: magnitudes of up to 10 bits, DC differences of up to 11
// (both DC values in -1024 .. 1023). Arithmetic-coded data decodes to up
// to 15 bits, which libjpeg's Huffman coder writes as codes no decoder
// reads.
bool blocksFitHuffmanCodes(jpeg_decompress_struct& decompress, jvirt_barray_control** blocks)
{
    constexpr JCOEF largestAc = 1023;
    constexpr JCOEF smallestDc = -1024;
    for (int index = 0; index < decompress.num_components; ++index) {
        const jpeg_component_info& component = decompress.comp_info[index];
        const JDIMENSION columns = roundedUp(component.width_in_blocks, component.h_samp_factor);
        for (JDIMENSION row = 0; row < roundedUp(component.height_in_blocks, component.v_samp_factor); ++row) {
            const JBLOCKROW read = (*decompress.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&decompress),
                                                                         blocks[index], row, 1, FALSE)[0];
            for (JDIMENSION column = 0; column < columns; ++column) {
                const JCOEF* coefficients = read[column];
                if (coefficients[0] < smallestDc || coefficients[0] > largestAc
                    || std::any_of(coefficients + 1, coefficients + DCTSIZE2,
                                   [](JCOEF each) { return each < -largestAc || each > largestAc; }))
                    return false;
            }
        }
    }
    return true;
}

// Each turned component's rows of read blocks and room for the turned rows
// the compressor asks for at once; false when there is no room.
bool prepareComponents(STurnWriter& writer, jpeg_decompress_struct& decompress, jvirt_barray_control** blocks,
                       EQuarterTurn turn)
{
    try {
        for (int index = 0; index < writer.compress.num_components; ++index) {
            const jpeg_component_info& read = decompress.comp_info[index];
            const jpeg_component_info& turned = writer.compress.comp_info[index];
            STurnedComponent& component = writer.components[static_cast<size_t>(index)];
            component.turn = turn;
            component.readHeight = read.height_in_blocks;
            component.readWidth = read.width_in_blocks;
            component.readColumns = roundedUp(read.width_in_blocks, read.h_samp_factor);
            component.readRows.resize(roundedUp(read.height_in_blocks, read.v_samp_factor));
            for (JDIMENSION row = 0; row < component.readRows.size(); ++row) {
                component.readRows[row] = (*decompress.mem->access_virt_barray)(
                    reinterpret_cast<j_common_ptr>(&decompress), blocks[index], row, 1, FALSE)[0];
            }
            component.turnedColumns = roundedUp(turned.width_in_blocks, turned.h_samp_factor);
            const auto rows = static_cast<size_t>(turned.v_samp_factor);
            component.turnedBlocks = std::make_unique<JBLOCK[]>(rows * component.turnedColumns);
            component.turnedRows.resize(rows);
            for (size_t row = 0; row < rows; ++row)
                component.turnedRows[row] = component.turnedBlocks.get() + row * component.turnedColumns;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}

CJpegBytes writeTurnedCoefficients(jpeg_decompress_struct& decompress, jvirt_barray_control** blocks,
                                   EQuarterTurn turn)
{
    if (!hasWholeSamplingRatios(decompress) || !isWholeWhereTurned(decompress, turn)
        || !blocksFitHuffmanCodes(decompress, blocks))
        return {};
    const auto writer = std::make_unique<STurnWriter>();
    jpeg_compress_struct& compress = writer->compress;
    compress.err = jpeg_std_error(&writer->errors);
    writer->errors.error_exit = &STurnWriter::stopOnError;
    writer->errors.emit_message = &STurnWriter::hearNothing;
    writer->errors.output_message = &STurnWriter::sayNothing;
    compress.client_data = writer.get();
    std::array<jvirt_barray_ptr, MAX_COMPONENTS> turnedArrays{};
    if (setjmp(writer->stop) != 0)
        return {};
    jpeg_create_compress(&compress);
    writer->created = true;
    compress.mem->access_virt_barray = &turnedRowsOf;
    jpeg_mem_dest(&compress, &writer->output, &writer->outputSize);
    jpeg_copy_critical_parameters(&decompress, &compress);
    turnParameters(decompress, compress, turn);
    for (size_t index = 0; index < turnedArrays.size(); ++index)
        turnedArrays[index] = reinterpret_cast<jvirt_barray_ptr>(&writer->components[index]);
    jpeg_write_coefficients(&compress, turnedArrays.data());
    // Before the first byte is written: once libjpeg has grown its buffer,
    // `output` no longer names the buffer to free.
    if (!prepareComponents(*writer, decompress, blocks, turn))
        return {};
    copyMarkers(decompress, compress);

    jpeg_finish_compress(&compress);
    return {std::exchange(writer->output, nullptr), writer->outputSize};
}

}
