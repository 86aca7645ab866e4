/*
 * Gives each thread its own number and object per slot, with slots handed out and given back at
 * run time. One native slot holds the calling thread's record, whose entries are made on the first
 * store and grow when a higher index is stored. The records are also linked in a list guarded by
 * m_mutex, so that giving back a slot can clear it for every thread. Reads, and writes to entries
 * already there, take no lock. CThreadLocalStorage wraps one index and gives it back when
 * destroyed.
 */
#include "korvo/ThreadLocalStorage.h"

#include "korvo/Errors.h"
#include "korvo/Singleton.h"
#include "korvo/corewin32/MutexImpl.h"
#include "korvo/corewin32/NativeThreadLocalStorage.h"
#include "winapi/kernel32.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace korvo {

struct CThreadLocalStorageManager::SEntry {
    int32_t value;
    // Holds a reference, taken in setObject(); null when nothing is stored.
    IBase* object;
};

struct CThreadLocalStorageManager::SThreadRecord {
    DWORD threadId;
    // Length of entries, which may be less than m_nSlots: slots allocated later are added only
    // when this thread stores into one.
    int32_t count;
    SEntry* entries;
    SThreadRecord* next;
};

CThreadLocalStorageManager::CThreadLocalStorageManager()
    : CThreadLocalStorageManager(win32::createThreadLocalStorage())
{
}

CThreadLocalStorageManager::CThreadLocalStorageManager(P<ISimpleThreadLocalStorage> tls)
    : m_tls(std::move(tls))
    , m_mutex(win32::createMutex())
{
    if (!m_tls)
        throw CInvalidArgError(String("null storage"),
                               String("CThreadLocalStorageManager::CThreadLocalStorageManager"));
}

CThreadLocalStorageManager::~CThreadLocalStorageManager()
{
    while (SThreadRecord* record = m_records) {
        m_records = record->next;
        freeRecord(record);
    }
    delete[] m_freeMarks;
}

// Takes the next index at the top and leaves gaps unused: with slots 0 to 2 in use and 1 given
// back, the next index is 3.
int32_t CThreadLocalStorageManager::allocateIndex()
{
    CMutexLock lock(m_mutex);
    const int32_t index = m_nSlots++;
    // Fault mended: a mark left from an earlier use of the index let a later
    // give-back of the index above drop the count below a live slot.
    if (index < m_nFreeMarks)
        m_freeMarks[index] = 0;
    return index;
}

// The index stays counted until its values and objects are cleared, so allocateIndex() can't hand
// it out with old contents.
void CThreadLocalStorageManager::freeIndex(int32_t index)
{
    {
        CMutexLock lock(m_mutex);
        assert(index >= 0 && index < m_nSlots);
        for (SThreadRecord* record = m_records; record; record = record->next) {
            if (record->count > index)
                record->entries[index].value = 0;
        }
    }
    // Each object is released outside the lock, as its destructor may use
    // thread-local storage too.
    while (IBase* object = takeStoredObject(index))
        object->release();

    CMutexLock lock(m_mutex);
    // Giving back the top slot also drops the marked ones right below it. With four slots, 1 and 2
    // marked and 3 given back, the count goes from 4 to 3, 2 and 1, and stops at slot 0, which is
    // unmarked.
    if (index == m_nSlots - 1) {
        --m_nSlots;
        while (m_nSlots > 0 && m_nSlots - 1 < m_nFreeMarks && m_freeMarks[m_nSlots - 1])
            --m_nSlots;
        return;
    }
    if (index >= m_nFreeMarks) {
        // Here index is at least m_nFreeMarks and below m_nSlots, so the new array is longer than
        // the old one and has room for the mark.
        auto* marks = new uint8_t[m_nSlots]();
        std::copy(m_freeMarks, m_freeMarks + m_nFreeMarks, marks);
        delete[] m_freeMarks;
        m_freeMarks = marks;
        m_nFreeMarks = m_nSlots;
    }
    m_freeMarks[index] = 1;
}

int32_t CThreadLocalStorageManager::getSlotCount() const
{
    CMutexLock lock(m_mutex);
    return m_nSlots;
}

void CThreadLocalStorageManager::setValue(int32_t index, int32_t value)
{
    recordHolding(index)->entries[index].value = value;
}

// A read neither creates nor grows the record: a slot this thread has not stored into gives 0.
int32_t CThreadLocalStorageManager::getValue(int32_t index) const
{
    const SThreadRecord* record = currentRecord();
    // Fault mended: an index equal to the count lies past the entries.
    if (!record || index >= record->count)
        return 0;
    return record->entries[index].value;
}

void CThreadLocalStorageManager::setObject(int32_t index, IBase* object)
{
    SEntry& entry = recordHolding(index)->entries[index];
    // Retained before the old object is released, so storing the same object again can't destroy
    // it.
    if (object)
        object->retain();
    // Released last: its destructor may store into this thread's record.
    if (IBase* previous = std::exchange(entry.object, object))
        previous->release();
}

