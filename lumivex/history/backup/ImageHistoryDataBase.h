// Where the backups of pictures and their history files live. Every URI
// here is a file or folder address; null means there is none.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/URI.h"

#include <functional>

namespace korvo::gui {
class IWindow;
}

namespace lvx {

// Keeps the database's folder for the next start; false when it could not
// be kept.
using DatabaseFolderKeeper = std::function<bool(const korvo::IURI& folder)>;

class IImageHistoryDataBase : public virtual korvo::IBase {
public:
    // A file or folder was created since the start (or the last rollback or
    // removeAll).
    virtual bool hasCreatedFiles() = 0;
    // Deletes the recorded files and the recorded folders that hold nothing
    // of value, then forgets both records.
    virtual void rollback() = 0;
    // Deletes every backup, then forgets both records.
    virtual void removeAll() = 0;
    // A file a caller created inside the database, deleted by rollback.
    virtual void addCreatedFile(const korvo::IURI* file) = 0;
    // Deletes the picture's backup copy and its history file.
    virtual void removeBackup(const korvo::IURI* picture) = 0;
    virtual korvo::P<korvo::IURI> getBackup(const korvo::IURI* picture) = 0;
    virtual korvo::P<korvo::IURI> getHistoryFile(const korvo::IURI* picture) = 0;
    // The backup folder for the pictures of the folder, created when missing.
    virtual korvo::P<korvo::IURI> getBackupFolder(const korvo::IURI* pictureFolder) = 0;
    // The picture's backup, copied from the source (the picture itself when
    // null) unless one exists.
    virtual korvo::P<korvo::IURI> createBackup(const korvo::IURI* picture, const korvo::IURI* source) = 0;
    // Where the picture's new history file is to be written. An existing
    // file stays as it is: the writer replaces it in one step.
    virtual korvo::P<korvo::IURI> createHistoryFile(const korvo::IURI* picture) = 0;
    virtual korvo::P<korvo::IURI> getFolder() = 0;
    // Moves the database; true on success. The owner may be null. The new
    // folder is handed to keepFolder once it holds every file and before
    // anything of the old one goes; a folder that cannot be kept fails the
    // move.
    virtual bool changeFolder(const korvo::IURI* folder, korvo::gui::IWindow* owner,
                              const DatabaseFolderKeeper& keepFolder) = 0;
};

}
