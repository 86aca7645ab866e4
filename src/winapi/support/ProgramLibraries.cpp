// The layer's table of real libraries, loaded with dlopen from the program's
// folder. A handle is the address of the library's table entry.
#include "winapi/support/ProgramLibraries.h"

#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace winapi {

namespace {

// The key is matched against lower-case names, while `fileName` keeps the case of the file on
// disk. `handle` is the dlopen result, null until the first successful load and not reset
// afterwards; loadLock guards its change.
struct ProgramLibrary {
    const char16_t* key;
    const char* fileName;
    void* handle;
};

ProgramLibrary programLibraries[] = {
    {u"hdx4imageprocessor.dll", "HDX4ImageProcessor.dll", nullptr},
};

std::mutex& loadLock()
{
    static std::mutex lock;
    return lock;
}

HMODULE handleOf(ProgramLibrary& library)
{
    return reinterpret_cast<HMODULE>(&library);
}

ProgramLibrary* libraryOfKey(std::u16string_view key)
{
    for (ProgramLibrary& library : programLibraries) {
        if (key == library.key)
            return &library;
    }
    return nullptr;
}

// Only compares addresses, so an unknown handle is not dereferenced.
ProgramLibrary* libraryOfHandle(HMODULE module)
{
    for (ProgramLibrary& library : programLibraries) {
        if (handleOf(library) == module)
            return &library;
    }
    return nullptr;
}

}

// Leaves `path` unchanged when the link cannot be read.
bool executablePath(std::string& path)
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return false;
        // readlink neither adds a terminator nor reports a cut. A result that fills the buffer may
        // be incomplete, so 256 bytes read into 256 are read again with 512.
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            path = std::move(buffer);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string programFolder()
{
    std::string path;
    if (!executablePath(path))
        return {};
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Opens only a regular file at an absolute path. `error` is written on failure only.
void* openLibraryFile(const std::string& absolutePath, DWORD& error)
{
    // dlopen searches the library path for a name without "/", and reads a
    // relative one against the current folder.
    struct stat status {};
    if (absolutePath.empty() || absolutePath.front() != '/' || ::stat(absolutePath.c_str(), &status) != 0
        || !S_ISREG(status.st_mode)) {
        error = ERROR_MOD_NOT_FOUND;
        return nullptr;
    }
    // RTLD_NOW resolves the library's symbols here, so a missing one fails the load and not a
    // later call. RTLD_LOCAL keeps its symbols from serving libraries loaded later.
    void* handle = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        error = ERROR_BAD_EXE_FORMAT;
    return handle;
}

HMODULE loadProgramLibrary(std::u16string_view key)
{
    ProgramLibrary* library = libraryOfKey(key);
    if (!library) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Held through the load, so two threads cannot both open the library.
    std::lock_guard<std::mutex> guard(loadLock());
    if (!library->handle) {
        const std::string folder = programFolder();
        // Stands when the program's folder cannot be found.
        DWORD error = ERROR_MOD_NOT_FOUND;
        if (!folder.empty())
            library->handle = openLibraryFile(folder + "/" + library->fileName, error);
        // The entry stays null after a failure, so the next call tries again.
        if (!library->handle) {
            SetLastError(error);
            return nullptr;
        }
    }
    return handleOf(*library);
}

// Sets no last error; findModule does that after its last lookup.
HMODULE findLoadedProgramLibrary(std::u16string_view key)
{
    ProgramLibrary* library = libraryOfKey(key);
    if (!library)
        return nullptr;
    std::lock_guard<std::mutex> guard(loadLock());
    return library->handle ? handleOf(*library) : nullptr;
}

// A known entry counts only once its library is loaded.
bool isProgramLibrary(HMODULE module)
{
    const ProgramLibrary* library = libraryOfHandle(module);
    if (!library)
        return false;
    std::lock_guard<std::mutex> guard(loadLock());
    return library->handle != nullptr;
}

// The result tells whether `module` is a loaded library, not whether the name was found; a missing
// name gives true with a null address and ERROR_PROC_NOT_FOUND.
bool findProgramLibraryExport(HMODULE module, const char* name, FARPROC& address)
{
    if (!isProgramLibrary(module))
        return false;
    address = nullptr;
    // Ordinals (a name below 0x10000) are not exported.
    if (reinterpret_cast<uintptr_t>(name) > 0xFFFF) {
        // Read without the lock: isProgramLibrary has seen the handle set, and it does not change
        // after that.
        void* symbol = ::dlsym(libraryOfHandle(module)->handle, name);
        // A data pointer and a function pointer have the same size here.
        address = reinterpret_cast<FARPROC>(symbol);
    }
    if (!address)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return true;
}

}
