// The program's module and the layer's static export table.
//
// A module handle is the address of its table entry, so a lookup checks the
// handle against the table and nothing is ever freed. The few real libraries
// (ProgramLibraries.h) are the only modules that are loaded.
#include "winapi/support/ProgramLibraries.h"
#include "winapi/support/Utf.h"

#include "winapi/gdi32.h"
#include "winapi/linux.h"
#include "winapi/ole32.h"
#include "winapi/secur32.h"
#include "winapi/shlwapi.h"
#include "winapi/user32.h"
#include "winapi/winmm.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <set>
#include <span>
#include <string>

namespace {

// One function that GetProcAddress can find, under its exact, case-sensitive name.
struct Export {
    const char* name;
    FARPROC address;
};

// Brings functions of different signatures to one pointer type so they fit in one table. A caller
// must cast the address back to the function's real type before calling it.
template <class Function>
FARPROC exported(Function* function)
{
    return reinterpret_cast<FARPROC>(function);
}

const Export kernel32Exports[] = {
    {"GetCurrentThreadId", exported(&GetCurrentThreadId)},
    {"GetDiskFreeSpaceExW", exported(&GetDiskFreeSpaceExW)},
    {"GetModuleFileNameW", exported(&GetModuleFileNameW)},
    {"GetVersionExW", exported(&GetVersionExW)},
    {"GetVolumePathNameW", exported(&GetVolumePathNameW)},
    {"SetErrorMode", exported(&SetErrorMode)},
    {"SystemTimeToTzSpecificLocalTime", exported(&SystemTimeToTzSpecificLocalTime)},
    {"TzSpecificLocalTimeToSystemTime", exported(&TzSpecificLocalTimeToSystemTime)},
};
const Export msimg32Exports[] = {
    {"AlphaBlend", exported(&AlphaBlend)},
};
const Export ole32Exports[] = {
    {"CoFileTimeNow", exported(&CoFileTimeNow)},
};
const Export comctl32Exports[] = {
    {"DllGetVersion", exported(&winapi::comctl32DllGetVersion)},
};
const Export secur32Exports[] = {
    {"GetUserNameExW", exported(&GetUserNameExW)},
};
const Export shell32Exports[] = {
    {"DllGetVersion", exported(&winapi::shell32DllGetVersion)},
};
const Export shlwapiExports[] = {
    {"DllGetVersion", exported(&winapi::shlwapiDllGetVersion)},
};
const Export user32Exports[] = {
    {"SetLayeredWindowAttributes", exported(&SetLayeredWindowAttributes)},
    {"TrackMouseEvent", exported(&TrackMouseEvent)},
};
const Export winmmExports[] = {
    {"timeGetTime", exported(&timeGetTime)},
};

// A module of the layer and a view of its static export array. The name must be in lower case and
// carry its extension, because it is compared as it stands with what moduleKey returns.
struct Module {
    const char16_t* name;
    std::span<const Export> exports;
};

const Module modules[] = {
    {u"comctl32.dll", comctl32Exports}, {u"kernel32.dll", kernel32Exports}, {u"msimg32.dll", msimg32Exports},
    {u"ole32.dll", ole32Exports},       {u"secur32.dll", secur32Exports},   {u"shell32.dll", shell32Exports},
    {u"shlwapi.dll", shlwapiExports},   {u"user32.dll", user32Exports},     {u"winmm.dll", winmmExports},
};

// The names that GetProcAddress must not find, with the mutex that guards them. The transparent
// comparison lets isHidden search with a string_view without building a string.
struct HiddenExports {
    std::mutex mutex;
    std::set<std::string, std::less<>> names;
};

HiddenExports& hiddenExports()
{
    // Allocated once and not deleted, so the set can still be used while static objects are
    // destroyed at exit.
    static auto* hidden = new HiddenExports;
    return *hidden;
}

bool isHidden(std::string_view name)
{
    HiddenExports& hidden = hiddenExports();
    std::lock_guard lock(hidden.mutex);
    return hidden.names.find(name) != hidden.names.end();
}

// The program itself; only its address matters.
const char programModule = 0;

// The cast drops const only to fit the handle type; nothing is written through a handle.
HMODULE handleOf(const void* entry)
{
    return reinterpret_cast<HMODULE>(const_cast<void*>(entry));
}

// Compares addresses and does not dereference the handle, so a made-up or null one just gives
// null. The program's own handle is not in the table and gives null as well.
const Module* moduleOf(HMODULE handle)
{
    for (const Module& module : modules) {
        if (handleOf(&module) == handle)
            return &module;
    }
    return nullptr;
}

// The file part in lower case, with ".dll" when it has no extension.
std::u16string moduleKey(std::u16string_view name)
{
    // Both kinds of slash separate folders, so "C:\Windows\User32" is reduced to "User32" and ends
    // up as "user32.dll".
    const size_t slash = name.find_last_of(u"/\\");
    if (slash != std::u16string_view::npos)
        name.remove_prefix(slash + 1);
    std::u16string key = winapi::lowerAscii(name);
    // Any dot counts as an extension: "winmm" gets ".dll", while "winmm.drv" stays as it is.
    if (key.find(u'.') == std::u16string::npos)
        key += u".dll";
    return key;
}

HMODULE findTableModule(const std::u16string& key)
{
    for (const Module& module : modules) {
        if (key == module.name)
            return handleOf(&module);
    }
    return nullptr;
}

// A real library is found only by its bare name: it lies in the program's
// folder and nowhere else.
bool hasFolder(std::u16string_view name)
{
    return name.find_first_of(u"/\\") != std::u16string_view::npos;
}

// Finds a module without loading one. The table comes first and matches by file part alone,
// whatever folder the name carries; a real library counts only once it has been loaded. Neither
// lookup sets an error, so it is set here.
HMODULE findModule(std::u16string_view name)
{
    const std::u16string key = moduleKey(name);
    if (HMODULE module = findTableModule(key))
        return module;
    if (!hasFolder(name)) {
        if (HMODULE library = winapi::findLoadedProgramLibrary(key))
            return library;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE loadModule(std::u16string_view name)
{
    const std::u16string key = moduleKey(name);
    if (HMODULE module = findTableModule(key))
        return module;
    if (hasFolder(name)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Sets the last error itself when it fails.
    return winapi::loadProgramLibrary(key);
}

}

// Hides a table export from GetProcAddress or shows it again; repeating either has no further
// effect. The name counts in every table module, so hiding "DllGetVersion" hides it in comctl32,
// shell32 and shlwapi alike. Exports of real libraries are not affected.
void winapi::hideExport(const char* name, bool hidden)
{
    HiddenExports& exports = hiddenExports();
    std::lock_guard lock(exports.mutex);
    if (hidden)
        exports.names.insert(name);
    else
        exports.names.erase(std::string(name));
}

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    // Null and the program's own handle both mean the executable; the other modules have no path
    // to report.
    if (module && module != handleOf(&programModule)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::string path;
    if (!winapi::executablePath(path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    if (size == 0 || !fileName) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u16string wide = winapi::utf16FromUtf8Replacing(path);
    // The terminator needs a unit of its own. A path of 10 units with `size` 10 is cut to 9 and
    // returns 10, while `size` 11 takes it whole and also returns 10. A result equal to `size`
    // therefore means the path was cut.
    if (wide.size() >= size) {
        wide.copy(fileName, size - 1);
        fileName[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    wide.copy(fileName, wide.size());
    fileName[wide.size()] = 0;
    return static_cast<DWORD>(wide.size());
}

// Runs the wide call with the same size and narrows the result unit by unit, so length and cut
// carry over unchanged.
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    // Checked before the wide call, because `size - 1` below needs a size of at least 1.
    if (size == 0 || !fileName) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::u16string wide(size, u'\0');
    const DWORD length = GetModuleFileNameW(module, wide.data(), size);
    if (length == 0)
        return 0;
    // Narrow names are Latin-1; the answer and the cut are those of the wide form.
    for (DWORD at = 0; at <= length && at < size; ++at)
        fileName[at] = wide[at] <= 0xFF ? static_cast<char>(static_cast<unsigned char>(wide[at])) : '?';
    // Ends the text at its length when it fits, or in the last place when the wide call returned
    // `size` for a cut path.
    fileName[std::min(length, size - 1)] = 0;
    return length;
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName)
{
    if (!moduleName)
        return handleOf(&programModule);
    return findModule(moduleName);
}

HMODULE WINAPI LoadLibraryW(LPCWSTR fileName)
{
    // An empty name must stop here, since moduleKey would turn it into ".dll".
    if (!fileName || !*fileName) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return loadModule(fileName);
}

HMODULE WINAPI LoadLibraryA(LPCSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Narrow names are Latin-1.
    return loadModule(winapi::utf16FromLatin1(fileName));
}

// Asks the layer's own table first, then the real libraries. findProgramLibraryExport returns true
// for any loaded library, even when the name is missing, and has then set the error itself.
FARPROC WINAPI GetProcAddress(HMODULE handle, LPCSTR procName)
{
    const Module* module = moduleOf(handle);
    FARPROC libraryExport = nullptr;
    if (!module && winapi::findProgramLibraryExport(handle, procName, libraryExport))
        return libraryExport;
    if (!module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Ordinals (a name below 0x10000) are not exported.
    if (reinterpret_cast<uintptr_t>(procName) > 0xFFFF) {
        // The name is read as text only after the ordinal check, as an ordinal does not point to a
        // string. A hidden export gives the same error as one that does not exist.
        for (const Export& entry : module->exports) {
            if (std::string_view(entry.name) == procName && !isHidden(procName))
                return entry.address;
        }
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

// Only checks the handle. Nothing is unloaded and no count is kept, so the handle still works
// afterwards.
BOOL WINAPI FreeLibrary(HMODULE handle)
{
    if (!moduleOf(handle) && !winapi::isProgramLibrary(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
