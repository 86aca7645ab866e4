/*
 * Tests a chained hash table for growth, iteration order, replacement, removal and release of its
 * values. Integer keys make the layout predictable: the hash is the key taken as unsigned, and its
 * remainder by the bucket count picks the chain. New nodes go to the head of a chain, and growing
 * relinks the existing ones, so the expected orders depend on both insertion order and bucket
 * count. Smart-pointer values are followed through a count of live objects.
 */
#include "korvo/SimpleHashTable.h"
#include "LiveObjectCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using korvotest::CCounted;

namespace {

using IntTable = TSimpleHashTable<int32_t, int32_t>;

// Gives the keys in iterator order, bucket by bucket and from the head of each chain. A null node
// marks the end, which a table without buckets reaches at once.
std::vector<int32_t> keysInOrder(const IntTable& table)
{
    std::vector<int32_t> keys;
    for (IntTable::SIterator it(table); it.node; it.next())
        keys.push_back(it.node->key);
    return keys;
}

class SimpleHashTable : public testing::Test {
protected:
    void SetUp() override { CCounted::alive = 0; }
    void TearDown() override { EXPECT_EQ(CCounted::alive, 0) << "every value is released exactly once"; }
};

}

TEST_F(SimpleHashTable, bucketsGrowAtTheLoadLimit)
{
    struct Case {
        int32_t keys;
        int32_t buckets;
    };
    // The first put creates 10 buckets. The count doubles once the number of keys reaches 0.8 of
    // it: the 8th key makes 20, the 16th makes 40, the 32nd makes 80 and the 64th makes 160.
    const Case cases[] = {{0, 0}, {1, 10}, {7, 10}, {8, 20}, {15, 20}, {16, 40}, {31, 40}, {32, 80}, {64, 160}};
    for (const Case& c : cases) {
        IntTable table(0.8, 2.0);
        for (int32_t key = 0; key < c.keys; ++key)
            table.put(key * 7, key);
        EXPECT_EQ(table.m_nBuckets, c.buckets) << c.keys << " keys";
        EXPECT_EQ(table.m_nCount, c.keys);
    }
}

TEST_F(SimpleHashTable, otherFactorsGrowAsGiven)
{
    // With a load factor of 1.0 the tenth key reaches the limit of 10 buckets. 10 * 1.05 is 10.5,
    // which truncates back to 10, so one bucket is added.
    IntTable table(1.0, 1.05);
    for (int32_t key = 0; key < 10; ++key)
        table.put(key, key);
    EXPECT_EQ(table.m_nBuckets, 11) << "a factor that does not add a whole bucket adds one";
}

