// kernel32: the last error, message texts and the error mode.
#pragma once

#include "winapi/base.h"

#include <cstdarg>

DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD errorCode);

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000u

// The layer's own English texts for the error codes it produces, each ending
// in "\r\n". Only FORMAT_MESSAGE_FROM_SYSTEM is supported; the texts hold no
// inserts, so the arguments are never read. With ALLOCATE_BUFFER, `buffer`
// receives a LocalAlloc'd text (free it with LocalFree); otherwise the text
// and its terminator must fit `size` characters. Language 0 or English. A
// code without a text fails with ERROR_MR_MID_NOT_FOUND. Answers the length
// without the terminator, 0 on failure.
DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                            DWORD size, va_list* arguments);

#define SEM_FAILCRITICALERRORS 0x0001u
#define SEM_NOGPFAULTERRORBOX 0x0002u
#define SEM_NOALIGNMENTFAULTEXCEPT 0x0004u
#define SEM_NOOPENFILEERRORBOX 0x8000u

// Process-wide; there are no error boxes, so the mode is only kept.
// Answers the previous mode.
UINT WINAPI SetErrorMode(UINT mode);
