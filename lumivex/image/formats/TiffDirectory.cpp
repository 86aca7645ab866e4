/*
 * Finds a TIFF file's directories and reads their entries in the byte order its header names.
 * readTiffHeader gives the byte order, the form and the first directory's offset, which a
 * CTiffDirectory is built from; it maps each tag to a type, a count and a file position, and the
 * value functions go back to the file with these. The file reader is held by reference, so it must
 * outlive the directory. Following the chain is left to the caller, who builds another directory
 * at nextOffset.
 */
#include "lumivex/image/formats/TiffDirectory.h"

#include "byteorder/ByteOrder.h"

namespace lvx {

namespace {

// More entries or values than any picture of up to 16000 x 16000 pixels
// needs.
constexpr uint64_t mostEntries = 0xFFFF;
// Also bounds a single read: 2^24 values of 8 bytes are 128 MiB.
constexpr uint64_t mostValues = uint64_t{1} << 24;

uint64_t tiffNumber(const uint8_t* bytes, size_t count, bool bigEndian)
{
    return bigEndian ? byteorder::bigEndian(bytes, count) : byteorder::littleEndian(bytes, count);
}

// Bytes of a value of the unsigned integer and directory offset types; 0
// for other types.
size_t integerTypeBytes(uint64_t type)
{
    switch (type) {
    case 1: // BYTE
        return 1;
    case 3: // SHORT
        return 2;
    case 4: // LONG
    case 13: // IFD
        return 4;
    case 16: // LONG8
    case 18: // IFD8
        return 8;
    default:
        return 0;
    }
}

// Counted as bytes only for locating and for bytes(); integerTypeBytes gives 0 for it, so values()
// refuses such an entry.
constexpr uint64_t undefinedType = 7;

// Bytes of a value as stored, for finding where the values are.
size_t storedTypeBytes(uint64_t type)
{
    return type == undefinedType ? 1 : integerTypeBytes(type);
}

}

std::optional<STiffHeader> readTiffHeader(CFileReader& file)
{
    FileBytes bytes;
    if (!file.read(0, 8, bytes) || bytes[0] != bytes[1] || (bytes[0] != 'I' && bytes[0] != 'M'))
        return std::nullopt;
    STiffHeader header;
    header.bigEndian = bytes[0] == 'M';
    const uint64_t version = tiffNumber(bytes.data() + 2, 2, header.bigEndian);
    header.firstDirectory = tiffNumber(bytes.data() + 4, 4, header.bigEndian);
    if (version == 43) {
        // The big form: offsets of 8 bytes, then the first directory's.
        header.big = true;
        // The offset size has to be tested before the read, which puts the next 8 bytes into the
        // same buffer.
        if (tiffNumber(bytes.data() + 4, 2, header.bigEndian) != 8 || !file.read(8, 8, bytes))
            return std::nullopt;
        header.firstDirectory = tiffNumber(bytes.data(), 8, header.bigEndian);
    } else if (version != 42) {
        return std::nullopt;
    }
    return header;
}

CTiffDirectory::CTiffDirectory(CFileReader& file, const STiffHeader& header, uint64_t offset)
    : m_file(file)
    , m_header(header)
{
    // On failure no entry has been stored yet, so has() is false for every tag and nextOffset()
    // stays 0.
    m_read = readEntries(offset);
}

bool CTiffDirectory::values(uint16_t tag, uint64_t count, std::vector<uint64_t>& values)
{
    const auto entry = m_entries.find(tag);
    // The limit on count is tested before count is multiplied by the value size below, so that
    // product cannot overflow.
    if (entry == m_entries.end() || entry->second.count < count || count > mostValues)
        return false;
    const size_t bytesEach = integerTypeBytes(entry->second.type);
    FileBytes bytes;
    if (bytesEach == 0 || !m_file.read(entry->second.valuesOffset, count * bytesEach, bytes))
        return false;
    values.resize(count);
    for (size_t index = 0; index < count; ++index)
        values[index] = number(bytes.data() + index * bytesEach, bytesEach);
    return true;
}

std::optional<uint64_t> CTiffDirectory::value(uint16_t tag, uint64_t fallback)
{
    std::vector<uint64_t> first;
    if (!has(tag))
        return fallback;
    // An entry that is there but empty, of another type or unreadable gives none, not the
    // fallback, so callers can tell a damaged entry from a missing one.
    return values(tag, 1, first) ? std::optional(first[0]) : std::nullopt;
}

bool CTiffDirectory::bytes(uint16_t tag, uint64_t most, FileBytes& bytes)
{
    const auto entry = m_entries.find(tag);
    // The count comes from the file, so it is held to `most` before that many bytes are asked for.
    return entry != m_entries.end() && storedTypeBytes(entry->second.type) == 1 && entry->second.count <= most
        && m_file.read(entry->second.valuesOffset, entry->second.count, bytes);
}

uint64_t CTiffDirectory::number(const uint8_t* bytes, size_t count) const
{
    return tiffNumber(bytes, count, m_header.bigEndian);
}

bool CTiffDirectory::readEntries(uint64_t offset)
{
    const size_t countBytes = m_header.big ? 8 : 2;
    const size_t entryBytes = m_header.big ? 20 : 12;
    const size_t valueBytes = m_header.big ? 8 : 4;
    FileBytes bytes;
    if (!m_file.read(offset, countBytes, bytes))
        return false;
    const uint64_t entryCount = number(bytes.data(), countBytes);
    const uint64_t firstEntry = offset + countBytes;
    if (entryCount == 0 || entryCount > mostEntries || !m_file.read(firstEntry, entryCount * entryBytes, bytes))
        return false;
    for (uint64_t index = 0; index < entryCount; ++index) {
        const uint8_t* field = bytes.data() + index * entryBytes;
        SEntry entry;
        entry.type = number(field + 2, 2);
        entry.count = number(field + 4, valueBytes);
        const size_t bytesEach = storedTypeBytes(entry.type);
        const size_t valueField = 4 + valueBytes;
        // In the classic form two SHORTs fit the 4-byte field (4 / 2 = 2), so their position is
        // the field itself, 8 bytes into the entry; three do not, and the field holds their
        // offset. Dividing the field's size avoids multiplying a count that may be huge. Types of
        // unknown size are taken as offsets, but the value functions refuse them.
        entry.valuesOffset = bytesEach != 0 && entry.count <= valueBytes / bytesEach
            ? firstEntry + index * entryBytes + valueField
            : number(field + valueField, valueBytes);
        // A repeated tag keeps its first entry.
        m_entries.emplace(static_cast<uint16_t>(number(field, 2)), entry);
    }
    // A directory cut short before its link is the last one.
    if (m_file.read(firstEntry + entryCount * entryBytes, valueBytes, bytes))
        m_nextOffset = number(bytes.data(), valueBytes);
    return true;
}

}