TEST_F(SimpleHashTable, iterationOrderFollowsBucketsAndChains)
{
    struct Case {
        const char* what;
        std::vector<int32_t> inserted;
        std::vector<int32_t> order;
    };
    // As unsigned, -1 is 4294967295, which falls in bucket 5 of 10, between 4 and 6. In the rows
    // with eight keys the last one grows the table to 20 buckets: 11 leaves bucket 1 for bucket
    // 11, while 0 and 20 both stay in bucket 0. Relinking takes the chain 20, 0 from its head and
    // pushes each node to the front, which turns it into 0, 20.
    const Case cases[] = {
        {"ascending buckets", {3, 1, 2}, {1, 2, 3}},
        {"newest first within a bucket", {5, 15, 25}, {25, 15, 5}},
        {"a negative key hashes as unsigned", {-1, 4, 6}, {4, -1, 6}},
        {"growing splits a chain", {1, 11, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 11}},
        {"growing reverses nodes that stay together", {0, 20, 1, 2, 3, 4, 5, 6}, {0, 20, 1, 2, 3, 4, 5, 6}},
        {"without growing they stay newest first", {0, 20, 1, 2, 3, 4, 5}, {20, 0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        IntTable table;
        for (int32_t key : c.inserted)
            table.put(key, key * 10);
        EXPECT_EQ(keysInOrder(table), c.order) << c.what;
    }
}

TEST_F(SimpleHashTable, putReplacesTheValueOfAnExistingKey)
{
    IntTable table;
    for (int32_t key = 0; key < 7; ++key)
        table.put(key, key);
    // Seven keys are one short of the limit of 8, so counting this put as a new key would give 20
    // buckets.
    table.put(3, 33);
    EXPECT_EQ(table.m_nCount, 7);
    EXPECT_EQ(table.m_nBuckets, 10) << "replacing does not grow";
    int32_t value = 0;
    EXPECT_TRUE(table.get(3, value));
    EXPECT_EQ(value, 33);
}

TEST_F(SimpleHashTable, absentKeys)
{
    IntTable table;
    EXPECT_FALSE(table.remove(4)) << "a table that never held a key";
    uint32_t hash = 0;
    EXPECT_EQ(table.findNode(-2, &hash), nullptr);
    EXPECT_EQ(hash, 0xFFFFFFFEu) << "the hash is stored without buckets too";
    EXPECT_EQ(keysInOrder(table), std::vector<int32_t>()) << "no buckets, no entries";

    table.put(4, 40);
    int32_t value = 17;
    // 14 and 4 share bucket 4 of 10, so the lookup walks a chain that isn't empty and has to
    // compare keys.
    EXPECT_FALSE(table.get(14, value)) << "same bucket, other key";
    EXPECT_EQ(value, 17) << "the out value stays";
    EXPECT_FALSE(table.remove(14));
    EXPECT_EQ(table.m_nCount, 1);
}

TEST_F(SimpleHashTable, removeUnlinksFromAnywhereInTheChain)
{
    // The chain reads 25, 15, 5, so the three rounds remove its tail, its middle and its head.
    for (int32_t removed : {5, 15, 25}) {
        IntTable table;
        for (int32_t key : {5, 15, 25})
            table.put(key, key);
        EXPECT_TRUE(table.remove(removed));
        EXPECT_EQ(table.m_nCount, 2);
        std::vector<int32_t> expected;
        for (int32_t key : {25, 15, 5}) {
            if (key != removed)
                expected.push_back(key);
        }
        EXPECT_EQ(keysInOrder(table), expected) << "removed " << removed;
    }
}

TEST_F(SimpleHashTable, clearStartsOverWithTenBuckets)
{
    IntTable table;
    for (int32_t key = 0; key < 20; ++key)
        table.put(key, key);
    table.clear();
    EXPECT_EQ(table.m_nBuckets, 0);
    EXPECT_EQ(table.m_nCount, 0);
    EXPECT_EQ(table.m_buckets, nullptr);
    // Twenty keys had brought the table to 40 buckets; clear() frees them, and the next put begins
    // again at 10.
    table.put(1, 1);
    EXPECT_EQ(table.m_nBuckets, 10);
}

TEST_F(SimpleHashTable, manyKeysStayReachable)
{
    IntTable table;
    for (int32_t key = 0; key < 5000; ++key)
        table.put(key * 37 - 20000, key);
    // Removes the keys that were stored with even values, so the 2500 left must have odd ones. The
    // keys run from -20000 to 164963 and cover both signs.
    for (int32_t key = 0; key < 5000; key += 2)
        ASSERT_TRUE(table.remove(key * 37 - 20000)) << key;
    EXPECT_EQ(table.m_nCount, 2500);
    int32_t found = 0;
    for (IntTable::SIterator it(table); it.node; it.next()) {
        ++found;
        EXPECT_EQ(it.node->value % 2, 1);
    }
    EXPECT_EQ(found, 2500);
    for (int32_t key = 1; key < 5000; key += 2) {
        int32_t value = -1;
        ASSERT_TRUE(table.get(key * 37 - 20000, value)) << key;
        EXPECT_EQ(value, key);
    }
}

TEST_F(SimpleHashTable, stringKeysCompareByText)
{
    TSimpleHashTable<String, int32_t> table;
    table.put(String("picture.jpg"), 1);
    table.put(String("Picture.jpg"), 2);
    int32_t value = 0;
    EXPECT_TRUE(table.get(String(u"picture.jpg"), value)) << "a wide string with the same text";
    EXPECT_EQ(value, 1);
    // The wide spelling finds the entry made from the narrow one and replaces its value 2, so the
    // count stays at 2. The two names differ in case and remain separate keys.
    table.put(String(u"Picture.jpg"), 3);
    EXPECT_EQ(table.m_nCount, 2);
    EXPECT_TRUE(table.get(String("Picture.jpg"), value));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(table.remove(String(u"picture.jpg")));
    EXPECT_FALSE(table.get(String("picture.jpg"), value));
}

TEST_F(SimpleHashTable, smartPointerValuesAreReleasedOnce)
{
    const P<CCounted> kept = adopt(new CCounted);
    {
        TSimpleHashTable<int32_t, P<CCounted>> table;
        for (int32_t key = 0; key < 12; ++key)
            table.put(key, adopt(new CCounted));
        // Twelve values in the table plus kept.
        EXPECT_EQ(CCounted::alive, 13);
        table.put(3, kept);
        EXPECT_EQ(CCounted::alive, 12) << "the replaced value is released";
        P<CCounted> out;
        EXPECT_TRUE(table.get(3, out));
        EXPECT_EQ(out, kept);
        // Held by kept, by the table's entry for key 3 and by out.
        EXPECT_EQ(kept->getReferenceCount(), 3);
        EXPECT_TRUE(table.remove(4));
        EXPECT_EQ(CCounted::alive, 11);
    }
    EXPECT_EQ(CCounted::alive, 1) << "the table's end releases the rest";
    EXPECT_EQ(kept->getReferenceCount(), 1);
}
