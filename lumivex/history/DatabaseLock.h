// The lock between processes under which a central database's backup
// folders are found, made, filled, rolled back, removed or moved: an
// exclusive lock on the file "_lock" in the database folder, held for the
// object's lifetime. The file stays; deleting it would let two processes
// each hold a lock of their own. Waiting for another holder is logged.
//
// A process takes the lock of a folder once at a time: a second lock it
// asks for while it holds one (from a step that runs while a move shows its
// progress) fails at once instead of waiting for itself for ever. GUI
// thread only.
#pragma once

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "winapi/kernel32.h"

#include <string>

namespace lvx {

class CDatabaseLock {
public:
    // Creates the database folder and the lock file when missing and waits
    // for the lock; throws korvo::CException when it cannot be had.
    CDatabaseLock(const korvo::IURI& databaseFolder, const korvo::String& logChannel);
    ~CDatabaseLock();
    CDatabaseLock(const CDatabaseLock&) = delete;
    CDatabaseLock& operator=(const CDatabaseLock&) = delete;

private:
    std::u16string m_path;
    HANDLE m_file;
};

// The lock file of the database folder.
korvo::P<korvo::IURI> databaseLockFile(const korvo::IURI& databaseFolder);

}
