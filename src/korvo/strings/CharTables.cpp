/*
 * Unpacks run-length coded character data into two pools, one of category blocks and one of case
 * delta blocks, and points the global lookup arrays into them. initCharTables unpacks and checks
 * everything before it changes those arrays, then raises charTableLimit to open them for lookups.
 * releaseCharTables undoes this in the opposite order. The three case tables share the delta pool,
 * so equal blocks need storing only once.
 */
#include "korvo/CharTables.h"

#include <algorithm>
#include <iterator>

namespace korvo {

// Zero while no tables are loaded, and charTableCodePointCount once they are.
int32_t charTableLimit = 0;
// Each entry of the three case arrays points to the first of caseDeltaBlockSize deltas, or is null
// while nothing is loaded.
const int16_t* lowerCaseDeltas[caseDeltaIndexLength] = {};
const int16_t* upperCaseDeltas[caseDeltaIndexLength] = {};
const int16_t* titleCaseDeltas[caseDeltaIndexLength] = {};
const uint8_t* charCategoryBlocks[charCategoryIndexLength] = {};

namespace {

// The pools the pointer arrays point into. Plain pointers rather than
// unique_ptr: releaseCharTables runs from an exit handler, which must not
// find them already destroyed.
uint8_t* categoryPool = nullptr;
// Allocated as uint16_t and deleted through that type, though the lookup arrays read it as
// int16_t.
uint16_t* deltaPool = nullptr;

// Expands marker-led runs into exactly size elements, or returns null. A marker below 0x80 starts
// a single value, 0xC0 and up a run of 1 to 64, and the range between a run of 65 to 16448 whose
// count takes one more byte. For bytes, C2 05 gives 05 05 05; for words, 12 34 gives the one value
// 0x1234.
template <typename T>
std::unique_ptr<T[]> unpackRun(const uint8_t* packed, size_t packedLength, size_t size)
{
    // make_unique zeroes the array, so the extra element past size reads as 0.
    auto out = std::make_unique<T[]>(size + 1);
    size_t position = 0;
    size_t i = 0;
    while (i < packedLength) {
        // Packed data left over once the output is full is an error, just as output left unfilled
        // is further down.
        if (position >= size) {
            return nullptr;
        }
        const uint8_t marker = packed[i++];
        size_t count = 1;
        size_t valueBytes = sizeof(T);
        uint32_t value = 0;
        if (marker < 0x80) {
            // The marker is the value, or its high byte.
            value = marker;
            // The marker has supplied the first byte: a byte value is complete, and a word needs
            // only its low byte.
            --valueBytes;
        } else if (marker >= 0xC0) {
            count = (marker & 0x3Fu) + 1;
        } else {
            if (i >= packedLength) {
                return nullptr;
            }
            count = ((size_t{marker & 0x3Fu} << 8) | packed[i++]) + 65;
        }
        // Both limits are tested before anything is read or written. i never passes packedLength
        // and position never passes size, so neither subtraction can wrap.
        if (packedLength - i < valueBytes || count > size - position) {
            return nullptr;
        }
        for (; valueBytes > 0; --valueBytes) {
            value = (value << 8) | packed[i++];
        }
        std::fill_n(out.get() + position, count, static_cast<T>(value));
        position += count;
    }
    if (position != size) {
        return nullptr;
    }
    return out;
}

bool namesPoolBlocks(const uint8_t* index, size_t length, size_t blockCount)
{
    return std::all_of(index, index + length, [blockCount](uint8_t block) { return block < blockCount; });
}

void pointIntoDeltaPool(const int16_t* (&table)[caseDeltaIndexLength], const uint8_t* index, const int16_t* deltas)
{
    for (size_t i = 0; i < caseDeltaIndexLength; ++i) {
        table[i] = deltas + caseDeltaBlockSize * index[i];
    }
}

}

std::unique_ptr<uint8_t[]> unpackRunBytes(const uint8_t* packed, size_t packedLength, size_t size)
{
    return unpackRun<uint8_t>(packed, packedLength, size);
}

std::unique_ptr<uint16_t[]> unpackRunWords(const uint8_t* packed, size_t packedLength, size_t count)
{
    return unpackRun<uint16_t>(packed, packedLength, count);
}

// The old tables go first, so after a failure none are loaded, not the previous ones. Until the
// checks have passed, the new arrays belong to unique_ptrs, which free them on an early return.
bool initCharTables(const SPackedCharTables& packed)
{
    releaseCharTables();

    const size_t categoryPoolSize = packed.categoryBlockCount * charCategoryBlockSize;
    const size_t deltaPoolSize = packed.deltaBlockCount * caseDeltaBlockSize;
    auto categories = unpackRunBytes(packed.categoryPool.data, packed.categoryPool.length, categoryPoolSize);
    auto deltas = unpackRunWords(packed.deltaPool.data, packed.deltaPool.length, deltaPoolSize);
    auto categoryIndex =
        unpackRunBytes(packed.categoryIndex.data, packed.categoryIndex.length, charCategoryIndexLength);
    auto lowerIndex = unpackRunBytes(packed.lowerCaseIndex.data, packed.lowerCaseIndex.length, caseDeltaIndexLength);
    auto upperIndex = unpackRunBytes(packed.upperCaseIndex.data, packed.upperCaseIndex.length, caseDeltaIndexLength);
    auto titleIndex = unpackRunBytes(packed.titleCaseIndex.data, packed.titleCaseIndex.length, caseDeltaIndexLength);
    if (!categories || !deltas || !categoryIndex || !lowerIndex || !upperIndex || !titleIndex) {
        return false;
    }
    // A block number past its pool would make pointers out of the pool.
    if (!namesPoolBlocks(categoryIndex.get(), charCategoryIndexLength, packed.categoryBlockCount)
        || !namesPoolBlocks(lowerIndex.get(), caseDeltaIndexLength, packed.deltaBlockCount)
        || !namesPoolBlocks(upperIndex.get(), caseDeltaIndexLength, packed.deltaBlockCount)
        || !namesPoolBlocks(titleIndex.get(), caseDeltaIndexLength, packed.deltaBlockCount)) {
        return false;
    }

    categoryPool = categories.release();
    for (size_t i = 0; i < charCategoryIndexLength; ++i) {
        charCategoryBlocks[i] = categoryPool + charCategoryBlockSize * categoryIndex[i];
    }

    // Sign-extend from bit 14; the pool is then read as int16_t, which may
    // alias its uint16_t storage.
    deltaPool = deltas.release();
    // A single packed word has only 15 bits, because its marker must stay below 0x80. Bit 14
    // therefore carries the sign: 0x7FE0 becomes 0xFFE0, which reads as -32, while 0x0020 stays
    // 32.
    for (size_t i = 0; i < deltaPoolSize; ++i) {
        const uint16_t stored = deltaPool[i];
        deltaPool[i] = static_cast<uint16_t>((stored & 0x4000u) != 0 ? stored | 0x8000u : stored & 0x7FFFu);
    }
    const auto* signedDeltas = reinterpret_cast<const int16_t*>(deltaPool);
    pointIntoDeltaPool(lowerCaseDeltas, lowerIndex.get(), signedDeltas);
    pointIntoDeltaPool(upperCaseDeltas, upperIndex.get(), signedDeltas);
    pointIntoDeltaPool(titleCaseDeltas, titleIndex.get(), signedDeltas);

    categoryIndex.reset();
    lowerIndex.reset();
    upperIndex.reset();
    titleIndex.reset();

    // Last, so that a lookup that still reads 0 never touches a table.
    charTableLimit = charTableCodePointCount;
    return true;
}

// Closes the tables to lookups by zeroing the limit, then clears the pointers, and only then frees
// the pools they point into. Calling it with nothing loaded does no harm, since delete[] accepts
// null.
void releaseCharTables()
{
    charTableLimit = 0;
    std::fill(std::begin(lowerCaseDeltas), std::end(lowerCaseDeltas), nullptr);
    std::fill(std::begin(upperCaseDeltas), std::end(upperCaseDeltas), nullptr);
    std::fill(std::begin(titleCaseDeltas), std::end(titleCaseDeltas), nullptr);
    std::fill(std::begin(charCategoryBlocks), std::end(charCategoryBlocks), nullptr);
    delete[] categoryPool;
    categoryPool = nullptr;
    delete[] deltaPool;
    deltaPool = nullptr;
}

}
