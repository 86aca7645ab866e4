// Thread-local slots holding one value and one object per thread.
//
// Each CThreadLocalStorage owns a slot index of a manager (normally the
// process-wide one). The manager keeps one record per thread that stored
// something, reached through the platform's simple thread-local storage, so a
// thread reads and writes its own record without locking:
//
//     manager --m_records--> record (thread id, count, entries) --next--> ...
//                                       |
//                                       +--> [ {value, object} x count ]
//
// An entry holds a reference to its object. Records are not removed when a
// thread ends: they stay until the manager goes, or until a new thread with
// the same id makes its own record (the stale one is dropped then). Creating
// and enlarging records and handing out and giving back indices take the
// manager's mutex.
//
// Any thread may use a storage; a thread sees only what it stored itself.
#pragma once

#include "korvo/IBase.h"
#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleThreadLocalStorage.h"

#include <cstdint>

namespace korvo {

class IThreadLocalStorage : public virtual IBase {
public:
    // Stores the value for the calling thread.
    virtual void setValue(int32_t value) = 0;
    // The calling thread's value; 0 when it never stored one.
    virtual int32_t getValue() const = 0;
    // Keeps the object (retained) for the calling thread and releases the one
    // kept before.
    virtual void setObject(IBase* object) = 0;
    // The calling thread's object, not retained; null when there is none.
    virtual IBase* getObject() const = 0;
};

class CThreadLocalStorageManager : public CObject {
public:
    // Keeps the threads' records in a new platform thread-local index.
    CThreadLocalStorageManager();
    // Keeps the threads' records in the given storage, which nobody else may
    // write.
    explicit CThreadLocalStorageManager(P<ISimpleThreadLocalStorage> tls);
    // Frees every record and releases the objects still in them.
    ~CThreadLocalStorageManager() override;
    CThreadLocalStorageManager(const CThreadLocalStorageManager&) = delete;
    CThreadLocalStorageManager& operator=(const CThreadLocalStorageManager&) = delete;

    // A new slot index; an index comes back only once every index above it
    // was given back.
    int32_t allocateIndex();
    // Clears the index in every thread's record and takes it back.
    void freeIndex(int32_t index);
    // The number of indices in use, counting the given-back ones below the
    // highest index still in use.
    int32_t getSlotCount() const;

    // The calling thread's entry of a slot. The setters make or enlarge the
    // thread's record; the getters never do and answer 0 or null.
    void setValue(int32_t index, int32_t value);
    int32_t getValue(int32_t index) const;
    void setObject(int32_t index, IBase* object);
    IBase* getObject(int32_t index) const;

private:
    struct SEntry;
    struct SThreadRecord;

    // The calling thread's record, or null.
    SThreadRecord* currentRecord() const;
    // The calling thread's record, made or enlarged to hold the index.
    SThreadRecord* recordHolding(int32_t index);
    SThreadRecord* createRecord();
    // Detaches one object still stored at the index in any record; null when
    // there is none left.
    IBase* takeStoredObject(int32_t index);
    static void freeRecord(SThreadRecord* record) noexcept;

    P<ISimpleThreadLocalStorage> m_tls;
    P<IMutex> m_mutex;
    SThreadRecord* m_records = nullptr;
    int32_t m_nSlots = 0;
    uint8_t* m_freeMarks = nullptr;
    int32_t m_nFreeMarks = 0;
};

// The process-wide manager, built on first use and released at exit.
const P<CThreadLocalStorageManager>& getThreadLocalStorageManager();

class CThreadLocalStorage : public CObject, public IThreadLocalStorage {
public:
    // Takes a slot of the process-wide manager.
    CThreadLocalStorage();
    // Takes a slot of the given manager, which must not be null.
    explicit CThreadLocalStorage(P<CThreadLocalStorageManager> manager);
    // Releases what every thread stored and gives the slot back.
    ~CThreadLocalStorage() override;
    CThreadLocalStorage(const CThreadLocalStorage&) = delete;
    CThreadLocalStorage& operator=(const CThreadLocalStorage&) = delete;

    void setValue(int32_t value) override;
    int32_t getValue() const override;
    void setObject(IBase* object) override;
    IBase* getObject() const override;

    int32_t getIndex() const { return m_index; }

private:
    int32_t m_index;
    P<CThreadLocalStorageManager> m_manager;
};

}
