// A chained hash table keyed by korvo::String (hash and equality of the
// text) or by 32-bit integers (the integer itself is the hash).
//
// The table gets 10 buckets at its first insertion and grows by the growth
// factor when count + 1 reaches buckets x maximum load factor; every table in
// the system uses 0.8 and 2.0, so the buckets go 10, 20, 40, ... as the 8th,
// 16th, ... distinct key arrives. A new key stands at the head of its chain
// and growing pushes each chain's nodes, from the head on, onto the heads of
// the new chains. Iteration runs by ascending bucket and from each head, so
// its order follows from those two rules; value lists make it visible.
//
// Nodes store their key's hash, so lookups compare hashes before calling the
// key's equality and growing never hashes again. No locks; changing the table
// while an iterator runs over it is not supported.
#pragma once

#include "korvo/Object.h"
#include "korvo/String.h"

#include <cassert>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace korvo {

class CSimpleHashTableTemplateBase : public CObject {
protected:
    CSimpleHashTableTemplateBase() = default;
};

template <class K, class V>
class TSimpleHashTable : public CSimpleHashTableTemplateBase {
public:
    struct SNode {
        uint32_t hash;
        K key;
        V value;
        SNode* next;
    };

    // Walks the entries: started on a table it stands on the first entry
    // (node is null when there is none); next moves on and answers whether
    // node is set.
    struct SIterator {
        SNode** buckets = nullptr;
        int32_t bucketCount = 0;
        int32_t index = -1;
        SNode* node = nullptr;

        SIterator() = default;
        explicit SIterator(const TSimpleHashTable& table) { start(table); }

        void start(const TSimpleHashTable& table)
        {
            buckets = table.m_buckets;
            bucketCount = table.m_nBuckets;
            index = -1;
            node = nullptr;
            next();
        }

        bool next()
        {
            if (node) {
                node = node->next;
                if (node)
                    return true;
            }
            while (index + 1 < bucketCount) {
                ++index;
                if (buckets[index]) {
                    node = buckets[index];
                    return true;
                }
            }
            index = bucketCount;
            return false;
        }
    };

    explicit TSimpleHashTable(double maxLoadFactor = 0.8, double growthFactor = 2.0)
        : m_maxLoadFactor(maxLoadFactor)
        , m_growthFactor(growthFactor)
    {
        assert(maxLoadFactor > 0);
    }
    TSimpleHashTable(const TSimpleHashTable&) = delete;
    TSimpleHashTable& operator=(const TSimpleHashTable&) = delete;
    ~TSimpleHashTable() override { clear(); }

    // The node of the key or null. The key's hash goes to hashOut when given,
    // also when the table has no buckets.
    SNode* findNode(const K& key, uint32_t* hashOut = nullptr) const
    {
        const uint32_t hash = hashOf(key);
        if (hashOut)
            *hashOut = hash;
        if (m_nBuckets == 0)
            return nullptr;
        for (SNode* node = m_buckets[bucketOf(hash, m_nBuckets)]; node; node = node->next) {
            if (node->hash == hash && sameKey(node->key, key))
                return node;
        }
        return nullptr;
    }

    // Sets the value of the key; a new key is inserted, an existing one keeps
    // its stored key object and the count.
    void put(const K& key, const V& value)
    {
        uint32_t hash = 0;
        if (SNode* node = findNode(key, &hash)) {
            node->value = value;
            return;
        }
        if (m_nBuckets * m_maxLoadFactor <= m_nCount + 1.0)
            grow();
        const int32_t bucket = bucketOf(hash, m_nBuckets);
        m_buckets[bucket] = new SNode{hash, key, value, m_buckets[bucket]};
        ++m_nCount;
    }

    // Copies the value of the key into value and answers true; false when the
    // key is absent, value untouched.
    bool get(const K& key, V& value) const
    {
        const SNode* node = findNode(key);
        if (!node)
            return false;
        value = node->value;
        return true;
    }

    bool remove(const K& key)
    {
        if (m_nBuckets == 0)
            return false;
        const uint32_t hash = hashOf(key);
        for (SNode** link = &m_buckets[bucketOf(hash, m_nBuckets)]; *link; link = &(*link)->next) {
            SNode* node = *link;
            if (node->hash == hash && sameKey(node->key, key)) {
                *link = node->next;
                --m_nCount;
                delete node;
                return true;
            }
        }
        return false;
    }

    // Removes every entry and frees the buckets.
    void clear()
    {
        // Detached first: releasing values may reach this table.
        SNode** buckets = std::exchange(m_buckets, nullptr);
        const int32_t bucketCount = std::exchange(m_nBuckets, 0);
        m_nCount = 0;
        for (int32_t b = 0; b < bucketCount; ++b) {
            for (SNode* node = buckets[b]; node;)
                delete std::exchange(node, node->next);
        }
        delete[] buckets;
    }

    double m_maxLoadFactor;
    double m_growthFactor;
    SNode** m_buckets = nullptr;
    int32_t m_nBuckets = 0;
    int32_t m_nCount = 0;

private:
    static uint32_t hashOf(const K& key)
    {
        if constexpr (std::is_integral_v<K>)
            return static_cast<uint32_t>(key);
        else
            return static_cast<uint32_t>(key.hashCode());
    }

    static bool sameKey(const K& stored, const K& sought)
    {
        if constexpr (std::is_integral_v<K>)
            return stored == sought;
        else
            return stored.equals(sought);
    }

    static int32_t bucketOf(uint32_t hash, int32_t bucketCount)
    {
        return static_cast<int32_t>(hash % static_cast<uint32_t>(bucketCount));
    }

    // Rehashes into more buckets; nodes that meet in one new bucket end up in
    // reverse order.
    void grow()
    {
        int32_t count = 10;
        if (m_nBuckets > 0) {
            const double wanted = m_nBuckets * m_growthFactor;
            const double largest = std::numeric_limits<int32_t>::max();
            count = wanted >= largest ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(wanted);
            if (count <= m_nBuckets) {
                if (m_nBuckets == std::numeric_limits<int32_t>::max())
                    throw std::bad_array_new_length();
                count = m_nBuckets + 1;
            }
        }
        SNode** fresh = new SNode*[static_cast<size_t>(count)]();
        for (int32_t b = 0; b < m_nBuckets; ++b) {
            for (SNode* node = m_buckets[b]; node;) {
                SNode* following = node->next;
                const int32_t target = bucketOf(node->hash, count);
                node->next = fresh[target];
                fresh[target] = node;
                node = following;
            }
        }
        delete[] std::exchange(m_buckets, fresh);
        m_nBuckets = count;
    }
};

}
