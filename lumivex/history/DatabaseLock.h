// The lock between processes under which a central database's backup folder
// of a picture folder is found or created and named in the picture folder:
// an exclusive lock on the file "_lock" in the database folder, held for the
// object's lifetime. The file stays; deleting it would let two processes
// each hold a lock of their own. Waiting for another holder is logged.
#pragma once

#include "korvo/String.h"
#include "korvo/URI.h"
#include "winapi/kernel32.h"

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
    HANDLE m_file;
};

}
