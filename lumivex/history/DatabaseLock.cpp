/*
 * Holds a database folder for one process at a time by locking one byte of a file in it. The
 * constructor first looks in a list of paths this process has locked, then opens the file and
 * locks it, and adds the path last; the destructor undoes this.
 */
#include "lumivex/history/DatabaseLock.h"

#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/System.h"
#include "korvo/corewin32/Win32Error.h"
#include "korvo/windows/WideText.h"

#include <set>

namespace lvx {

namespace {

constexpr DWORD everyShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

[[noreturn]] void throwLockError(DWORD code)
{
    korvo::win32::throwWin32Error(code, korvo::String("The database folder cannot be locked (%ERRORDESC%)."));
}

korvo::String lockFileNativePath(const korvo::IURI& databaseFolder)
{
    // A folder path "/data/db" gives "/data/db/_lock"; one that already ends in a slash gets no
    // second one.
    korvo::String path = korvo::uriToNativePath(&databaseFolder, false);
    if (!path->endsWithLatin1("/"))
        path.appendLatin1("/");
    path.appendLatin1("_lock");
    return path;
}

// The lock files this process holds; a child that fork made holds none of
// its parent's.
std::set<std::u16string>& locksHeldByThisProcess()
{
    static DWORD holder = 0;
    static std::set<std::u16string> paths;
    // A forked child inherits a copy of the set but has another process ID, so its first call here
    // empties the copy.
    if (holder != GetCurrentProcessId()) {
        holder = GetCurrentProcessId();
        paths.clear();
    }
    return paths;
}

}

CDatabaseLock::CDatabaseLock(const korvo::IURI& databaseFolder, const korvo::String& logChannel)
    : m_path(korvo::win32::wideTextOf(lockFileNativePath(databaseFolder)))
{
    // Must come before the locking below, where the waiting call would block this thread on its
    // own lock.
    if (locksHeldByThisProcess().count(m_path) != 0)
        throw korvo::CError(korvo::String("The database folder is in use by this program."));
    const korvo::P<korvo::ISystem> system = korvo::requireSystem();
    if (!system->folderExists(&databaseFolder))
        system->createFolder(&databaseFolder, false);
    m_file = CreateFileW(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, everyShare, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        throwLockError(GetLastError());
    DWORD error = ERROR_SUCCESS;
    // Tried without waiting first, so that the log line appears only when another holder is in the
    // way; the second call then blocks until the lock is free.
    if (!LockFileEx(m_file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, nullptr)) {
        error = GetLastError();
        if (error == ERROR_LOCK_VIOLATION) {
            korvo::logInfo(logChannel, korvo::String("Waiting for another program's use of the database."));
            error = LockFileEx(m_file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, nullptr) ? ERROR_SUCCESS : GetLastError();
        }
    }
    if (error != ERROR_SUCCESS) {
        // The destructor does not run when the constructor throws, so the handle is closed here.
        // The error code was saved earlier because later calls may overwrite GetLastError.
        CloseHandle(m_file);
        throwLockError(error);
    }
    // Entered only once the lock is held, so a failed attempt does not bar a later one.
    locksHeldByThisProcess().insert(m_path);
}

CDatabaseLock::~CDatabaseLock()
{
    locksHeldByThisProcess().erase(m_path);
    UnlockFileEx(m_file, 0, 1, 0, nullptr);
    CloseHandle(m_file);
}

korvo::P<korvo::IURI> databaseLockFile(const korvo::IURI& databaseFolder)
{
    return korvo::nativePathToURI(lockFileNativePath(databaseFolder));
}

}
