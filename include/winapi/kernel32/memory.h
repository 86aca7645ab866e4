// kernel32: local and global memory blocks and the memory status.
#pragma once

#include "winapi/base.h"

// ---- Local memory ----

using HLOCAL = HANDLE;

#define LMEM_FIXED 0x0000u
#define LMEM_ZEROINIT 0x0040u
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// Only fixed blocks: the handle is the block's address.
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes);
// Null when freed (and for null); the block itself with ERROR_INVALID_HANDLE
// when it is no live block of LocalAlloc.
HLOCAL WINAPI LocalFree(HLOCAL memory);

// ---- Global memory ----

// Blocks of GlobalAlloc live in the handle table: the handle is not the
// block's address, so only movable blocks are supported (GMEM_FIXED fails
// with ERROR_INVALID_PARAMETER). Blocks always start zero-filled; a
// zero-byte block cannot be locked (ERROR_DISCARDED), as a discarded one.
struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_SHARE 0x2000u
#define GMEM_DDESHARE 0x2000u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

// Null with ERROR_NOT_ENOUGH_MEMORY when the block cannot be had (the layer
// refuses blocks above 1 GiB).
HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
// Counts the locks; the address stays the same while the block lives.
LPVOID WINAPI GlobalLock(HGLOBAL memory);
// TRUE while the block stays locked. FALSE with NO_ERROR as the last error
// after the last unlock, FALSE with ERROR_NOT_LOCKED when it was not locked.
BOOL WINAPI GlobalUnlock(HGLOBAL memory);
// The byte count asked for; 0 with ERROR_INVALID_HANDLE for a bad handle.
SIZE_T WINAPI GlobalSize(HGLOBAL memory);
// Null when freed (and for null); the handle itself with ERROR_INVALID_HANDLE
// when it is no live block. A block is freed even while locked.
HGLOBAL WINAPI GlobalFree(HGLOBAL memory);

// ---- Memory status ----

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};
using LPMEMORYSTATUS = MEMORYSTATUS*;

// Physical memory from /proc/meminfo (MemTotal, MemAvailable), the page
// file as memory plus swap, and the virtual space as the process's address
// space limit less what it has mapped.
void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS buffer);
