// CValueList: the general value list, a hash table from names to values.
//
// Names are compared exactly or ignoring case, as chosen at construction (or
// taken from the other list by assign). Ignoring case, an entry's key is the
// Unicode lower-case form of its name, made once per call; the entry keeps
// the name it was first stored with. Entries hold one reference to their
// values.
//
// Names enumerate in table order (bucket by bucket, newest first within a
// bucket), not in insertion order. A name enumeration holds a reference to
// its list; once the list gains, loses or clears entries, its next throws
// CInvalidObjectStateError (reset starts it again on the list as it is).
// No locks: one thread uses a list and its enumerations at a time.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/Object.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/ValueList.h"

#include <cstdint>

namespace korvo {

class CValueList : public CObject, public CTypedValueList {
public:
    enum class ENameCase { sensitive, insensitive };

    struct Entry {
        String name;
        P<IBase> value;
    };
    using Table = TSimpleHashTable<String, Entry>;

    class CNameEnum : public CObject, public IConstEnum {
    public:
        explicit CNameEnum(PC<CValueList> list);

        bool hasMoreElements() override;
        // Always -1: the enumeration does not count.
        int32_t getCount() override;
        // The entry's stored name as its IString.
        PC<IBase> next() override;
        void reset() override;

    private:
        PC<CValueList> m_list;
        Table::SIterator m_position;
        uint32_t m_changesSeen = 0;
        bool m_bHasMore = false;
    };

    explicit CValueList(ENameCase nameCase);
    // Copies of another list: its case rule and its entries (values shared).
    explicit CValueList(const IValueList& other);
    CValueList(const CValueList& other);
    // The object must be a value list (else CCastError); null gives an empty
    // list that ignores case.
    explicit CValueList(IBase* other);
    CValueList& operator=(const CValueList&) = delete;

    bool isCaseSensitive() const override;
    bool has(const String& name) const override;
    P<IBase> get(const String& name) const override;
    bool set(const String& name, P<IBase> value) override;
    bool remove(const String& name) override;
    // Also gives the table's buckets back.
    void clear() override;
    P<IConstEnum> getNames() const override;
    // A CValueList with the same case rule and entries.
    P<IValueList> clone() const override;
    // Clears this list, takes the other's case rule, then sets each of the
    // other's names to its value.
    IValueList& assign(const IValueList& other) override;

private:
    String keyOf(const String& name) const;

    Table m_table;
    bool m_bCaseSensitive;
    // Counts insertions and removals of entries, for the name enumerations.
    uint32_t m_changes = 0;
};

}
