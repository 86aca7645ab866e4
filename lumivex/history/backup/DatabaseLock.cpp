/*
 * Takes an exclusive file lock on a database folder, following the marks of moves until it holds
 * the lock of a folder without one. The constructor reads the mark only under the lock, so a move
 * that ended during the wait is noticed, and it releases each lock before it asks for the next.
 * The system's lock keeps other processes out, while a set of held paths keeps this process from
 * waiting for itself. currentDatabaseFolder walks the same marks without locking, so its answer
 * can be out of date once it returns.
 */
#include "lumivex/history/backup/DatabaseLock.h"

#include "lumivex/history/backup/DatabaseTextFiles.h"

#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/System.h"
#include "korvo/corewin32/Win32Error.h"
#include "korvo/windows/WideText.h"

#include <set>
#include <utility>

namespace lvx {

namespace {

constexpr DWORD everyShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

[[noreturn]] void throwLockError(DWORD code)
{
    korvo::win32::throwWin32Error(code, korvo::String("The database folder cannot be locked (%ERRORDESC%)."));
}

// A database that moved on this many times while one waited for it is
// taken to be lost in marks that name each other.
constexpr int maxFollowedMoves = 16;

korvo::String nativePathIn(const korvo::IURI& folder, const char* name)
{
    korvo::String path = korvo::uriToNativePath(&folder, false);
    // A separator is added only when missing: "/data/db" and "/data/db/" both give
    // "/data/db/_lock".
    if (!path->endsWithLatin1("/"))
        path.appendLatin1("/");
    path.appendLatin1(name);
    return path;
}

korvo::String lockFileNativePath(const korvo::IURI& databaseFolder)
{
    return nativePathIn(databaseFolder, "_lock");
}

[[noreturn]] void throwLostInMoves(const korvo::IURI& folder)
{
    throw korvo::CError(concat(korvo::String("The database folder cannot be found: the notes of its moves lead in "
                                             "a circle from "),
                               korvo::uriToNativePath(&folder, false)));
}

// The lock files this process holds; a child that fork made holds none of
// its parent's.
std::set<std::u16string>& locksHeldByThisProcess()
{
    static DWORD holder = 0;
    static std::set<std::u16string> paths;
    // The initial 0 is no program's process ID, so the first call records the current one.
    if (holder != GetCurrentProcessId()) {
        holder = GetCurrentProcessId();
        paths.clear();
    }
    return paths;
}

}

CDatabaseLock::CDatabaseLock(const korvo::IURI& databaseFolder, const korvo::String& logChannel)
    : m_folder(databaseFolder.clone())
{
    for (int followed = 0;; ++followed) {
        lock(logChannel);
        korvo::P<korvo::IURI> moved;
        try {
            moved = movedDatabaseFolder(*m_folder);
            // Sixteen marks may be followed; one found in the seventeenth folder throws. The error
            // names the folder the caller gave, not the one reached.
            if (moved && followed == maxFollowedMoves)
                throwLostInMoves(databaseFolder);
        } catch (...) {
            // The destructor does not run when the constructor throws, so the lock has to be
            // released here.
            unlock();
            throw;
        }
        if (!moved)
            return;
        korvo::logInfo(
            logChannel,
            concat(korvo::String("The database has moved to "), korvo::uriToNativePath(moved.get(), false)));
        unlock();
        m_folder = moved;
    }
}

CDatabaseLock::~CDatabaseLock()
{
    unlock();
}

void CDatabaseLock::lock(const korvo::String& logChannel)
{
    m_path = korvo::win32::wideTextOf(lockFileNativePath(*m_folder));
    // Checked before LockFileEx, since a second handle of the same process would wait for the
    // first one, which could not be released meanwhile.
    if (locksHeldByThisProcess().count(m_path) != 0)
        throw korvo::CError(korvo::String("The database folder is in use by this program."));
    const korvo::P<korvo::ISystem> system = korvo::requireSystem();
    if (!system->folderExists(m_folder.get()))
        system->createFolder(m_folder.get(), false);
    m_file = CreateFileW(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, everyShare, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        throwLockError(GetLastError());
    DWORD error = ERROR_SUCCESS;
    // Tried without waiting first, so that a wait can be logged; on ERROR_LOCK_VIOLATION the
    // second call blocks until the holder lets go. Other errors are not retried.
    if (!LockFileEx(m_file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, nullptr)) {
        // Fetched at once, as the calls that follow may change the thread's last error.
        error = GetLastError();
        if (error == ERROR_LOCK_VIOLATION) {
            korvo::logInfo(logChannel, korvo::String("Waiting for another program's use of the database."));
            error = LockFileEx(m_file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, nullptr) ? ERROR_SUCCESS : GetLastError();
        }
    }
    if (error != ERROR_SUCCESS) {
        CloseHandle(m_file);
        throwLockError(error);
    }
    // Entered only once the lock is held, so a failed attempt does not turn later ones away.
    locksHeldByThisProcess().insert(m_path);
}

void CDatabaseLock::unlock()
{
    locksHeldByThisProcess().erase(m_path);
    // The same single byte that lock() took; the ranges have to match.
    UnlockFileEx(m_file, 0, 1, 0, nullptr);
    CloseHandle(m_file);
}

korvo::P<korvo::IURI> databaseLockFile(const korvo::IURI& databaseFolder)
{
    return korvo::nativePathToURI(lockFileNativePath(databaseFolder));
}

korvo::P<korvo::IURI> databaseMoveMarkFile(const korvo::IURI& folder)
{
    return korvo::nativePathToURI(nativePathIn(folder, "_movedTo"));
}

korvo::P<korvo::IURI> movedDatabaseFolder(const korvo::IURI& folder)
{
    const korvo::P<korvo::IURI> mark = databaseMoveMarkFile(folder);
    if (!isRegularFile(*mark))
        return nullptr;
    const korvo::String text = readTextFile(*mark, noTextLimit);
    korvo::P<korvo::IURI> moved = text.isNull() ? nullptr : korvo::createURI(text);
    // A mark that is present but unusable throws instead of giving null, since null tells the
    // caller that the database is still in this folder.
    if (!moved || !moved->hasScheme(korvo::String("file")) || !moved->isFolder())
        throw korvo::CError(concat(korvo::String("The database has moved, but the note of its new folder cannot be "
                                                 "read: "),
                                   korvo::uriToNativePath(mark.get(), false)));
    return moved;
}

korvo::P<korvo::IURI> currentDatabaseFolder(const korvo::IURI& folder)
{
    korvo::P<korvo::IURI> current = folder.clone();
    for (int followed = 0;; ++followed) {
        korvo::P<korvo::IURI> moved = movedDatabaseFolder(*current);
        if (!moved)
            return current;
        // The same limit as in the constructor of CDatabaseLock, so both give up after equally
        // many moves.
        if (followed == maxFollowedMoves)
            throwLostInMoves(folder);
        current = std::move(moved);
    }
}

void markDatabaseMoved(const korvo::IURI& oldFolder, const korvo::IURI& newFolder)
{
    writeTextFile(*databaseMoveMarkFile(oldFolder), newFolder.getText());
}

void removeDatabaseMoveMark(const korvo::IURI& folder)
{
    const korvo::P<korvo::IURI> mark = databaseMoveMarkFile(folder);
    if (isRegularFile(*mark))
        korvo::requireSystem()->deleteFile(mark.get());
}

}
