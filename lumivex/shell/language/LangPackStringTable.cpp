/*
 * Keeps the texts of a pack in chains of entries that the table owns through raw pointers. Reading
 * and inserting both end in add(), which links the entry, counts it and grows the bucket array
 * when due. An entry's hash must be stored before add() runs: the bucket is chosen from it there
 * and again on growth, without hashing the key anew.
 */
#include "lumivex/shell/language/LangPackStringTable.h"

#include "chunkfile/StreamError.h"
#include "lumivex/shell/language/ChunkString.h"

#include <memory>
#include <utility>

namespace lvx {

namespace {

// A value and four absent strings.
constexpr uint64_t smallestEntryBytes = 20;

}

CLangPackStringTable::CLangPackStringTable() : m_buckets(initialBucketCount, nullptr)
{
}

CLangPackStringTable::~CLangPackStringTable()
{
    clear();
}

uint32_t CLangPackStringTable::hashKey(std::u16string_view key)
{
    uint32_t hash = 0;
    for (const char16_t unit : key) {
        // Shifting the signed value copies the top bit in: 0x80000000 gives 0xE0000000, not
        // 0x20000000. For "ab" the hash goes from 0 to 97, then to 97 XOR (3104 + 24 + 98) = 3323.
        const auto signedShift = static_cast<uint32_t>(static_cast<int32_t>(hash) >> 2);
        hash ^= hash * 32 + signedShift + unit;
    }
    return hash;
}

void CLangPackStringTable::read(chf::IStream& data)
{
    clear();
    const uint32_t count = readChunkUInt32(data);
    // With 50 bytes left a count of 2 passes (40 bytes) and a count of 3 is refused (60).
    if (uint64_t{count} * smallestEntryBytes > bytesLeft(data))
        throw chf::CStreamError("language pack: the texts run past the end of their chunk");
    for (uint32_t i = 0; i < count; ++i) {
        // Frees the entry when a read below throws; the table takes it over at release().
        auto entry = std::make_unique<SEntry>();
        entry->value = static_cast<int32_t>(readChunkUInt32(data));
        readChunkString(data, entry->key);
        readChunkString(data, entry->text);
        readChunkString(data, entry->thirdText);
        readChunkString(data, entry->fourthText);
        entry->hash = hashKey(entry->key.view());
        add(entry.release());
    }
}

const CLangPackStringTable::SEntry* CLangPackStringTable::find(std::u16string_view key) const
{
    return findEntry(key);
}

CLangPackStringTable::SEntry* CLangPackStringTable::findEntry(std::u16string_view key) const
{
    const uint32_t hash = hashKey(key);
    for (SEntry* entry = m_buckets[hash % m_buckets.size()]; entry; entry = entry->next) {
        // An absent key views as empty text, so without the test for absence it would answer a
        // search for the empty key.
        if (entry->hash == hash && !entry->key.isAbsent() && entry->key.view() == key)
            return entry;
    }
    return nullptr;
}

CLangPackStringTable::SEntry& CLangPackStringTable::insert(std::u16string_view key)
{
    if (SEntry* found = findEntry(key))
        return *found;
    auto entry = std::make_unique<SEntry>();
    entry->key.assign(std::u16string(key));
    entry->hash = hashKey(key);
    // Stays valid when add() grows the table, since growth relinks entries and does not move them.
    SEntry& added = *entry;
    add(entry.release());
    return added;
}

void CLangPackStringTable::add(SEntry* entry)
{
    // Refers into m_buckets, so it must not be used after grow() has replaced the array.
    SEntry*& head = m_buckets[entry->hash % m_buckets.size()];
    entry->next = head;
    head = entry;
    // In 1000 buckets the 800th entry gives 4000 against 4000 and changes nothing; the 801st gives
    // 4005 and doubles them.
    ++m_count;
    // More than 0.8 entries per bucket.
    if (uint64_t{m_count} * 5 > uint64_t{m_buckets.size()} * 4)
        grow();
}

void CLangPackStringTable::grow()
{
    // Both vectors are allocated before an entry is touched, so a failed allocation leaves the old
    // chains whole.
    std::vector<SEntry*> buckets(m_buckets.size() * 2, nullptr);
    std::vector<SEntry*> tails(buckets.size(), nullptr);
    for (SEntry* entry : m_buckets) {
        while (entry) {
            // The link is cut before the entry goes to its new tail, so every new chain ends in
            // null.
            SEntry* next = std::exchange(entry->next, nullptr);
            const size_t bucket = entry->hash % buckets.size();
            (tails[bucket] ? tails[bucket]->next : buckets[bucket]) = entry;
            tails[bucket] = entry;
            entry = next;
        }
    }
    m_buckets = std::move(buckets);
}

void CLangPackStringTable::clear()
{
    for (SEntry*& head : m_buckets) {
        while (head)
            delete std::exchange(head, head->next);
    }
    m_count = 0;
}

}
