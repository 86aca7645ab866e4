// Owns the backup database of the running program: picks its folder (the
// one stored in the per-user registry, else "lumivexHistoryDataBase/" in
// the user's local application data), makes the smart database there, hands
// out the per-picture histories and lets the user move the database. Made
// once by the tool manager. GUI thread only.
#pragma once

#include "lumivex/history/ImageHistory.h"
#include "lumivex/history/backup/ImageHistoryDataBase.h"

#include "korvo/Object.h"

namespace korvo::gui {
class IWindow;
}

namespace lvx {

class CImageHistoryManager : public korvo::CObject {
public:
    // The smart database on the stored or the default folder, which is
    // created when missing (its error reaches the caller).
    CImageHistoryManager();
    // Over the given database.
    explicit CImageHistoryManager(korvo::P<IImageHistoryDataBase> database);

    // A new history of the picture on the database, over the original
    // picture itself (ImageHistory.h); none is kept.
    korvo::P<CImageHistory> getHistory(const korvo::IURI& picture, korvo::P<korvo::gui::IImage> original);
    const korvo::P<IImageHistoryDataBase>& getDataBase() const { return m_database; }
    // The database keeps the picture's backup, or a history entry with
    // edits: something an undo can go back from. A history file that cannot
    // be read is an error.
    bool hasUndoRecord(const korvo::IURI& picture);
    // The database lives in the default folder (paths compared exactly).
    bool isDefaultFolder();
    // Moves the database to the default folder, or to one the user chooses
    // in a folder dialog (cancelling changes nothing). The move stores the
    // new folder for the next start once it holds every file and before the
    // old files go; a folder that cannot be stored fails the move, and the
    // database stays where it was.
    void changeDatabaseFolder(bool resetToDefault, korvo::gui::IWindow* owner);

    static korvo::P<korvo::IURI> getDefaultFolder();

private:
    korvo::P<korvo::IURI> chooseFolder(korvo::gui::IWindow* owner);

    korvo::P<IImageHistoryDataBase> m_database;
};

}
