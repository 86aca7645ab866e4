// The central database of older installations: the same database folder,
// backup folders, backup copies, "_sourceID" and backup-ID files as the
// central XML database, but each picture's history is "<picture>.ini".
// The smart database asks it for backups and history files that the XML
// database lacks and has it remove them; it never moves. GUI thread only.
#pragma once

#include "lumivex/history/backup/CentralStoreDatabase.h"

namespace lvx {

class CCentralImageHistoryDataBase : public CCentralStoreDatabase {
public:
    // Touches no file; the folder URI is cloned.
    static korvo::P<CCentralImageHistoryDataBase> create(const korvo::IURI& databaseFolder);

    // Stays in the folder it was made on: false, nothing moves.
    bool changeFolder(const korvo::IURI* folder, korvo::gui::IWindow* owner,
                      const DatabaseFolderKeeper& keepFolder) override;

private:
    explicit CCentralImageHistoryDataBase(const korvo::IURI& databaseFolder);
};

}
