#include "lumivex/history/DatabaseLock.h"

#include "korvo/Log.h"
#include "korvo/System.h"
#include "korvo/windows/WideText.h"
#include "korvo/windows/Win32Error.h"

#include <string>

namespace lvx {

namespace {

constexpr DWORD everyShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

[[noreturn]] void throwLockError(DWORD code)
{
    korvo::win32::throwWin32Error(code, korvo::String("The database folder cannot be locked (%ERRORDESC%)."));
}

std::u16string lockFilePath(const korvo::IURI& databaseFolder)
{
    korvo::String path = korvo::uriToNativePath(&databaseFolder, false);
    if (!path->endsWithLatin1("/"))
        path.appendLatin1("/");
    path.appendLatin1("_lock");
    return korvo::win32::wideTextOf(path);
}

}

CDatabaseLock::CDatabaseLock(const korvo::IURI& databaseFolder, const korvo::String& logChannel)
{
    const korvo::P<korvo::ISystem> system = korvo::requireSystem();
    if (!system->folderExists(&databaseFolder))
        system->createFolder(&databaseFolder, false);
    const std::u16string path = lockFilePath(databaseFolder);
    m_file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, everyShare, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        throwLockError(GetLastError());
    if (LockFileEx(m_file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, nullptr))
        return;
    DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION) {
        korvo::logInfo(logChannel, korvo::String("Waiting for another program's use of the database."));
        if (LockFileEx(m_file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, nullptr))
            return;
        error = GetLastError();
    }
    CloseHandle(m_file);
    throwLockError(error);
}

CDatabaseLock::~CDatabaseLock()
{
    UnlockFileEx(m_file, 0, 1, 0, nullptr);
    CloseHandle(m_file);
}

}
