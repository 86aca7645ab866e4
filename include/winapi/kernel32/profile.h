// kernel32: reading values of ini files.
#pragma once

#include "winapi/base.h"

// The value of `keyName` in the section `appName` of the ini file, trimmed of
// blanks and of one pair of enclosing quotes, else `defaultValue` without its
// trailing blanks (null: the empty text). Section and key names are matched
// ignoring ASCII case; the first match wins. A file that starts with the
// UTF-16LE byte-order mark is UTF-16; otherwise it is UTF-8 when all of it is
// valid UTF-8, else Latin-1. At most size - 1 characters and a terminator
// are copied; the result is the number of characters copied. Only the
// lookup of one value is provided: a null section or key name copies
// nothing and fails with ERROR_INVALID_PARAMETER.
DWORD WINAPI GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue, LPWSTR returnedString,
                                      DWORD size, LPCWSTR fileName);
