/*
 * Keeps a pool of reusable memory buffers and offers small helpers that read, write and delete
 * registry data. The pool lives in one record behind an atomic pointer: ufGetState makes it on
 * first use, its lock guards the pool array and count, and ufShutdown frees it. A header in front
 * of each buffer tells ufReleaseBuffer whether the buffer may go back to the pool. The bool
 * registry helpers open a key, act on it and close it again, take a null sub-key for the root
 * itself, and report failure as false.
 */
#include "korvo/windows/RegistryFunctions.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace korvo::win32 {

namespace {

enum : uint32_t { oneOffBuffer = 0, pooledBuffer = 1 };

// Sits before every buffer; aligned so the caller's bytes are too.
struct alignas(std::max_align_t) SBufferHeader {
    uint32_t kind;
};

constexpr uintptr_t lowestBufferAddress = 0x10000;

std::atomic<UnicodeFallbackState*> state{nullptr};

// Returns the address just behind the header, or null when memory runs out. headerOf steps back by
// the same distance, so the block must be freed through headerOf and not through the address
// handed out.
void* newBuffer(uint32_t kind, size_t size)
{
    void* block = std::malloc(sizeof(SBufferHeader) + size);
    if (!block)
        return nullptr;
    auto* header = new (block) SBufferHeader{kind};
    return header + 1;
}

SBufferHeader* headerOf(void* buffer)
{
    return static_cast<SBufferHeader*>(buffer) - 1;
}

void ufInitState(UnicodeFallbackState& record)
{
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    // The NT platform id is 2, which gives (2 >> 1) & 1 = 1; the id 1 of the Windows 95 family
    // gives 0.
    if (GetVersionExW(&version))
        record.isNT = static_cast<int32_t>((version.dwPlatformId >> 1) & 1);
    InitializeCriticalSection(&record.lock);
    record.poolCount = 0;
}

// Frees the buffers lying in the pool; those still handed out are not reached from here.
void ufDestroyState(UnicodeFallbackState& record)
{
    for (int32_t i = 0; i < record.poolCount; ++i)
        std::free(headerOf(record.pool[static_cast<size_t>(i)]));
    record.poolCount = 0;
    DeleteCriticalSection(&record.lock);
}

// Opens the sub-key below the root, or hands the root out for a null one.
bool openSubKey(HKEY root, LPCWSTR subKey, REGSAM access, HKEY& key)
{
    key = root;
    if (!subKey)
        return true;
    return RegOpenKeyExW(root, subKey, 0, access, &key) == ERROR_SUCCESS;
}

void closeSubKey(HKEY root, HKEY key)
{
    // Without a sub-key openSubKey handed out the root itself, which belongs to the caller and
    // stays open.
    if (key != root)
        RegCloseKey(key);
}

// Runs `change` on the current user's sub-key opened for changes.
template <class Change>
bool changeCurrentUserKey(LPCWSTR subKey, Change change)
{
    HKEY key = nullptr;
    if (!openSubKey(HKEY_CURRENT_USER, subKey, KEY_SET_VALUE, key))
        return false;
    const LSTATUS result = change(key);
    closeSubKey(HKEY_CURRENT_USER, key);
    return result == ERROR_SUCCESS;
}

}

UnicodeFallbackState* ufGetState()
{
    UnicodeFallbackState* current = state.load(std::memory_order_acquire);
    if (current)
        return current;
    // The record is complete, lock included, before the exchange publishes it, so no other thread
    // can see it half made.
    auto* fresh = new UnicodeFallbackState;
    ufInitState(*fresh);
    if (state.compare_exchange_strong(current, fresh, std::memory_order_acq_rel))
        return fresh;
    // Another thread made it first.
    ufDestroyState(*fresh);
    delete fresh;
    // The failed exchange has stored the winner's pointer in current.
    return current;
}

// The exchange gives the record to one caller, so a second call finds null and does nothing. No
// thread may be inside the buffer functions meanwhile, because the lock they use is deleted here.
// A later ufGetState makes a new record.
void ufShutdown()
{
    UnicodeFallbackState* record = state.exchange(nullptr, std::memory_order_acq_rel);
    if (!record)
        return;
    ufDestroyState(*record);
    delete record;
}

