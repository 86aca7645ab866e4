// Moving the central database into another folder. Every file under the
// database folder is copied under a progress that the user can cancel
// (DatabaseMoveProgress.h: the application's window, or none); symbolic
// links in the database are neither followed nor moved, nor is the lock
// file, under whose lock the whole move runs and which stays in the old
// folder (DatabaseLock.h). Once every copy is
// on the disk, the caller keeps the new folder for the next start, before
// anything is deleted: at every moment the kept folder holds every backup.
// Then the store switches to the new folder, its records of created files
// and folders follow, and the old files and the folders that became empty
// are deleted. A refused, cancelled or failed move (a folder that cannot be
// kept fails it) leaves the store where it was and removes only the files
// it copied and the folders it created, so whatever was at the target
// before stays. Every outcome but a cancellation is told in a message box
// over the owner. GUI thread only.
//
// Before the new folder is kept, the move leaves its mark beside the old
// folder's lock (DatabaseLock.h): another program that waited for the lock,
// or that still knows the old folder, follows it to the new one.
//
// A chosen folder not named "lumivexHistoryDataBase" gets such a folder
// inside it. The move refuses the database's own folder and a target inside
// the database folder or holding it.
#pragma once

#include "lumivex/history/backup/CentralBackupStore.h"
#include "lumivex/history/backup/ImageHistoryDataBase.h"

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"

#include <cstdint>
#include <vector>

namespace korvo::gui {
class IWindow;
}

namespace lvx {

// The needed space of the refusal message: bytes / 1024 as "512.00 kB", or
// above 1024 kB, as "2.00 MB".
korvo::String neededSpaceText(uint64_t bytes);

class CCentralDatabaseMove {
public:
    // The owner may be null.
    CCentralDatabaseMove(CCentralBackupStore& store, korvo::gui::IWindow* owner, DatabaseFolderKeeper keepFolder);

    // True when the store now lives in the new folder.
    bool run(const korvo::IURI& chosenFolder);

private:
    // Appends the files under the folder (links and the lock file left out)
    // and, after each folder's contents, the folder; answers their total
    // size.
    uint64_t collectFiles(const korvo::IURI& folder);
    // Creates the folder and its missing parents, recording those made.
    void createFolder(const korvo::IURI& folder);
    void copyFiles(const korvo::String& oldPath, const korvo::String& newPath);
    void deleteOldDatabase(const korvo::IURI& oldFolder);
    void removeMoveMark(const korvo::IURI& folder);
    void removeCopies();
    // The success box: a move into the default folder names it.
    void tellMoved();

    CCentralBackupStore& m_store;
    korvo::gui::IWindow* m_owner;
    DatabaseFolderKeeper m_keepFolder;
    std::vector<korvo::P<korvo::IURI>> m_files;
    std::vector<korvo::P<korvo::IURI>> m_folders;
    std::vector<korvo::P<korvo::IURI>> m_copiedFiles;
    std::vector<korvo::P<korvo::IURI>> m_createdFolders;
    korvo::String m_lockFilePath;
    bool m_cancelled = false;
};

}
