// Partitioned buckets: objects filed in named partitions, each an array, with
// every bucket operation offered per key. The system service keeps its
// sub-services in one; window systems keep their core-window factories in one.
//
// Keys ignore case. The null String as key stands for all partitions; add and
// addAll refuse it (CInvalidArgError), since objects filed under it could
// never be told apart from "every partition". A key without a partition reads
// as empty: false, 0, an empty enumeration, or nothing done. A partition
// lives from its first add or addAll until clear or clearAll of its key or of
// all keys, also when removals empty it.
//
// Over all partitions the order is that of the key list's names. Errors of
// the partition arrays (for example CEndOfEnumError from an enumeration given
// to addAll) pass to the caller. No locks: owners call it under their own.
#pragma once

#include "korvo/Array.h"
#include "korvo/CValueList.h"
#include "korvo/Enumerations.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo {

class IPartitionedBucket : public virtual IBase {
public:
    virtual void add(const String& key, P<IBase> object) = 0;
    virtual void addAll(const String& key, IEnum* objects) = 0;
    // Null key: from every partition; true when any held it.
    virtual bool remove(const String& key, const IBase* object) = 0;
    // Null key: every partition gets every object of the enumeration.
    virtual void removeAll(const String& key, IEnum* objects) = 0;
    // Drops the partition; null key: every partition.
    virtual void clear(const String& key) = 0;
    // Null key: the sum over all partitions.
    virtual int32_t getCount(const String& key) const = 0;
    virtual bool contains(const String& key, const IBase* object) const = 0;
    // Null key: one enumeration running through every partition's.
    virtual P<IEnum> getEnum(const String& key) const = 0;
    virtual P<IConstEnum> getConstEnum(const String& key) const = 0;
    virtual bool isEmpty(const String& key) const = 0;
    // The same as clear.
    virtual void clearAll(const String& key) = 0;
    virtual void trim(const String& key) = 0;
};

class CPartitionedBucket : public CObject, public IPartitionedBucket {
public:
    CPartitionedBucket();
    CPartitionedBucket(const CPartitionedBucket&) = delete;
    CPartitionedBucket& operator=(const CPartitionedBucket&) = delete;

    void add(const String& key, P<IBase> object) override;
    void addAll(const String& key, IEnum* objects) override;
    bool remove(const String& key, const IBase* object) override;
    void removeAll(const String& key, IEnum* objects) override;
    void clear(const String& key) override;
    int32_t getCount(const String& key) const override;
    bool contains(const String& key, const IBase* object) const override;
    P<IEnum> getEnum(const String& key) const override;
    P<IConstEnum> getConstEnum(const String& key) const override;
    bool isEmpty(const String& key) const override;
    void clearAll(const String& key) override;
    void trim(const String& key) override;

private:
    // Null when the key has no partition.
    P<IArray> findPartition(const String& key) const;
    // Refuses the null key.
    P<IArray> obtainPartition(const String& key, const char* methodName);
    // Runs the action on every partition, in the order of the names.
    template <class Action>
    void forEachPartition(Action&& action) const;

    CValueList m_partitions;
};

}
