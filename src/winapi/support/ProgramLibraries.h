// Libraries of real code that the layer loads: only the names of its own
// table, each from the running program's folder (the folder of
// /proc/self/exe) by its absolute path, never through a search path or the
// current folder. A loaded library stays loaded until the process ends.
#pragma once

#include "winapi/kernel32.h"

#include <string>
#include <string_view>

namespace winapi {

// The library of the table key (a lower-case file name, as the module table
// keys it), loaded on first use. Null with the last error set: a key that is
// not in the table or a file that is not there gives ERROR_MOD_NOT_FOUND, a
// file that is no library ERROR_BAD_EXE_FORMAT.
HMODULE loadProgramLibrary(std::u16string_view key);
// The library of the key when it is loaded already, else null.
HMODULE findLoadedProgramLibrary(std::u16string_view key);
// The export of a library handle from loadProgramLibrary; null, with
// ERROR_PROC_NOT_FOUND, for a name it does not export. False when the
// handle is no such library.
bool findProgramLibraryExport(HMODULE module, const char* name, FARPROC& address);
bool isProgramLibrary(HMODULE module);

// The path of the running program (/proc/self/exe); false when it cannot
// be read.
bool executablePath(std::string& path);
// The folder of the running program, without a trailing "/"; empty when
// /proc/self/exe cannot be read.
std::string programFolder();
// dlopen of an absolute path; a relative path is refused. Null with
// `error` set as loadProgramLibrary sets it.
void* openLibraryFile(const std::string& absolutePath, DWORD& error);

}
