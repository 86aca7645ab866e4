// secur32: the user's name in the platform's formats.
#pragma once

#include "winapi/base.h"

// ---- User name ----

using BOOLEAN = BYTE;
using PULONG = ULONG*;

enum EXTENDED_NAME_FORMAT {
    NameUnknown = 0,
    NameFullyQualifiedDN = 1,
    NameSamCompatible = 2,
    NameDisplay = 3,
    NameUniqueId = 6,
    NameCanonical = 7,
    NameUserPrincipal = 8,
    NameCanonicalEx = 9,
    NameServicePrincipal = 10,
    NameDnsDomain = 12,
    NameGivenName = 13,
    NameSurname = 14,
};

// Only NameSamCompatible: the host name (up to its first dot), a backslash
// and the login name of the process's user (getpwuid_r); other formats fail
// with ERROR_NONE_MAPPED, as for a machine outside a domain. `size` is in
// characters: on success the length without the terminator, on
// ERROR_MORE_DATA the size needed with it.
BOOLEAN WINAPI GetUserNameExW(EXTENDED_NAME_FORMAT nameFormat, LPWSTR nameBuffer, PULONG size);
