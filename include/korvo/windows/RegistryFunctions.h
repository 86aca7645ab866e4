// Per-user registry helpers of the application, and the registry wrappers
// and conversion-buffer pool they sit on.
//
// The wrappers exist for systems whose wide registry functions do not work;
// this layer always reports the NT family, so they call the wide functions
// with unchanged arguments and results. The pool hands out heap buffers of
// up to ufPoolBufferSize bytes and keeps at most ufPoolCapacity free ones for
// reuse; it is guarded by a critical section, so any thread may use it. The
// module's state is made on first use (safe from any thread) and freed by
// ufShutdown, after which no other thread may be inside the module.
#pragma once

#include "winapi/advapi32.h"
#include "winapi/kernel32.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvo::win32 {

constexpr size_t ufPoolBufferSize = 10000;
constexpr int32_t ufPoolCapacity = 20;

struct UnicodeFallbackState {
    // 1 on systems of the NT family.
    int32_t isNT = 0;
    // Guards pool and poolCount.
    CRITICAL_SECTION lock;
    // Free pooled buffers, the last one handed out first.
    std::array<void*, ufPoolCapacity> pool{};
    int32_t poolCount = 0;
};

// The module's state, made on first use.
UnicodeFallbackState* ufGetState();
// Frees the state with every pooled buffer; a later call of the module
// makes a new one. Buffers handed out and not given back are not tracked.
void ufShutdown();

// A buffer of at least `size` bytes, or null when memory is short. Sizes up
// to ufPoolBufferSize come from the pool (or a new pooled buffer); larger
// ones are one-off buffers.
void* ufAcquireBuffer(size_t size);
// Gives a buffer back. Values below 0x10000 (null, atoms, resource numbers)
// are no buffers and are ignored. A one-off buffer is freed; a pooled one is
// kept unless the pool is full.
void ufReleaseBuffer(void* buffer);

LSTATUS ufRegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS ufRegQueryValueEx(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, BYTE* data, LPDWORD dataSize);
LSTATUS ufRegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LSTATUS ufRegDeleteValue(HKEY key, LPCWSTR valueName);

// The bytes of a REG_SZ value, exactly as stored. A null sub-key means the
// root itself, a null value name the key's default value. False (the data
// untouched) for a missing key or value, another type or a failed read.
bool queryRegistryString(HKEY root, LPCWSTR subKey, LPCWSTR valueName, std::vector<uint8_t>& data);
// The text of a REG_SZ value, up to its first 0 unit and never beyond the
// stored bytes (a value stored without terminator, or with an odd byte count,
// ends with its last whole unit). False, the text untouched, as above.
bool readRegistryString(HKEY root, LPCWSTR subKey, LPCWSTR valueName, std::u16string& text);
// Writes a value below HKEY_CURRENT_USER, creating the sub-key when needed.
bool writeCurrentUserRegistryValue(LPCWSTR subKey, LPCWSTR valueName, DWORD type, const BYTE* data, DWORD size);
bool deleteCurrentUserRegistryValue(LPCWSTR subKey, LPCWSTR valueName);
// Deletes keyName below the sub-key; refused for a key that has sub-keys.
bool deleteCurrentUserRegistryKey(LPCWSTR subKey, LPCWSTR keyName);

}
