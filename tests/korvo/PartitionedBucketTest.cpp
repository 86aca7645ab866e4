/*
 * Checks CPartitionedBucket, which files objects in partitions named by string keys, through its
 * IPartitionedBucket interface. Objects go by single letters, so the content of a partition can be
 * compared as text such as "AB". A null key addresses all partitions at once for reading and
 * removing, and is refused for adding. Each test starts with an empty bucket.
 */
#include "korvo/PartitionedBucket.h"
#include "ContainerTestObjects.h"
#include "korvo/CharTables.h"
#include "korvo/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace korvo;
using korvotest::nameOf;

namespace {

// A default-constructed String is null, which is not the same as empty: String("") names an
// ordinary partition.
const String allKeys;

class PartitionedBucket : public korvotest::ContainerTest {
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        m_bucket = adopt(new CPartitionedBucket);
    }
    // The bucket goes first, so that its references to the objects are gone before the base
    // fixture tears down.
    void TearDown() override
    {
        m_bucket = nullptr;
        ContainerTest::TearDown();
    }

    // Files each letter under the key.
    void file(const char* key, const char* letters)
    {
        for (const char* letter = letters; *letter; ++letter)
            m_bucket->add(String(key), element(*letter));
    }

    // The letters the enumeration yields, sorted when asked, since the
    // partitions come in the key list's order.
    static std::string sortedLetters(IConstEnum* enumeration)
    {
        std::string letters = drain(enumeration);
        std::sort(letters.begin(), letters.end());
        return letters;
    }

    std::string lettersOf(const char* key) const { return drain(m_bucket->getEnum(String(key)).get()); }

    P<IPartitionedBucket> m_bucket;
};

}

TEST_F(PartitionedBucket, keysIgnoreCase)
{
    file("a", "A");
    file("A", "B");
    EXPECT_EQ(m_bucket->getCount(String("a")), 2);
    EXPECT_EQ(lettersOf("a"), "AB") << "one partition, in adding order";
    EXPECT_TRUE(m_bucket->contains(String("A"), element('A')));
}

TEST_F(PartitionedBucket, aKeyWithoutPartitionReadsAsEmpty)
{
    file("a", "A");
    const String missing("missing");
    EXPECT_EQ(m_bucket->getCount(missing), 0);
    EXPECT_TRUE(m_bucket->isEmpty(missing));
    EXPECT_FALSE(m_bucket->contains(missing, element('A')));
    EXPECT_FALSE(m_bucket->remove(missing, element('A')));
    // Both forms must hand out an enumeration that exists and is empty, not a null pointer, so
    // callers can loop over it without a check.
    for (const P<IConstEnum>& empty : {P<IConstEnum>(m_bucket->getEnum(missing)), m_bucket->getConstEnum(missing)}) {
        EXPECT_FALSE(empty->hasMoreElements());
        EXPECT_THROW(empty->next(), CEndOfEnumError);
    }

    const P<korvotest::CScriptedEnum> untouched = enumOf("A", 1);
    m_bucket->removeAll(missing, untouched.get());
    EXPECT_TRUE(untouched->hasMoreElements()) << "nothing reads the enumeration";
    // Clearing and trimming a key without a partition does nothing; the count of 1 shows that they
    // did not touch the partition of "a".
    m_bucket->clear(missing);
    m_bucket->trim(missing);
    EXPECT_EQ(m_bucket->getCount(allKeys), 1);
}

TEST_F(PartitionedBucket, theNullKeyReachesEveryPartition)
{
    // A lies in two partitions, so the count over all of them is 4 for three different objects:
    // nothing is merged across partitions.
    file("a", "AB");
    file("b", "CA");
    // An empty letter list makes no add call, so the bucket never hears of the key "c" here.
    file("c", "");
    EXPECT_EQ(m_bucket->getCount(allKeys), 4);
    EXPECT_TRUE(m_bucket->contains(allKeys, element('C')));
    EXPECT_FALSE(m_bucket->contains(allKeys, element('D')));

    const P<IEnum> all = m_bucket->getEnum(allKeys);
    EXPECT_EQ(all->getCount(), 4);
    EXPECT_EQ(sortedLetters(all.get()), "AABC");
    const P<IConstEnum> allConst = m_bucket->getConstEnum(allKeys);
    EXPECT_EQ(allConst->getCount(), 4);
    EXPECT_EQ(sortedLetters(allConst.get()), "AABC");

    // Answers true when at least one partition held the object. The second call finds A nowhere
    // and answers false.
    EXPECT_TRUE(m_bucket->remove(allKeys, element('A')));
    EXPECT_EQ(lettersOf("a"), "B");
    EXPECT_EQ(lettersOf("b"), "C") << "removed from every partition that held it";
    EXPECT_FALSE(m_bucket->remove(allKeys, element('A')));

    // Trimming must not lose content: B and C are still counted.
    m_bucket->trim(allKeys);
    EXPECT_EQ(m_bucket->getCount(allKeys), 2);
}

