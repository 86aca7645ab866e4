// kernel32: the program's module and the layer's export table.
#pragma once

#include "winapi/base.h"

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
// Untyped as `void (*)()`, the one type GCC lets callers cast to their own
// function type without -Wcast-function-type.
using FARPROC = void (*)();

#define ERROR_MOD_NOT_FOUND 126u
#define ERROR_PROC_NOT_FOUND 127u

// Null is the program itself. The name is the executable's path (from
// /proc/self/exe). A path longer than `size` is cut, terminated and fails
// with ERROR_INSUFFICIENT_BUFFER, answering `size`; otherwise the length.
DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
// The same in Latin-1 ("?" for each UTF-16 unit outside it).
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// Null is the program; otherwise a module of the layer's export table or a
// loaded real library.
HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName);

// The layer's own export table: the DLLs it stands in for and the functions
// that code looks up by name. A name without extension gets ".dll"; names
// compare case-insensitively, any folder is ignored. Unknown DLLs fail with
// ERROR_MOD_NOT_FOUND, unknown functions (and ordinals) with
// ERROR_PROC_NOT_FOUND. Nothing is ever unloaded.
//
// One real library is loaded: "HDX4ImageProcessor.dll", named without a
// folder, is opened from the running program's folder only (never the
// current folder or a search path) and its exports are found by name. A
// missing file fails with ERROR_MOD_NOT_FOUND, a file that is no library
// with ERROR_BAD_EXE_FORMAT; GetModuleHandleW finds it once loaded.
HMODULE WINAPI LoadLibraryW(LPCWSTR fileName);
HMODULE WINAPI LoadLibraryA(LPCSTR fileName);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName);
BOOL WINAPI FreeLibrary(HMODULE module);
