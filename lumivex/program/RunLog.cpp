/*
 * Gives one run a log file of its own and routes the log manager's output into it. The constructor
 * tries names until claim succeeds, then opens the log on m_uri, registers it and writes the
 * header through the normal logging path. m_lock stays open for the object's life, because closing
 * it would let another process take the file. The destructor unregisters the log before it gives
 * up the lock.
 */
#include "lumivex/program/RunLog.h"

#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/RandomNumbers.h"
#include "korvo/StreamManager.h"
#include "korvo/System.h"
#include "korvo/windows/WideText.h"

#include <cstdio>
#include <string>

namespace lvx {

namespace {

constexpr int attempts = 100;
constexpr DWORD tryExclusive = LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;

// Attempt 0 gives the plain name; later ones draw a random number, so 255 gives "log_FF.txt".
korvo::String logName(int attempt)
{
    if (attempt == 0)
        return korvo::String::fromLatin1("log.txt");
    char name[32];
    std::snprintf(name, sizeof name, "log_%X.txt", static_cast<unsigned>(korvo::getRandomGenerator()->next()));
    return korvo::String::fromLatin1(name);
}

korvo::String mebibytes(const char* label, SIZE_T bytes, const char* unit)
{
    // The shift by 20 divides by 1,048,576 and rounds down: 536,870,912 bytes give 512, and
    // anything under one mebibyte gives 0.
    korvo::String line = korvo::String::fromLatin1(label);
    line.append(korvo::String::fromInt64(static_cast<int64_t>(bytes >> 20)));
    line.appendLatin1(unit);
    return line;
}

}

CRunLog::CRunLog(const korvo::IURI& folder, const korvo::String& versionText)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Set before the claim, so after a failed round m_uri names the last file tried, not a
        // claimed one.
        m_uri = korvo::createRelativeURI(*korvo::makeURI(logName(attempt)), folder);
        try {
            if (claim(*m_uri))
                break;
        } catch (const korvo::CException&) {
            // The next name may do.
        }
    }
    m_log = korvo::adopt(new korvo::CTextFileLog(m_uri.get()));
    korvo::ILogManager::global->addLog(korvo::String(), m_log);
    writeHeader(versionText);
}

CRunLog::~CRunLog()
{
    if (m_log && korvo::ILogManager::global)
        korvo::ILogManager::global->removeLog(korvo::String(), m_log.get());
    m_log = nullptr;
    if (m_lock != INVALID_HANDLE_VALUE)
        CloseHandle(m_lock);
}

bool CRunLog::claim(const korvo::IURI& file)
{
    const std::u16string path = korvo::win32::wideTextOf(korvo::uriToNativePath(&file, false));
    // Opened for neither reading nor writing, so it does not stand in the
    // way of this run's own openings of the file.
    HANDLE lock = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (lock == INVALID_HANDLE_VALUE)
        return false;
    // Fails at once instead of waiting when another process holds the lock, so the constructor can
    // move on to the next name.
    if (!LockFileEx(lock, tryExclusive, 0, 1, 0, nullptr)) {
        CloseHandle(lock);
        return false;
    }
    // Emptied and closed at once: the file can be written.
    korvo::openOutStream(const_cast<korvo::IURI*>(&file), 0)->close();
    // An older lock is given up only once the new file is locked and was opened for writing.
    if (m_lock != INVALID_HANDLE_VALUE)
        CloseHandle(m_lock);
    m_lock = lock;
    return true;
}

void CRunLog::writeHeader(const korvo::String& versionText)
{
    MEMORYSTATUS memory{};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatus(&memory);
    korvo::String header = korvo::String::fromLatin1("Quillomar Lumivex 3 ");
    header.append(versionText);
    header.appendLatin1("\n\n");
    header.append(korvo::ISystem::global->getOSName());
    header.appendLatin1("\n\n");
    header.append(mebibytes("Available physical memory: ", memory.dwAvailPhys, "  MB\n"));
    header.append(mebibytes("Total physical memory: ", memory.dwTotalPhys, " MB\n"));
    header.appendLatin1("\n");
    header.append(mebibytes("Available virtual memory: ", memory.dwAvailVirtual, " MB\n"));
    header.append(mebibytes("Total virtual memory: ", memory.dwTotalVirtual, " MB\n"));
    header.appendLatin1("\n");
    korvo::logInfo(korvo::String::fromLatin1("lvx"), header);
}

}