TEST_F(PartitionedBucket, isEmptyOfAllPartitions)
{
    EXPECT_TRUE(m_bucket->isEmpty(allKeys)) << "no partitions";
    file("a", "A");
    file("b", "B");
    EXPECT_FALSE(m_bucket->isEmpty(allKeys));
    // Removing the last object need not drop the partition, so being empty has to be judged by
    // content and not by the number of partitions.
    m_bucket->remove(String("a"), element('A'));
    EXPECT_FALSE(m_bucket->isEmpty(allKeys)) << "one partition still holds an object";
    m_bucket->remove(String("b"), element('B'));
    EXPECT_TRUE(m_bucket->isEmpty(allKeys)) << "every partition emptied by removals";
}

TEST_F(PartitionedBucket, clearDropsPartitions)
{
    file("a", "AB");
    file("b", "C");
    // Clears the partition filed as "a", since clearing ignores case as well.
    m_bucket->clear(String("A"));
    EXPECT_EQ(m_bucket->getCount(String("a")), 0);
    EXPECT_EQ(lettersOf("a"), "");
    EXPECT_EQ(lettersOf("b"), "C") << "the other partitions are untouched";

    // A cleared key can be filed under again, and holds just the new object.
    file("a", "D");
    m_bucket->clearAll(String("b"));
    EXPECT_EQ(sortedLetters(m_bucket->getEnum(allKeys).get()), "D");

    file("b", "E");
    m_bucket->clear(allKeys);
    EXPECT_EQ(m_bucket->getCount(allKeys), 0);
    // A count of 1 means that the pool's own reference is the only one left.
    for (const P<korvotest::CNamed>& named : m_pool)
        EXPECT_EQ(named->getReferenceCount(), 1) << "dropped partitions release their objects";
}

// Runs with a number that fits the letters, with -1, and with one that is too high, 2 for the
// single letter E.
TEST_F(PartitionedBucket, addAllFilesEveryObjectOfTheEnumeration)
{
    m_bucket->addAll(String("a"), enumOf("ABC", 3).get());
    m_bucket->addAll(String("b"), enumOf("D", -1).get());
    EXPECT_EQ(lettersOf("a"), "ABC");
    EXPECT_EQ(lettersOf("b"), "D");
    EXPECT_THROW(m_bucket->addAll(String("c"), enumOf("E", 2).get()), CEndOfEnumError)
        << "the partition array's error passes through";
}

// Regression: objects filed under the null key made every all-partitions
// operation call itself without end.
TEST_F(PartitionedBucket, refusesToFileUnderTheNullKey)
{
    // Both ways of adding throw, and the counts after them show that nothing was filed.
    EXPECT_THROW(m_bucket->add(allKeys, element('A')), CInvalidArgError);
    EXPECT_THROW(m_bucket->addAll(allKeys, enumOf("A", 1).get()), CInvalidArgError);
    EXPECT_EQ(m_bucket->getCount(allKeys), 0);
    EXPECT_TRUE(m_bucket->isEmpty(allKeys));

    file("", "B");
    EXPECT_EQ(m_bucket->getCount(allKeys), 1) << "the empty key is an ordinary key";
}

// Regression: removeAll with the null key handed one enumeration to every
// partition, so only the first partition saw its objects.
TEST_F(PartitionedBucket, removeAllOfTheNullKeyRemovesFromEveryPartition)
{
    file("a", "ABC");
    file("b", "BCD");
    file("c", "AD");
    // a holds both letters, b only B and c only A, so the results come out right only if every
    // partition gets to see both letters.
    m_bucket->removeAll(allKeys, enumOf("AB", 2).get());
    EXPECT_EQ(lettersOf("a"), "C");
    EXPECT_EQ(lettersOf("b"), "CD");
    EXPECT_EQ(lettersOf("c"), "D");

    // With a named key the removal stays in that partition: C goes from b but remains in a.
    m_bucket->removeAll(String("B"), enumOf("C", -1).get());
    EXPECT_EQ(lettersOf("b"), "D");
    EXPECT_EQ(lettersOf("a"), "C");
}