// The pointer is borrowed: no reference is added for the caller, who must retain the object to
// keep it beyond the next change of the slot.
IBase* CThreadLocalStorageManager::getObject(int32_t index) const
{
    const SThreadRecord* record = currentRecord();
    if (!record || index >= record->count)
        return nullptr;
    return record->entries[index].object;
}

CThreadLocalStorageManager::SThreadRecord* CThreadLocalStorageManager::currentRecord() const
{
    return static_cast<SThreadRecord*>(m_tls->getValue());
}

// Finds the calling thread's record and makes sure that it has an entry for index, creating or
// growing it as needed. Growth may move the entries, so a pointer to one must not be kept across a
// call.
CThreadLocalStorageManager::SThreadRecord* CThreadLocalStorageManager::recordHolding(int32_t index)
{
    assert(index >= 0);
    SThreadRecord* record = currentRecord();
    if (!record)
        record = createRecord();
    if (index < record->count)
        return record;

    // Only this thread uses the entries; the lock keeps a give-back of a
    // slot, which walks every record, away while they are replaced.
    CMutexLock lock(m_mutex);
    assert(index < m_nSlots);
    // Sized for all slots and not just index, which saves growing again for those already
    // allocated: with 5 slots, storing at 2 makes 5 entries. The new ones start as 0 and null;
    // copied objects keep their reference count, as the old array is dropped without releasing
    // them.
    auto* entries = new SEntry[m_nSlots]();
    std::copy(record->entries, record->entries + record->count, entries);
    delete[] record->entries;
    record->entries = entries;
    record->count = m_nSlots;
    return record;
}

CThreadLocalStorageManager::SThreadRecord* CThreadLocalStorageManager::createRecord()
{
    auto* record = new SThreadRecord{GetCurrentThreadId(), 0, nullptr, nullptr};
    SThreadRecord* stale = nullptr;
    {
        CMutexLock lock(m_mutex);
        // A record with this id belongs to an ended thread whose id was
        // given to the calling one.
        for (SThreadRecord** link = &m_records; *link;) {
            // link points to the pointer that leads to the candidate, so the head of the list
            // needs no special case. After a removal it stays put, as it already leads to the next
            // record.
            SThreadRecord* candidate = *link;
            if (candidate->threadId == record->threadId) {
                *link = candidate->next;
                candidate->next = stale;
                stale = candidate;
            } else {
                link = &candidate->next;
            }
        }
        record->next = m_records;
        m_records = record;
        // Set before the stale records are freed, so that a destructor using storage on this
        // thread finds this record and doesn't create a second one.
        m_tls->setValue(record);
    }
    // Freed outside the lock: the objects' destructors may use thread-local
    // storage too.
    while (stale) {
        SThreadRecord* next = stale->next;
        freeRecord(stale);
        stale = next;
    }
    return record;
}

// Takes one object out of the slot, in whichever thread's record, and hands its reference to the
// caller; null when none is left. Each call searches from the head, so the list may change between
// calls.
IBase* CThreadLocalStorageManager::takeStoredObject(int32_t index)
{
    CMutexLock lock(m_mutex);
    for (SThreadRecord* record = m_records; record; record = record->next) {
        if (record->count > index && record->entries[index].object)
            return std::exchange(record->entries[index].object, nullptr);
    }
    return nullptr;
}

// The record must be out of the list already, as no lock is taken here.
void CThreadLocalStorageManager::freeRecord(SThreadRecord* record) noexcept
{
    for (int32_t i = 0; i < record->count; ++i) {
        if (IBase* object = record->entries[i].object)
            object->release();
    }
    delete[] record->entries;
    delete record;
}

const P<CThreadLocalStorageManager>& getThreadLocalStorageManager()
{
    static TSingletonHolder<CThreadLocalStorageManager> holder;
    return getSingleton(holder, [] { return adopt(new CThreadLocalStorageManager); });
}

// CThreadLocalStorage

namespace {

// Lets the constructor below reject null within its initialiser list, before allocateIndex() is
// called on it.
CThreadLocalStorageManager& checkedManager(const P<CThreadLocalStorageManager>& manager)
{
    if (!manager)
        throw CInvalidArgError(String("null manager"), String("CThreadLocalStorage::CThreadLocalStorage"));
    return *manager;
}

}

CThreadLocalStorage::CThreadLocalStorage() : CThreadLocalStorage(getThreadLocalStorageManager())
{
}

// The index must be allocated before manager is moved from. Members are initialised in the order
// of their declaration, so m_index has to be declared before m_manager.
CThreadLocalStorage::CThreadLocalStorage(P<CThreadLocalStorageManager> manager)
    : m_index(checkedManager(manager).allocateIndex())
    , m_manager(std::move(manager))
{
}

CThreadLocalStorage::~CThreadLocalStorage()
{
    m_manager->freeIndex(m_index);
}

void CThreadLocalStorage::setValue(int32_t value)
{
    m_manager->setValue(m_index, value);
}

int32_t CThreadLocalStorage::getValue() const
{
    return m_manager->getValue(m_index);
}

void CThreadLocalStorage::setObject(IBase* object)
{
    m_manager->setObject(m_index, object);
}

IBase* CThreadLocalStorage::getObject() const
{
    return m_manager->getObject(m_index);
}

}
