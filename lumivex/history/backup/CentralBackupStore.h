// The storage rules that the central databases share: backup base folders
// named after the picture folder, backup folders with "_sourceID", the
// hidden backup-ID file in the picture folder, and the records of what was
// created while the program runs. The history files are the picture's file
// name followed by the extension given at construction (".xml", or ".ini"
// for older installations). Writes throw korvo::CException; reads give null.
// What finds a backup folder to fill it, and what deletes backup folders,
// does so under the database lock (DatabaseLock.h), so that processes
// sharing the database never delete a folder another is filling. When
// another process moved the database, the store follows it there, with its
// records of created files and folders, as soon as it takes the lock or
// looks for a backup. GUI thread only.
#pragma once

#include "lumivex/history/backup/DatabaseLock.h"

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lvx {

class CCentralBackupStore {
public:
    // Clones the folder; reads the user name; touches no file.
    CCentralBackupStore(const korvo::IURI& databaseFolder, korvo::String historyExtension, korvo::String logChannel);

    bool hasCreatedFiles() const;
    // Deletes the recorded files, then the recorded folders that hold
    // nothing but "_sourceID", newest first.
    void rollback();
    // Removes the backup base folders and, in them, the backup folders;
    // anything else in the database folder stays.
    void removeAll();
    void addCreatedFile(const korvo::IURI& file);
    // Deletes the picture's backup copy and history file only.
    void removeBackup(const korvo::IURI& picture);
    korvo::P<korvo::IURI> getBackup(const korvo::IURI& picture);
    korvo::P<korvo::IURI> getHistoryFile(const korvo::IURI& picture);
    // The backup folder of the picture folder, created when missing; writes
    // the backup-ID file and "_sourceID" again. A folder is found, created
    // and named under the database lock, so that processes sharing the
    // database agree on one folder per picture folder.
    korvo::P<korvo::IURI> getBackupFolder(const korvo::IURI& pictureFolder);
    // The existing backup, or a copy of the source (the picture when null).
    korvo::P<korvo::IURI> createBackup(const korvo::IURI& picture, const korvo::IURI* source);
    // Where the new history file goes; an existing file is left as it is,
    // a missing one is created empty and recorded.
    korvo::P<korvo::IURI> createHistoryFile(const korvo::IURI& picture);

    const korvo::P<korvo::IURI>& getFolder() const { return m_databaseFolder; }
    // The backup folder that the picture folder's backup-ID file or, when
    // that file is missing or unusable, a "_sourceID" search finds.
    korvo::P<korvo::IURI> findBackupFolder(const korvo::IURI& pictureFolder);
    korvo::P<korvo::IURI> getBackupBaseFolder(const korvo::IURI& pictureFolder) const;

    // For the move: the records and the folder are rewritten together.
    std::vector<korvo::P<korvo::IURI>>& createdFiles() { return m_createdFiles; }
    std::vector<korvo::P<korvo::IURI>>& createdFolders() { return m_createdFolders; }
    void setFolder(const korvo::IURI& databaseFolder);
    // Follows the marks that moves of another program left, read without the
    // lock; an unreadable mark is logged and the folder kept.
    void followMoves();

private:
    korvo::P<korvo::IURI> findFileOfPicture(const korvo::IURI& picture, const korvo::String& fileName);
    // getBackupFolder for a caller that holds the database lock.
    korvo::P<korvo::IURI> findOrCreateBackupFolder(const korvo::IURI& pictureFolder);
    // The database lock; none when the database folder is gone, where
    // nothing is left to delete. The caller follows the lock's folder.
    std::optional<CDatabaseLock> lockOfExistingDatabase();
    // A new backup folder in the picture folder's base folder; the base
    // folder is made when missing. Both are recorded.
    korvo::P<korvo::IURI> createBackupFolder(const korvo::IURI& pictureFolder);
    void writeIDFiles(const korvo::IURI& pictureFolder, const korvo::IURI& backupFolder);
    korvo::P<korvo::IURI> searchBackupFolderBySourceID(const korvo::IURI& baseFolder, const korvo::String& text);
    korvo::String readBackupIDFile(const korvo::IURI& pictureFolder);
    void writeBackupIDFile(const korvo::IURI& pictureFolder, const korvo::String& text);
    korvo::String readSourceIDFile(const korvo::IURI& backupFolder);
    void writeSourceIDFile(const korvo::IURI& backupFolder, const korvo::String& text);
    void removeBackupFolder(const korvo::IURI& backupFolder);
    // Takes the folder as the database folder when it differs, and moves the
    // records along.
    void followTo(const korvo::IURI& databaseFolder);
    bool isBackupFolder(const korvo::IURI& folder);
    void log(const korvo::String& text) const;

    korvo::P<korvo::IURI> m_databaseFolder;
    korvo::String m_backupIDFileName;
    korvo::String m_historyExtension;
    korvo::String m_logChannel;
    std::vector<korvo::P<korvo::IURI>> m_createdFiles;
    std::vector<korvo::P<korvo::IURI>> m_createdFolders;
};

// The records of created files or folders once the database moved from the
// old native folder path to the new one (both ending in "/"): records under
// the old folder move along, the others stay.
std::vector<korvo::P<korvo::IURI>> movedRecords(const std::vector<korvo::P<korvo::IURI>>& records,
                                                const korvo::String& oldPath, const korvo::String& newPath);

}
