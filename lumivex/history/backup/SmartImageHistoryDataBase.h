// The one history database the program talks to. It puts the three storages
// behind one interface and decides, operation by operation, which of them is
// asked: reading falls through from the central XML database to the central
// ini database of older installations to the per-folder backups of still
// older ones; writing goes to the central XML database only; removing goes
// to all three, in that order. A member's error ends the operation at once
// and reaches the caller. GUI thread only.
#pragma once

#include "lumivex/history/backup/ImageHistoryDataBase.h"

#include "korvo/Object.h"

namespace lvx {

class CSmartImageHistoryDataBase : public korvo::CObject, public IImageHistoryDataBase {
public:
    // The three storages on the database folder (the per-folder one has no
    // folder).
    static korvo::P<CSmartImageHistoryDataBase> create(const korvo::IURI& databaseFolder);
    // Over the given members, in the order in which they are asked.
    static korvo::P<CSmartImageHistoryDataBase> create(korvo::P<IImageHistoryDataBase> centralXml,
                                                       korvo::P<IImageHistoryDataBase> centralIni,
                                                       korvo::P<IImageHistoryDataBase> local);

    bool hasCreatedFiles() override;
    void rollback() override;
    void removeAll() override;
    void addCreatedFile(const korvo::IURI* file) override;
    void removeBackup(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getBackup(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getHistoryFile(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getBackupFolder(const korvo::IURI* pictureFolder) override;
    // Always made by the central XML database. Without a source, a backup
    // that only an older storage holds is the source: it still is the
    // untouched picture, while the picture file may carry the edits.
    korvo::P<korvo::IURI> createBackup(const korvo::IURI* picture, const korvo::IURI* source) override;
    korvo::P<korvo::IURI> createHistoryFile(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getFolder() override;
    // Moves the central XML database only; the ini database keeps reading
    // the folder it was made on until the next start.
    bool changeFolder(const korvo::IURI* folder, korvo::gui::IWindow* owner,
                      const DatabaseFolderKeeper& keepFolder) override;

private:
    CSmartImageHistoryDataBase(korvo::P<IImageHistoryDataBase> centralXml,
                               korvo::P<IImageHistoryDataBase> centralIni, korvo::P<IImageHistoryDataBase> local);

    korvo::P<IImageHistoryDataBase> m_centralXml;
    korvo::P<IImageHistoryDataBase> m_centralIni;
    korvo::P<IImageHistoryDataBase> m_local;
};

}