// A small request gets the full ufPoolBufferSize, so that any pooled buffer fits any later small
// request. The contents are not cleared, and the result is null when memory runs out.
void* ufAcquireBuffer(size_t size)
{
    if (size > ufPoolBufferSize)
        return newBuffer(oneOffBuffer, size);
    UnicodeFallbackState* record = ufGetState();
    EnterCriticalSection(&record->lock);
    void* buffer = nullptr;
    if (record->poolCount > 0)
        buffer = record->pool[static_cast<size_t>(--record->poolCount)];
    LeaveCriticalSection(&record->lock);
    return buffer ? buffer : newBuffer(pooledBuffer, ufPoolBufferSize);
}

void ufReleaseBuffer(void* buffer)
{
    // Null and the lowest 64 KB of addresses never come from newBuffer, and reading a header there
    // would crash.
    if (reinterpret_cast<uintptr_t>(buffer) < lowestBufferAddress)
        return;
    SBufferHeader* header = headerOf(buffer);
    if (header->kind != pooledBuffer) {
        std::free(header);
        return;
    }
    UnicodeFallbackState* record = ufGetState();
    EnterCriticalSection(&record->lock);
    const bool kept = record->poolCount < ufPoolCapacity;
    if (kept)
        record->pool[static_cast<size_t>(record->poolCount++)] = buffer;
    LeaveCriticalSection(&record->lock);
    if (!kept)
        std::free(header);
}

LSTATUS ufRegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result)
{
    return RegOpenKeyExW(key, subKey, options, access, result);
}

LSTATUS ufRegQueryValueEx(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, BYTE* data, LPDWORD dataSize)
{
    return RegQueryValueExW(key, valueName, reserved, type, data, dataSize);
}

LSTATUS ufRegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize)
{
    return RegSetValueExW(key, valueName, reserved, type, data, dataSize);
}

LSTATUS ufRegDeleteValue(HKEY key, LPCWSTR valueName)
{
    return RegDeleteValueW(key, valueName);
}

// Hands out the raw bytes of a REG_SZ value, with the terminator if one was stored. Values of
// other types count as not found, and data changes only on success.
bool queryRegistryString(HKEY root, LPCWSTR subKey, LPCWSTR valueName, std::vector<uint8_t>& data)
{
    HKEY key = nullptr;
    if (!openSubKey(root, subKey, KEY_QUERY_VALUE, key))
        return false;
    bool found = false;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first query only asks for type and size; the second one fetches the bytes.
    if (ufRegQueryValueEx(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        std::vector<uint8_t> buffer(size);
        // A value that changed in between may come back shorter; one that
        // grew fails with ERROR_MORE_DATA.
        if (ufRegQueryValueEx(key, valueName, nullptr, &type, buffer.data(), &size) == ERROR_SUCCESS
            && type == REG_SZ) {
            buffer.resize(size);
            data = std::move(buffer);
            found = true;
        }
    }
    closeSubKey(root, key);
    return found;
}

bool readRegistryString(HKEY root, LPCWSTR subKey, LPCWSTR valueName, std::u16string& text)
{
    std::vector<uint8_t> data;
    if (!queryRegistryString(root, subKey, valueName, data))
        return false;
    // Whole units only, and no further than the first 0 unit.
    std::u16string units(data.size() / 2, u'\0');
    // For 5 bytes there are 2 units and the odd byte is dropped; the units a, b, 0, c end up as
    // "ab".
    if (!units.empty())
        std::memcpy(units.data(), data.data(), units.size() * sizeof(char16_t));
    const size_t end = units.find(u'\0');
    if (end != std::u16string::npos)
        units.resize(end);
    text = std::move(units);
    return true;
}

// Creates a missing sub-key first, and that key stays even if setting the value then fails.
bool writeCurrentUserRegistryValue(LPCWSTR subKey, LPCWSTR valueName, DWORD type, const BYTE* data, DWORD size)
{
    HKEY key = HKEY_CURRENT_USER;
    if (subKey
        && RegCreateKeyExW(HKEY_CURRENT_USER, subKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr)
            != ERROR_SUCCESS)
        return false;
    const LSTATUS result = ufRegSetValueEx(key, valueName, 0, type, data, size);
    closeSubKey(HKEY_CURRENT_USER, key);
    return result == ERROR_SUCCESS;
}

bool deleteCurrentUserRegistryValue(LPCWSTR subKey, LPCWSTR valueName)
{
    return changeCurrentUserKey(subKey, [&](HKEY key) { return ufRegDeleteValue(key, valueName); });
}

// RegDeleteKeyW refuses a key that still has sub-keys, so such a key stays and the result is
// false.
bool deleteCurrentUserRegistryKey(LPCWSTR subKey, LPCWSTR keyName)
{
    return changeCurrentUserKey(subKey, [&](HKEY key) { return RegDeleteKeyW(key, keyName); });
}

}
