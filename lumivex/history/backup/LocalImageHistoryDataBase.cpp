/*
 * Maps a picture to its copy and its history file in a fixed subfolder beside it, and answers with
 * them only when they exist on disk. The paths are worked out anew on each call; the only state is
 * two lists, of the files and of the folders recorded in this run. createBackup adds what it makes
 * to both, addCreatedFile adds to the first, and rollback works through them and empties them.
 * removeBackup goes by the picture and not by the lists, so it also reaches copies from earlier
 * runs.
 */
#include "lumivex/history/backup/LocalImageHistoryDataBase.h"

#include "lumivex/history/backup/CaseTwinSections.h"
#include "lumivex/history/backup/DatabaseArguments.h"
#include "lumivex/history/backup/FileSystemAccess.h"
#include "lumivex/history/backup/IniSectionRemoval.h"
#include "lumivex/util/ExceptionLog.h"
#include "lumivex/util/NativePath.h"

#include "korvo/FileSystem.h"
#include "korvo/System.h"

#include <string>

namespace lvx {

using korvo::IURI;
using korvo::P;
using korvo::String;

namespace {

// The trailing slash marks a folder: names resolved against it land inside it, not beside it.
const char* const backupFolderName = "_Quillomar Lumivex Backup/";
const char* const historyFileName = "history.ini";

P<IURI> resolved(const String& name, const IURI& folder)
{
    return korvo::createRelativeURI(*korvo::makeURI(name), folder);
}

}

P<CLocalImageHistoryDataBase> CLocalImageHistoryDataBase::create()
{
    return korvo::adopt(new CLocalImageHistoryDataBase);
}

P<IURI> CLocalImageHistoryDataBase::backupFolderOf(const IURI& picture)
{
    return resolved(String(backupFolderName), *picture.getFolderURI());
}

// For "F/a.jpg" this is "F/_Quillomar Lumivex Backup/a.jpg": the copy keeps the picture's file
// name, so the folder needs no index.
P<IURI> CLocalImageHistoryDataBase::backupCopyOf(const IURI& picture)
{
    return resolved(picture.getFileName(), *backupFolderOf(picture));
}

P<IURI> CLocalImageHistoryDataBase::historyFileOf(const IURI& picture)
{
    return resolved(String(historyFileName), *backupFolderOf(picture));
}

bool CLocalImageHistoryDataBase::hasCreatedFiles()
{
    return !m_createdFiles.empty() || !m_createdFolders.empty();
}

// The first entry with another name settles the answer as false. An empty folder, or a null
// cursor, counts as holding nothing else.
bool CLocalImageHistoryDataBase::holdsNothingButHistory(const IURI& folder)
{
    const P<korvo::IFileObjectCursor> cursor = requireFileSystem()->getFolderCursor(&folder);
    while (cursor && cursor->next()) {
        if (!cursor->getName().equals(String(historyFileName)))
            return false;
    }
    return true;
}

void CLocalImageHistoryDataBase::rollback()
{
    // The files must go before the folders: a copy still lying in its folder would make
    // holdsNothingButHistory refuse that folder. A folder that also holds something unrecorded
    // stays, though it is dropped from the list.
    const P<korvo::ISystem> system = korvo::requireSystem();
    for (const P<IURI>& file : m_createdFiles)
        system->deleteFile(file.get());
    m_createdFiles.clear();
    for (const P<IURI>& folder : m_createdFolders) {
        if (system->folderExists(folder.get()) && holdsNothingButHistory(*folder))
            system->deleteFolderTree(folder.get());
    }
    m_createdFolders.clear();
}

void CLocalImageHistoryDataBase::removeAll()
{
    rollback();
}

void CLocalImageHistoryDataBase::addCreatedFile(const IURI* file)
{
    // The list keeps a clone, so it does not depend on the caller's object afterwards.
    m_createdFiles.push_back(requiredURI(file, "file", "CLocalImageHistoryDataBase::addCreatedFile").clone());
}

void CLocalImageHistoryDataBase::removeBackup(const IURI* picture)
{
    const IURI& checked = requiredURI(picture, "picture", "CLocalImageHistoryDataBase::removeBackup");
    // The copy goes before the section, so an error while deleting it leaves the picture's history
    // entry in place.
    if (const P<IURI> backup = getBackup(&checked))
        korvo::requireSystem()->deleteFile(backup.get());
    // Without its section a restored picture starts with no edits again.
    if (const P<IURI> history = getHistoryFile(&checked))
        removeSectionOf(checked, *history);
}

void CLocalImageHistoryDataBase::removeSectionOf(const IURI& picture, const IURI& historyFile)
{
    // A false result is turned into an exception so that it reaches the log by the same way as an
    // error from the path conversion. Neither leaves this method, so removing a backup succeeds
    // even when the entry stays behind.
    try {
        const String path = korvo::uriToNativePath(&historyFile, false);
        // The case twins are passed along because the section lookup falls back to a name
        // differing only in case: without them, removing "a.jpg" could take out the section of
        // "A.jpg".
        if (!removeIniSection(utf8PathOf(path), iniSectionNameOf(picture.getFileName()),
                              caseTwinSectionsOf(picture)))
            throw korvo::CError(concatLatin1(prependLatin1("The file '", path), "' could not be rewritten."));
    } catch (const korvo::CException& error) {
        logException(error, String("removing the picture's entry from 'history.ini'"));
    }
}

P<IURI> CLocalImageHistoryDataBase::getBackup(const IURI* picture)
{
    P<IURI> copy = backupCopyOf(requiredURI(picture, "picture", "CLocalImageHistoryDataBase::getBackup"));
    return korvo::requireSystem()->fileExists(copy.get()) ? copy : nullptr;
}

P<IURI> CLocalImageHistoryDataBase::getHistoryFile(const IURI* picture)
{
    P<IURI> file = historyFileOf(requiredURI(picture, "picture", "CLocalImageHistoryDataBase::getHistoryFile"));
    return korvo::requireSystem()->fileExists(file.get()) ? file : nullptr;
}

P<IURI> CLocalImageHistoryDataBase::getBackupFolder(const IURI*)
{
    return nullptr;
}

P<IURI> CLocalImageHistoryDataBase::createBackup(const IURI* picture, const IURI* source)
{
    const IURI& checked = requiredURI(picture, "picture", "CLocalImageHistoryDataBase::createBackup");
    const P<korvo::ISystem> system = korvo::requireSystem();
    P<IURI> target = backupCopyOf(checked);
    // An existing copy is returned as it is and not recorded, so it is never overwritten and
    // rollback leaves it alone.
    if (system->fileExists(target.get()))
        return target;
    const P<IURI> folder = backupFolderOf(checked);
    // Only a folder made here is recorded: rollback must never take away an
    // older installation's folder with its "history.ini".
    if (!system->folderExists(folder.get())) {
        system->createFolder(folder.get(), false);
        // Recorded before the copying starts, so that a failed copy still leaves the new folder to
        // rollback.
        m_createdFolders.push_back(folder);
    }
    const IURI* from = source ? source : &checked;
    system->copyFile(from, target.get(), false);
    const P<korvo::IFileSystemManager> fileSystem = requireFileSystem();
    // The copy is given the creation time of the file it was made from, which is the source when
    // there is one and the picture otherwise.
    fileSystem->getFileObject(target.get())->setCreationTime(fileSystem->getFileObject(from)->getCreationTime());
    m_createdFiles.push_back(target);
    return target;
}

P<IURI> CLocalImageHistoryDataBase::createHistoryFile(const IURI*)
{
    return nullptr;
}

P<IURI> CLocalImageHistoryDataBase::getFolder()
{
    return nullptr;
}

bool CLocalImageHistoryDataBase::changeFolder(const IURI*, korvo::gui::IWindow*, const DatabaseFolderKeeper&)
{
    return false;
}

}
