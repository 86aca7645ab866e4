// The hive files: the registry folder, locking, reading, atomic replacement,
// clearing dead writers' temporaries and setting a corrupt hive aside.
#include "winapi/registry/RegistryHive.h"

#include "winapi/files/FileObject.h"
#include "winapi/shell/SpecialFolders.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winapi::registry {

namespace {

// ---- Files ----

// Makes the folder and its missing parents, new ones with mode 0700.
DWORD makeRegistryFolder(const std::string& folder)
{
    // The folder is looked at again after it is made, so a path that exists but is no directory
    // gives ERROR_PATH_NOT_FOUND here rather than a less clear error when the lock file is opened.
    std::string failedPath;
    if (const int error = makeFolders(folder, 0700, &failedPath))
        return win32ErrorFromErrno(error, failedPath);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return win32ErrorFromErrno(errno, folder);
    return S_ISDIR(info.st_mode) ? ERROR_SUCCESS : ERROR_PATH_NOT_FOUND;
}

// The name is part of the hive's path, its cache key and its temporaries' names, so changing one
// leaves an existing hive file unread.
const char* fileNameOf(Hive hive)
{
    switch (hive) {
    case Hive::currentUser:
        return "HKEY_CURRENT_USER.txt";
    case Hive::localMachine:
        return "HKEY_LOCAL_MACHINE.txt";
    case Hive::users:
        return "HKEY_USERS.txt";
    }
    // Reached only by a number cast to Hive that matches no enumerator.
    return "HKEY_CURRENT_USER.txt";
}

// Owns one descriptor and closes it on every way out of a scope. A negative number stands for a
// failed open and is never closed. Copying is deleted because two owners would close the same
// number twice, and by then it could belong to another file.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~CFileDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int get() const { return m_descriptor; }
    // Closes now and tells whether that succeeded.
    bool close()
    {
        // The member is cleared before the call, so the destructor does not close the number again
        // even when this close fails. Call it only while a descriptor is held.
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        return ::close(descriptor) == 0;
    }

private:
    int m_descriptor;
};

// The whole file; ENOENT gives an empty text with `exists` false.
DWORD readWholeFile(const std::string& path, std::string& text, bool& exists)
{
    text.clear();
    exists = false;
    CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return errno == ENOENT ? ERROR_SUCCESS : win32ErrorFromErrno(errno, path);
    exists = true;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            // A signal that arrives before any data was read is no failure; the read is simply
            // repeated.
            if (errno == EINTR)
                continue;
            return win32ErrorFromErrno(errno, path);
        }
        if (count == 0)
            return ERROR_SUCCESS;
        text.append(buffer, static_cast<size_t>(count));
    }
}

// Syncing a file does not make its directory entry durable; the folder needs its own fsync for a
// rename to survive a power loss.
DWORD syncFolder(const std::string& folder)
{
    CFileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0 || ::fsync(directory.get()) != 0)
        return win32ErrorFromErrno(errno, folder);
    return ERROR_SUCCESS;
}

// "<hive file>.tmp.<process id>.<counter>"; only the writer holding the
// lock has one, so any other that is there was left by a writer that died.
std::string temporaryPrefix(const std::string& fileName)
{
    return fileName + ".tmp.";
}

bool isDigits(std::string_view text)
{
    // all_of is true for an empty range, so emptiness is tested apart; otherwise a name with
    // nothing around its last dot would match.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isTemporaryOf(std::string_view name, const std::string& fileName)
{
    // For HKEY_USERS.txt, "HKEY_USERS.txt.tmp.4711.3" leaves "4711.3", split into "4711" and "3",
    // and matches. "HKEY_USERS.txt.tmp.4711" has no second dot and "HKEY_USERS.txt.tmp.4711.3.bak"
    // leaves "3.bak", so both are kept.
    const std::string prefix = temporaryPrefix(fileName);
    if (name.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view numbers = name.substr(prefix.size());
    const size_t dot = numbers.find('.');
    return dot != std::string_view::npos && isDigits(numbers.substr(0, dot)) && isDigits(numbers.substr(dot + 1));
}

// Removes the hive's temporary files that writers which died left behind.
void removeStaleTemporaries(const std::string& folder, const std::string& fileName)
{
    // Errors only end the loop: a leftover that stays does no harm to the hive, so it must not
    // make the write fail.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (isTemporaryOf(entry->path().filename().native(), fileName))
            ::unlink(entry->path().c_str());
    }
}

// Temporary file, sync, rename over the hive, sync the folder.
DWORD replaceFile(const std::string& folder, const std::string& fileName, const std::string& text)
{
    // Needs no atomic, since accessHive calls this with hiveMutex held.
    static unsigned counter = 0;
    // Must come before the new temporary file is created, which would match the pattern too.
    removeStaleTemporaries(folder, fileName);
    const std::string path = folder + "/" + fileName;
    const std::string temporary =
        folder + "/" + temporaryPrefix(fileName) + std::to_string(::getpid()) + "." + std::to_string(++counter);
    DWORD error = ERROR_SUCCESS;
    {
        CFileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (file.get() < 0)
            return win32ErrorFromErrno(errno, temporary);
        size_t written = 0;
        error = win32ErrorFromErrno(writeAll(file.get(), text.data(), text.size(), written));
        // The data must reach the disk before the rename; otherwise a crash could leave the hive's
        // name on an empty or partial file.
        if (error == ERROR_SUCCESS && ::fsync(file.get()) != 0)
            error = win32ErrorFromErrno(errno);
        // A close can report a late write error, so it counts as well, but it does not replace an
        // earlier one.
        if (!file.close() && error == ERROR_SUCCESS)
            error = win32ErrorFromErrno(errno);
    }
    // Both names lie in the same folder, so the rename is atomic: a reader finds the whole old
    // hive or the whole new one.
    if (error == ERROR_SUCCESS && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = win32ErrorFromErrno(errno, path);
    if (error != ERROR_SUCCESS) {
        ::unlink(temporary.c_str());
        return error;
    }
    return syncFolder(folder);
}

// Renames a corrupt hive to a name that is not taken yet.
std::string setAside(const std::string& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &parts);
    // The stamp counts whole seconds, so two hives set aside within one second collide. The second
    // then tries the same name with "-1", and so on up to "-999".
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string target = path + ".corrupt-" + stamp;
        if (attempt > 0)
            target += "-" + std::to_string(attempt);
        // link then unlink never replaces an existing file.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            return target;
        }
        // Only a taken name is worth another try. The empty result tells accessHive that the file
        // is still in place.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// The tree parsed from `text`, or none; a tree that a failed write left
// ahead of the file is dropped.
struct SCachedHive {
    std::string text;
    std::unique_ptr<Key> root;
};

std::mutex& hiveMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Keyed by the hive's full path, so a folder that changes between accesses gets trees of its own.
// Use it only with hiveMutex held.
std::map<std::string, SCachedHive>& hiveCache()
{
    static std::map<std::string, SCachedHive> cache;
    return cache;
}

}

