// The per-folder backups of still older installations: a folder F of
// pictures keeps the untouched copies in "F/_Quillomar Lumivex Backup/" and
// one "history.ini" there for all of its pictures. This database only finds
// and removes them (the smart database never has it create anything); it has
// no folder of its own and never moves. GUI thread only.
#pragma once

#include "lumivex/history/backup/ImageHistoryDataBase.h"

#include "korvo/Object.h"

#include <vector>

namespace lvx {

class CLocalImageHistoryDataBase : public korvo::CObject, public IImageHistoryDataBase {
public:
    static korvo::P<CLocalImageHistoryDataBase> create();

    bool hasCreatedFiles() override;
    // Deletes the recorded files, then the recorded folders that hold
    // nothing or only "history.ini".
    void rollback() override;
    // The same as rollback: older backups that this run did not make stay.
    void removeAll() override;
    void addCreatedFile(const korvo::IURI* file) override;
    // Deletes the picture's backup copy (its errors reach the caller) and
    // takes the picture's section out of the shared "history.ini", which
    // stays with the other pictures' sections; a failed rewrite is logged.
    void removeBackup(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getBackup(const korvo::IURI* picture) override;
    // The folder's "history.ini", whether or not it holds the picture.
    korvo::P<korvo::IURI> getHistoryFile(const korvo::IURI* picture) override;
    // Null: new backups go to the central database.
    korvo::P<korvo::IURI> getBackupFolder(const korvo::IURI* pictureFolder) override;
    // The picture's per-folder copy, made from the source (the picture when
    // null) unless it exists.
    korvo::P<korvo::IURI> createBackup(const korvo::IURI* picture, const korvo::IURI* source) override;
    // Null: no history file is ever written here.
    korvo::P<korvo::IURI> createHistoryFile(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getFolder() override;
    bool changeFolder(const korvo::IURI* folder, korvo::gui::IWindow* owner,
                      const DatabaseFolderKeeper& keepFolder) override;

private:
    CLocalImageHistoryDataBase() = default;

    static korvo::P<korvo::IURI> backupFolderOf(const korvo::IURI& picture);
    static korvo::P<korvo::IURI> backupCopyOf(const korvo::IURI& picture);
    static korvo::P<korvo::IURI> historyFileOf(const korvo::IURI& picture);
    static bool holdsNothingButHistory(const korvo::IURI& folder);
    static void removeSectionOf(const korvo::IURI& picture, const korvo::IURI& historyFile);

    std::vector<korvo::P<korvo::IURI>> m_createdFiles;
    std::vector<korvo::P<korvo::IURI>> m_createdFolders;
};

}
