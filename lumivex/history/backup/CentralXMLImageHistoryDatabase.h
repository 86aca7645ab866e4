// The central backup database: every new backup goes here. One database
// folder holds, per folder of changed pictures, a backup base folder with a
// backup folder inside; the backup folder keeps the untouched copies, one
// "<picture>.xml" history file per picture and a "_sourceID" text naming the
// picture folder. A hidden backup-ID file in the picture folder names the
// backup folder relative to the database folder, so backups stay found when
// the database moves (changeFolder).
//
// The files and folders made while the program runs are recorded for
// rollback. GUI thread only.
#pragma once

#include "lumivex/history/backup/CentralStoreDatabase.h"

namespace lvx {

class CCentralXMLImageHistoryDatabase : public CCentralStoreDatabase {
public:
    // Touches no file; the folder URI is cloned.
    static korvo::P<CCentralXMLImageHistoryDatabase> create(const korvo::IURI& databaseFolder);

    // Copies the database under a progress window, has the new folder kept,
    // switches to it and removes the old files; messages appear over the
    // owner.
    bool changeFolder(const korvo::IURI* folder, korvo::gui::IWindow* owner,
                      const DatabaseFolderKeeper& keepFolder) override;

private:
    explicit CCentralXMLImageHistoryDatabase(const korvo::IURI& databaseFolder);
};

}
