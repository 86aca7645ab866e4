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

#include "lumivex/history/CentralBackupStore.h"
#include "lumivex/history/ImageHistoryDataBase.h"

#include "korvo/Object.h"

namespace lvx {

class CCentralXMLImageHistoryDatabase : public korvo::CObject, public IImageHistoryDataBase {
public:
    // Touches no file; the folder URI is cloned.
    static korvo::P<CCentralXMLImageHistoryDatabase> create(const korvo::IURI& databaseFolder);

    bool hasCreatedFiles() override;
    void rollback() override;
    void removeAll() override;
    void addCreatedFile(const korvo::IURI* file) override;
    void removeBackup(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getBackup(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getHistoryFile(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getBackupFolder(const korvo::IURI* pictureFolder) override;
    korvo::P<korvo::IURI> createBackup(const korvo::IURI* picture, const korvo::IURI* source) override;
    korvo::P<korvo::IURI> createHistoryFile(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getFolder() override;
    // Copies the database under a progress window, switches to the new
    // folder and removes the old files; messages appear over the owner.
    bool changeFolder(const korvo::IURI* folder, korvo::gui::IWindow* owner) override;

private:
    explicit CCentralXMLImageHistoryDatabase(const korvo::IURI& databaseFolder);

    CCentralBackupStore m_store;
};

}
