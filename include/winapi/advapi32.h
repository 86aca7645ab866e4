// advapi32: the registry and the user's name.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32.h"

// ---- Registry ----
//
// File-backed hives, one text file per root in $KORVO_REGISTRY_DIR, else
// ${XDG_CONFIG_HOME:-$HOME/.config}/korvo/registry. HKEY_CLASSES_ROOT is a view
// of HKEY_CURRENT_USER\Software\Classes; HKEY_LOCAL_MACHINE is kept per user.
// Key names compare without regard to case and keep their first spelling;
// values keep their type and bytes exactly. Handles may be used from any
// thread; every change reaches the file before the call returns.

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<intptr_t>(static_cast<LONG>(0x80000000u))))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<intptr_t>(static_cast<LONG>(0x80000001u))))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<intptr_t>(static_cast<LONG>(0x80000002u))))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<intptr_t>(static_cast<LONG>(0x80000003u))))

#define READ_CONTROL 0x00020000u
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_REQUIRED 0x000F0000u
#define SYNCHRONIZE 0x00100000u

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ ((STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY) & ~SYNCHRONIZE)
#define KEY_WRITE ((STANDARD_RIGHTS_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) & ~SYNCHRONIZE)
#define KEY_EXECUTE (KEY_READ & ~SYNCHRONIZE)
#define KEY_ALL_ACCESS                                                                                              \
    ((STANDARD_RIGHTS_REQUIRED | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS      \
      | KEY_NOTIFY | KEY_CREATE_LINK)                                                                               \
     & ~SYNCHRONIZE)

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#define REG_OPTION_NON_VOLATILE 0x00000000u

#define REG_CREATED_NEW_KEY 0x00000001u
#define REG_OPENED_EXISTING_KEY 0x00000002u

// Options must be 0. A null or empty sub-key gives a new handle to the same
// key (a predefined root gives itself back). *result is null on failure.
LSTATUS WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// Creates every missing key of the path; the parent needs KEY_CREATE_SUB_KEY
// when something must be made. Only REG_OPTION_NON_VOLATILE is supported.
LSTATUS WINAPI RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                               REGSAM desired, const SECURITY_ATTRIBUTES* securityAttributes, PHKEY result,
                               LPDWORD disposition);
// Closing a predefined root does nothing and succeeds.
LSTATUS WINAPI RegCloseKey(HKEY key);
// Null data with a size asks for the size; a buffer too small gives
// ERROR_MORE_DATA with the size needed. A null or empty name is the key's
// default value. String data comes back as stored, terminated or not.
LSTATUS WINAPI RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, BYTE* data,
                                LPDWORD dataSize);
LSTATUS WINAPI RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                              DWORD dataSize);
LSTATUS WINAPI RegDeleteValueW(HKEY key, LPCWSTR valueName);
// A key that still has sub-keys is refused with ERROR_ACCESS_DENIED.
LSTATUS WINAPI RegDeleteKeyW(HKEY key, LPCWSTR subKey);
// Sub-keys in the order of their names, without regard to case. nameSize is
// in characters: the buffer's size on entry, the name's length after.
LSTATUS WINAPI RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPWSTR keyClass,
                             LPDWORD classSize, LPFILETIME lastWriteTime);
// Values in the order they were first set.
LSTATUS WINAPI RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameSize, LPDWORD reserved,
                             LPDWORD type, BYTE* data, LPDWORD dataSize);
// The longest names are in characters without the terminator, the longest
// value data in bytes. Keys have no class and no security descriptor here.
LSTATUS WINAPI RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                                LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                                LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptorSize,
                                LPFILETIME lastWriteTime);

// ---- User name ----

// The login name of the process's user (getpwuid_r) in Latin-1, "?" for a
// character outside it. `size` is in bytes with the terminator, both on
// success and on ERROR_INSUFFICIENT_BUFFER.
BOOL WINAPI GetUserNameA(LPSTR buffer, LPDWORD size);
