// The texts of a language pack by key: a hash table with separate chaining
// that starts with 1000 buckets and doubles them when, after an insertion,
// it holds more than 0.8 entries per bucket. Keys compare case-sensitively,
// code unit by code unit.
//
// The table owns its entries. Not locked: the localizer over it guards it.
#pragma once

#include "chunkfile/IStream.h"
#include "lumivex/shell/language/LangText.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace lvx {

class CLangPackStringTable {
public:
    static constexpr uint32_t initialBucketCount = 1000;

    struct SEntry {
        uint32_t hash = 0;
        langid::CText key;
        langid::CText text;
        // Read and kept; the program does not use them.
        langid::CText thirdText;
        langid::CText fourthText;
        int32_t value = 0;
        SEntry* next = nullptr;
    };

    CLangPackStringTable();
    ~CLangPackStringTable();
    CLangPackStringTable(const CLangPackStringTable&) = delete;
    CLangPackStringTable& operator=(const CLangPackStringTable&) = delete;

    // Empties the table, then reads a "data" chunk's payload: a 32-bit entry
    // count, then per entry a 32-bit value and the key, the text and two
    // further strings. Every entry is added, also one whose key is there
    // already; the one read later is found first. An entry count of more
    // entries than the bytes after it can hold is refused before any entry
    // is read. On a later failure the entries read so far stay and the error
    // passes on.
    void read(chf::IStream& data);
    // The entry of the key; null when there is none.
    const SEntry* find(std::u16string_view key) const;
    // The entry of the key, added first when there is none (absent texts,
    // value 0).
    SEntry& insert(std::u16string_view key);
    // Frees every entry; the bucket count stays.
    void clear();

    uint32_t getCount() const { return m_count; }
    uint32_t getBucketCount() const { return static_cast<uint32_t>(m_buckets.size()); }

    // h = h XOR (h * 32 + (h >> 2, sign kept) + unit) over the units, in
    // wrapping signed 32-bit arithmetic, from h = 0.
    static uint32_t hashKey(std::u16string_view key);

private:
    SEntry* findEntry(std::u16string_view key) const;
    // Puts a new entry at the head of its chain and grows when due.
    void add(SEntry* entry);
    // Doubles the buckets. Entries keep their order within a chain, so of
    // two entries with the same key the one found first stays first.
    void grow();

    std::vector<SEntry*> m_buckets;
    uint32_t m_count = 0;
};

}