// ---- Access ----

std::string registryFolder()
{
    // An empty variable counts as unset. A relative folder is passed on here and refused by
    // accessHive, while a relative XDG_CONFIG_HOME is ignored below.
    if (const char* folder = std::getenv("KORVO_REGISTRY_DIR"); folder && *folder)
        return folder;
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        base = config;
    else
        base = homeFolder().value_or("") + "/.config";
    return base + "/korvo/registry";
}

DWORD accessHive(Hive hive, const std::function<DWORD(Key& root, Outcome& outcome)>& operation)
{
    std::string folder = registryFolder();
    // "/data/reg//" becomes "/data/reg", so both spellings share one cache entry; a lone "/" is
    // kept.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty() || folder[0] != '/')
        return ERROR_PATH_NOT_FOUND;

    // Taken before the file lock and, being declared first, released after it. It also guards the
    // cache and the counter in replaceFile.
    std::lock_guard<std::mutex> guard(hiveMutex());
    if (const DWORD error = makeRegistryFolder(folder); error != ERROR_SUCCESS)
        return error;

    // The lock has a file of its own because each write replaces the hive file, and a lock on the
    // old one would not stop a process that opens the new one. Closing the descriptor releases it
    // on every return.
    const std::string lockPath = folder + "/.lock";
    CFileDescriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.get() < 0)
        return win32ErrorFromErrno(errno, lockPath);
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return win32ErrorFromErrno(errno, lockPath);
    }

    const std::string fileName = fileNameOf(hive);
    const std::string path = folder + "/" + fileName;
    std::string text;
    bool exists = false;
    if (const DWORD error = readWholeFile(path, text, exists); error != ERROR_SUCCESS)
        return error;

    SCachedHive& cached = hiveCache()[path];
    // An equal text means that no other process changed the hive since, so the cached tree still
    // holds. A missing file reads as empty text and parses to an empty root.
    if (!cached.root || cached.text != text) {
        SParsedHive parsed = parseHive(text);
        if (!parsed.root) {
            const std::string aside = setAside(path);
            if (aside.empty())
                std::fprintf(stderr,
                             "korvo: warning: the registry hive %s is corrupt (%s) and could not be set aside\n",
                             path.c_str(), parsed.problem.c_str());
            else
                std::fprintf(stderr, "korvo: warning: the registry hive %s is corrupt (%s); it was moved to %s\n",
                             path.c_str(), parsed.problem.c_str(), aside.c_str());
            return ERROR_BADDB;
        }
        if (parsed.skippedKeys > 0)
            std::fprintf(stderr,
                         "korvo: warning: the registry hive %s has %zu keys deeper than %zu levels; they were "
                         "skipped\n",
                         path.c_str(), parsed.skippedKeys, maximumKeyDepth);
        cached.root = std::move(parsed.root);
        cached.text = std::move(text);
    }

    Outcome outcome = Outcome::unchanged;
    // The operation runs with both locks held and must not call accessHive, as the mutex is not
    // recursive. It has to report every change it makes, or the cached tree would differ from the
    // file unnoticed. A reported change is written even when the code returned is an error.
    const DWORD result = operation(*cached.root, outcome);
    if (outcome == Outcome::unchanged)
        return result;

    std::string updated = serializeHive(*cached.root);
    if (const DWORD error = replaceFile(folder, fileName, updated); error != ERROR_SUCCESS) {
        // The tree holds a change the file does not: read it again next time.
        cached.root.reset();
        return error;
    }
    // Now equal to what the file holds, so the next access compares equal and skips the parse.
    cached.text = std::move(updated);
    return result;
}

}
