/*
 * Sorts objects into partitions, each an array kept in a value list whose names ignore case. The
 * null key stands for all partitions: queries and removals then walk them through
 * forEachPartition, while another key goes straight to one array. Adding is the exception, as it
 * needs a real key and creates the partition on first use. The other methods create none and treat
 * an unknown key like an empty partition.
 */
#include "korvo/PartitionedBucket.h"

#include "korvo/ChainedEnum.h"
#include "korvo/EmptyEnum.h"
#include "korvo/Errors.h"

#include <utility>

namespace korvo {

CPartitionedBucket::CPartitionedBucket() : m_partitions(CValueList::ENameCase::insensitive)
{
}

P<IArray> CPartitionedBucket::findPartition(const String& key) const
{
    // The result is null for an unknown key and also for an entry that is not an array.
    return P<IArray>(dynamic_cast<IArray*>(m_partitions.get(key).get()));
}

P<IArray> CPartitionedBucket::obtainPartition(const String& key, const char* methodName)
{
    // Objects under the null key would make every all-partitions walk visit
    // "all partitions" again, without end.
    if (key.isNull())
        throw CInvalidArgError(String("the null key"), String(methodName));
    P<IArray> partition = findPartition(key);
    if (!partition) {
        partition = newArrayObject();
        m_partitions.set(key, partition);
    }
    return partition;
}

// The action returns true to go on and false to end the walk. Each partition is looked up again by
// name, so a name that no longer leads to an array is passed over.
template <class Action>
void CPartitionedBucket::forEachPartition(Action&& action) const
{
    const P<IConstEnum> names = m_partitions.getNames();
    while (names->hasMoreElements()) {
        const P<IArray> partition = findPartition(String(nextAs<IString>(names)));
        if (partition && !action(partition.get()))
            return;
    }
}

void CPartitionedBucket::add(const String& key, P<IBase> object)
{
    obtainPartition(key, "korvo::CPartitionedBucket::add")->add(std::move(object));
}

void CPartitionedBucket::addAll(const String& key, IEnum* objects)
{
    obtainPartition(key, "korvo::CPartitionedBucket::addAll")->addAll(objects);
}

bool CPartitionedBucket::remove(const String& key, const IBase* object)
{
    if (!key.isNull()) {
        const P<IArray> partition = findPartition(key);
        // The partition stays in the list even when its last object is gone.
        return partition && partition->remove(object);
    }
    bool found = false;
    forEachPartition([&](IArray* partition) {
        // remove stands before the || so that it runs for every partition. The other way round, an
        // object held in two partitions would be removed only from the first.
        found = partition->remove(object) || found;
        return true;
    });
    return found;
}

void CPartitionedBucket::removeAll(const String& key, IEnum* objects)
{
    if (!key.isNull()) {
        if (const P<IArray> partition = findPartition(key))
            partition->removeAll(objects);
        return;
    }
    // Without partitions there is nothing to remove, and the enumeration is left unread.
    if (m_partitions.getNames()->hasMoreElements()) {
        // Read once, so that every partition gets all the objects.
        const P<CArray> collected = newArrayObject();
        while (objects->hasMoreElements())
            collected->add(objects->nextElement());
        forEachPartition([&](IArray* partition) {
            partition->removeAll(static_cast<IArray*>(collected.get()));
            return true;
        });
    }
}

void CPartitionedBucket::clear(const String& key)
{
    // The partition goes together with its name, unlike in remove(), which leaves an empty array
    // under the key.
    if (key.isNull())
        m_partitions.clear();
    else
        m_partitions.remove(key);
}

int32_t CPartitionedBucket::getCount(const String& key) const
{
    if (!key.isNull()) {
        const P<IArray> partition = findPartition(key);
        return partition ? partition->getCount() : 0;
    }
    int32_t count = 0;
    forEachPartition([&](IArray* partition) {
        // Partitions with 2 and 3 objects give 5; an object held in both is counted twice.
        count += partition->getCount();
        return true;
    });
    return count;
}

bool CPartitionedBucket::contains(const String& key, const IBase* object) const
{
    if (!key.isNull()) {
        const P<IArray> partition = findPartition(key);
        return partition && partition->contains(object);
    }
    bool found = false;
    forEachPartition([&](IArray* partition) {
        found = partition->contains(object);
        // The walk ends at the first partition that has the object.
        return !found;
    });
    return found;
}

P<IEnum> CPartitionedBucket::getEnum(const String& key) const
{
    if (!key.isNull()) {
        const P<IArray> partition = findPartition(key);
        return partition ? partition->getEnum() : createEmptyEnum();
    }
    // The enumerations are collected now, so a partition created later does not appear in the
    // result.
    const P<CMultiEnum> all = adopt(new CMultiEnum);
    forEachPartition([&](IArray* partition) {
        all->add(partition->getEnum());
        return true;
    });
    return all;
}

P<IConstEnum> CPartitionedBucket::getConstEnum(const String& key) const
{
    if (!key.isNull()) {
        const P<IArray> partition = findPartition(key);
        // The explicit conversion gives both branches of the conditional the same type.
        return partition ? partition->getConstEnum() : P<IConstEnum>(createEmptyEnum());
    }
    const P<CConstMultiEnum> all = adopt(new CConstMultiEnum);
    forEachPartition([&](IArray* partition) {
        all->add(partition->getConstEnum());
        return true;
    });
    return all;
}

bool CPartitionedBucket::isEmpty(const String& key) const
{
    if (!key.isNull()) {
        const P<IArray> partition = findPartition(key);
        return !partition || partition->isEmpty();
    }
    bool empty = true;
    forEachPartition([&](IArray* partition) {
        // The walk goes on only while the partitions seen are empty. With no partition at all the
        // initial true stands.
        empty = partition->isEmpty();
        return empty;
    });
    return empty;
}

void CPartitionedBucket::clearAll(const String& key)
{
    clear(key);
}

void CPartitionedBucket::trim(const String& key)
{
    if (!key.isNull()) {
        if (const P<IArray> partition = findPartition(key))
            partition->trim();
        return;
    }
    forEachPartition([](IArray* partition) {
        partition->trim();
        return true;
    });
}

}
