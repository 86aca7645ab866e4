// The central database of older installations: the same database folder,
// backup folders, backup copies, "_sourceID" and backup-ID files as the
// central XML database, but each picture's history is "<picture>.ini".
// The smart database asks it for backups and history files that the XML
// database lacks and has it remove them; it never moves. GUI thread only.
#pragma once

#include "lumivex/history/CentralBackupStore.h"
#include "lumivex/history/ImageHistoryDataBase.h"

#include "korvo/Object.h"

namespace lvx {

class CCentralImageHistoryDataBase : public korvo::CObject, public IImageHistoryDataBase {
public:
    // Touches no file; the folder URI is cloned.
    static korvo::P<CCentralImageHistoryDataBase> create(const korvo::IURI& databaseFolder);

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
    // Stays in the folder it was made on: false, nothing moves.
    bool changeFolder(const korvo::IURI* folder, korvo::gui::IWindow* owner) override;

private:
    explicit CCentralImageHistoryDataBase(const korvo::IURI& databaseFolder);

    CCentralBackupStore m_store;
};

}
