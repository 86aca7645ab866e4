// The lock between processes under which a central database's backup
// folders are found, made, filled, rolled back, removed or moved: an
// exclusive lock on the file "_lock" in the database folder, held for the
// object's lifetime. The file stays; deleting it would let two processes
// each hold a lock of their own. Waiting for another holder is logged.
//
// A move leaves the mark "_movedTo" beside the lock of the folder it left,
// naming the folder the database went to, before it lets the lock go. So
// whoever takes the lock of a folder that is no longer the database (a
// process that waited for the move, or that still knew the old place)
// follows the mark and takes the lock of the new folder instead.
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
    // for the lock, following the marks of moves; throws korvo::CException
    // when it cannot be had or a mark cannot be read.
    CDatabaseLock(const korvo::IURI& databaseFolder, const korvo::String& logChannel);
    ~CDatabaseLock();
    CDatabaseLock(const CDatabaseLock&) = delete;
    CDatabaseLock& operator=(const CDatabaseLock&) = delete;

    // The folder whose lock is held: where the database is now.
    const korvo::P<korvo::IURI>& getFolder() const { return m_folder; }

private:
    void lock(const korvo::String& logChannel);
    void unlock();

    korvo::P<korvo::IURI> m_folder;
    std::u16string m_path;
    HANDLE m_file = nullptr;
};

// The lock file of the database folder.
korvo::P<korvo::IURI> databaseLockFile(const korvo::IURI& databaseFolder);

// The mark of a move in the folder the database left.
korvo::P<korvo::IURI> databaseMoveMarkFile(const korvo::IURI& folder);
// The folder the mark in the folder names, or null when it has none;
// korvo::CError when it has a mark that names no folder.
korvo::P<korvo::IURI> movedDatabaseFolder(const korvo::IURI& folder);
// Where the marks lead from the folder, read without any lock: the folder
// itself when it has none.
korvo::P<korvo::IURI> currentDatabaseFolder(const korvo::IURI& folder);
// Written and removed by a move that holds the lock of the folder it leaves;
// writing throws korvo::CException.
void markDatabaseMoved(const korvo::IURI& oldFolder, const korvo::IURI& newFolder);
void removeDatabaseMoveMark(const korvo::IURI& folder);

}
