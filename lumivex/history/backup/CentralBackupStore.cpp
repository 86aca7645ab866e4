/*
 * Keeps picture backups and history files in a database folder, two levels down: a base folder
 * named after the picture folder's address, and in it a backup folder. The two sides point at each
 * other: an ID file beside the pictures names the backup folder, and "_sourceID" in the backup
 * folder holds the picture folder's address. Creating, bulk removal and rollback work under a
 * CDatabaseLock and then adopt the folder the lock reports, since the database can move. New files
 * and folders are recorded so that rollback can remove them.
 */
#include "lumivex/history/backup/CentralBackupStore.h"

#include "lumivex/history/backup/BackupNames.h"
#include "lumivex/history/backup/DatabaseLock.h"
#include "lumivex/history/backup/DatabaseTextFiles.h"
#include "lumivex/history/backup/FileSystemAccess.h"
#include "lumivex/util/ExceptionLog.h"
#include "lumivex/util/QuotedText.h"

#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/FileSystemManager.h"
#include "korvo/Log.h"
#include "korvo/StreamManager.h"
#include "korvo/System.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace lvx {

using korvo::IURI;
using korvo::P;
using korvo::String;

namespace {

constexpr uint32_t hiddenAttribute = 1;
// A symbolic link, in the attributes of a file-system entry.
constexpr uint32_t linkAttribute = 0x400;

// Built on first use, so it does not depend on the order in which static objects of different
// source files are set up.
const String& sourceIDFileName()
{
    static const String name("_sourceID");
    return name;
}

// The name as a path inside the folder: "%" and "#" stay part of it.
P<IURI> resolveName(const String& name, const IURI& folder)
{
    const P<IURI> relative = korvo::makeURI(name);
    return korvo::createRelativeURI(*relative, folder);
}

P<IURI> resolveFolderName(const String& name, const IURI& folder)
{
    // The closing slash marks a folder, so that names resolved against the result later land
    // inside it and not beside it. The name may itself span two levels, as the ID text does.
    return resolveName(concatLatin1(name, "/"), folder);
}

// The folders in the folder, links to folders left out.
std::vector<P<IURI>> subFoldersOf(const IURI& folder)
{
    // The list is complete before a caller acts on it, so removeAll can delete folders without
    // changing a listing it is still reading.
    std::vector<P<IURI>> folders;
    const P<korvo::IFileObjectCursor> cursor = requireFileSystem()->getFolderCursor(&folder);
    while (cursor->next()) {
        if (cursor->isFolder() && (cursor->getAttributes() & linkAttribute) == 0)
            folders.push_back(cursor->getURI());
    }
    return folders;
}

// True when the folder holds nothing, or nothing but "_sourceID".
bool holdsOnlySourceID(const IURI& folder)
{
    const P<korvo::IFileObjectCursor> cursor = requireFileSystem()->getFolderCursor(&folder);
    while (cursor->next()) {
        if (!cursor->getName().equals(sourceIDFileName()))
            return false;
    }
    return true;
}

String nativeFolderPath(const IURI& folder)
{
    String path = korvo::uriToNativePath(&folder, false);
    // With the closing slash a prefix comparison ends at a folder boundary: "/db/" is no prefix of
    // "/db2/x".
    if (!path->endsWithLatin1("/"))
        path.appendLatin1("/");
    return path;
}

}

// Rewrites the records below the old path and passes the others on unchanged, in the same order.
// With "/old/db/" and "/new/db/", a record "/old/db/b/1/x.jpg" becomes "/new/db/b/1/x.jpg". Both
// paths need their closing slash, as nativeFolderPath gives them.
std::vector<P<IURI>> movedRecords(const std::vector<P<IURI>>& records, const String& oldPath, const String& newPath)
{
    const P<korvo::ISystem> system = korvo::requireSystem();
    std::vector<P<IURI>> moved;
    for (const P<IURI>& record : records) {
        const String path = korvo::uriToNativePath(record.get(), false);
        moved.push_back(path->regionMatches(oldPath, 0) ? system->nativePathToURI(
                            concat(newPath, path.substring(oldPath.length(), path.length())))
                                                        : record);
    }
    return moved;
}

// The ID file name contains the current user's name, so users who share a picture folder each have
// an ID file of their own there.
CCentralBackupStore::CCentralBackupStore(const IURI& databaseFolder, String historyExtension, String logChannel)
    : m_databaseFolder(databaseFolder.clone())
    , m_backupIDFileName(backupIDFileName(korvo::requireSystem()->getUserName()))
    , m_historyExtension(std::move(historyExtension))
    , m_logChannel(std::move(logChannel))
{
}

bool CCentralBackupStore::hasCreatedFiles() const
{
    return !m_createdFiles.empty() || !m_createdFolders.empty();
}

void CCentralBackupStore::addCreatedFile(const IURI& file)
{
    m_createdFiles.push_back(file.clone());
}

// Switches the database without touching the records: what was created under the former folder is
// still rolled back there. followTo, in contrast, moves the records along.
void CCentralBackupStore::setFolder(const IURI& databaseFolder)
{
    m_databaseFolder = databaseFolder.clone();
}

void CCentralBackupStore::followTo(const IURI& databaseFolder)
{
    // Compared as native paths, so another spelling of the address that leads to the same path
    // changes nothing.
    const String oldPath = nativeFolderPath(*m_databaseFolder);
    const String newPath = nativeFolderPath(databaseFolder);
    if (newPath.equals(oldPath))
        return;
    log(concat(concat(String("Following the database from "), oldPath), concat(String(" to "), newPath)));
    // The records must move with the folder, or rollback would look for the created files in the
    // old place.
    m_createdFiles = movedRecords(m_createdFiles, oldPath, newPath);
    m_createdFolders = movedRecords(m_createdFolders, oldPath, newPath);
    m_databaseFolder = databaseFolder.clone();
}

void CCentralBackupStore::followMoves()
{
    // A failure is only logged and the known folder stays in use, so a lookup can still go on.
    try {
        followTo(*currentDatabaseFolder(*m_databaseFolder));
    } catch (const korvo::CException& exception) {
        logException(exception, String("finding the moved database"));
    }
}

void CCentralBackupStore::log(const String& text) const
{
    korvo::logInfo(m_logChannel, text);
}

P<IURI> CCentralBackupStore::getBackupBaseFolder(const IURI& pictureFolder) const
{
    // Depends only on the address text and the database folder, so the same picture folder reached
    // by another address gets another base folder.
    return resolveFolderName(backupBaseFolderName(pictureFolder.getText()), *m_databaseFolder);
}

String CCentralBackupStore::readBackupIDFile(const IURI& pictureFolder)
{
    const P<IURI> file = resolveName(m_backupIDFileName, pictureFolder);
    try {
        return readTextFile(*file, maxBackupIDLength);
    } catch (const korvo::CException& exception) {
        logException(exception, quoted("reading backup ID file ('", file->getText(), "')"));
        // The null text makes findBackupFolder fall back on the search by source ID.
        return String();
    }
}

String CCentralBackupStore::readSourceIDFile(const IURI& backupFolder)
{
    const P<IURI> file = resolveName(sourceIDFileName(), backupFolder);
    try {
        return readTextFile(*file, noTextLimit);
    } catch (const korvo::CException& exception) {
        logException(exception, quoted("reading backup source ID file ('", file->getText(), "')"));
        // The null text tells removeBackupFolder that no picture folder is known, and the search
        // simply moves on to the next folder.
        return String();
    }
}

void CCentralBackupStore::writeBackupIDFile(const IURI& pictureFolder, const String& text)
{
    const P<IURI> file = resolveName(m_backupIDFileName, pictureFolder);
    // An ID file that already has the right text is not rewritten. Unlike in readBackupIDFile, a
    // failure to read goes to the caller.
    if (!text.equals(readTextFile(*file, maxBackupIDLength)))
        writeTextFile(*file, text);
    // A file that cannot be hidden still leads to the backups.
    try {
        const P<korvo::IFileObject> object = requireFileSystem()->getFileObject(file.get());
        const uint32_t attributes = object->getAttributes();
        // The bit is added to the attributes already there, so the others survive.
        if ((attributes & hiddenAttribute) == 0)
            object->setAttributes(attributes | hiddenAttribute);
    } catch (const korvo::CException& exception) {
        logException(exception, quoted("hiding backup ID file ('", file->getText(), "')"));
    }
}

void CCentralBackupStore::writeSourceIDFile(const IURI& backupFolder, const String& text)
{
    const P<IURI> file = resolveName(sourceIDFileName(), backupFolder);
    // Read without a limit, because this is a whole folder address and not an ID text of bounded
    // length.
    if (!text.equals(readTextFile(*file, noTextLimit)))
        writeTextFile(*file, text);
}

// Tries the ID file first and then searches by source ID. A well-formed ID that points into the
// database settles the matter: if its folder is gone the result is null, without a search, and
// findOrCreateBackupFolder then makes a new one.
P<IURI> CCentralBackupStore::findBackupFolder(const IURI& pictureFolder)
{
    followMoves();
    const String text = readBackupIDFile(pictureFolder);
    // The text comes from the picture folder: only a backup folder in a base
    // folder right under the database folder counts.
    if (text.isNotNull() && isBackupIDText(text)) {
        // The text holds both levels, so two steps up from the candidate must lead back to the
        // database folder.
        const P<IURI> candidate = resolveFolderName(text, *m_databaseFolder);
        const P<IURI> base = candidate->getFolderURI();
        const P<IURI> database = base ? base->getFolderURI() : nullptr;
        if (database && nativeFolderPath(*database).equals(nativeFolderPath(*m_databaseFolder)))
            return korvo::requireSystem()->folderExists(candidate.get()) ? candidate : nullptr;
    }
    // Reached when the ID text is absent or does not qualify. The base folder's name follows from
    // the address, so only that one folder needs searching.
    const P<IURI> base = getBackupBaseFolder(pictureFolder);
    if (!korvo::requireSystem()->folderExists(base.get()))
        return nullptr;
    return searchBackupFolderBySourceID(*base, pictureFolder.getText());
}

P<IURI> CCentralBackupStore::searchBackupFolderBySourceID(const IURI& baseFolder, const String& text)
{
    try {
        for (const P<IURI>& folder : subFoldersOf(baseFolder)) {
            // The full address is compared, because different addresses can share one base folder
            // when both their endings and their hashes agree.
            if (text.equals(readSourceIDFile(*folder)))
                return folder;
        }
    } catch (const korvo::CException& exception) {
        logException(exception,
                     concatLatin1(concat(String("searching for backup sub folder with source id '"), text), "'."));
    }
    // A failed listing ends here as well, so the caller cannot tell it from a search without a
    // match.
    return nullptr;
}

P<IURI> CCentralBackupStore::getBackupFolder(const IURI& pictureFolder)
{
    // The lock comes before the lookup, so that two processes do not both find nothing and each
    // create a folder for the same pictures.
    const CDatabaseLock lock(*m_databaseFolder, m_logChannel);
    followTo(*lock.getFolder());
    return findOrCreateBackupFolder(pictureFolder);
}

P<IURI> CCentralBackupStore::findOrCreateBackupFolder(const IURI& pictureFolder)
{
    P<IURI> folder = findBackupFolder(pictureFolder);
    if (!folder)
        folder = createBackupFolder(pictureFolder);
    // Done for a found folder too: one found through its source ID gets a matching ID file, and
    // one found through its ID file gets the current address as its source ID.
    writeIDFiles(pictureFolder, *folder);
    return folder;
}

P<IURI> CCentralBackupStore::createBackupFolder(const IURI& pictureFolder)
{
    const P<korvo::ISystem> system = korvo::requireSystem();
    const P<IURI> base = getBackupBaseFolder(pictureFolder);
    if (!system->folderExists(base.get())) {
        log(quoted("Creating backup base folder '", base->getText(), "'."));
        system->createFolder(base.get(), false);
        // Recorded ahead of the backup folder inside it. rollback goes through the list backwards
        // and relies on this order to remove the inner folder first. A base folder that was there
        // before is not recorded and so is not rolled back.
        m_createdFolders.push_back(base);
    }
    P<IURI> folder = system->createUniqueFolder(base.get(), String::emptyUTF8(), String::emptyUTF8());
    m_createdFolders.push_back(folder);
    log(quoted("Created backup folder '", folder->getText(), "'."));
    return folder;
}

void CCentralBackupStore::writeIDFiles(const IURI& pictureFolder, const IURI& backupFolder)
{
    const P<IURI> base = backupFolder.getFolderURI();
    // The text is "<base>/<backup>", the form that isBackupIDText accepts and findBackupFolder
    // resolves against the database folder.
    writeBackupIDFile(pictureFolder, concat(concatLatin1(base->getName(), "/"), backupFolder.getName()));
    writeSourceIDFile(backupFolder, pictureFolder.getText());
}

P<IURI> CCentralBackupStore::findFileOfPicture(const IURI& picture, const String& fileName)
{
    const P<IURI> pictureFolder = picture.getFolderURI();
    if (!pictureFolder)
        return nullptr;
    const P<IURI> folder = findBackupFolder(*pictureFolder);
    if (!folder)
        return nullptr;
    P<IURI> file = resolveName(fileName, *folder);
    // Null here means that the folder is known but holds no regular file of that name; callers get
    // the same answer when there is no backup folder.
    return isRegularFile(*file) ? file : nullptr;
}

P<IURI> CCentralBackupStore::getBackup(const IURI& picture)
{
    return findFileOfPicture(picture, picture.getFileName());
}

P<IURI> CCentralBackupStore::getHistoryFile(const IURI& picture)
{
    // The extension is added to the full file name, so "a.jpg" and "a.png" have separate
    // histories.
    return findFileOfPicture(picture, concat(picture.getFileName(), m_historyExtension));
}

P<IURI> CCentralBackupStore::createBackup(const IURI& picture, const IURI* source)
{
    // Held until the copy is in the folder: until then another process
    // could roll the folder back as empty.
    const CDatabaseLock lock(*m_databaseFolder, m_logChannel);
    followTo(*lock.getFolder());
    // Checked under the lock, so a backup that another process made during the wait is found. An
    // existing backup is returned as it is, even when a source is given.
    if (P<IURI> existing = getBackup(picture))
        return existing;
    log(quoted("Creating backup of '", picture.getText(), "'."));
    try {
        const P<korvo::ISystem> system = korvo::requireSystem();
        const P<IURI> pictureFolder = picture.getFolderURI();
        const P<IURI> folder = findOrCreateBackupFolder(*pictureFolder);
        // Only the content and the creation time come from the source; the backup is still filed
        // under the picture's folder and name.
        const IURI& from = source ? *source : picture;
        P<IURI> target = resolveName(picture.getFileName(), *folder);
        log(concat(quoted("Copying '", from.getText(), "' to '"), quoted("", target->getText(), "'.")));
        system->copyFile(&from, target.get(), false);
        // Recorded at once, so that rollback removes it whatever follows.
        m_createdFiles.push_back(target);
        log(String("Updating 'created time'."));
        const P<korvo::IFileSystemManager> fileSystem = requireFileSystem();
        // A copy is a new file with a creation time of its own, so the original's is carried over.
        // If this fails, the copy is already recorded and rollback can remove it.
        const int64_t creationTime = fileSystem->getFileObject(&from)->getCreationTime();
        fileSystem->getFileObject(target.get())->setCreationTime(creationTime);
        log(String("Finished backup."));
        return target;
    } catch (const korvo::CException& exception) {
        logException(exception, String("creating backup"));
        // Nothing is undone here: folders and files made so far stay recorded until rollback is
        // called.
        throw;
    }
}

P<IURI> CCentralBackupStore::createHistoryFile(const IURI& picture)
{
    const CDatabaseLock lock(*m_databaseFolder, m_logChannel);
    followTo(*lock.getFolder());
    // Asked before anything is created. An older history file is returned without being recorded,
    // as rollback would otherwise delete a history that was there before.
    const bool existed = getHistoryFile(picture) != nullptr;
    const P<IURI> pictureFolder = picture.getFolderURI();
    // Also run when the file exists, which brings both ID files up to date.
    const P<IURI> folder = findOrCreateBackupFolder(*pictureFolder);
    P<IURI> file = resolveName(concat(picture.getFileName(), m_historyExtension), *folder);
    if (existed)
        return file;
    // Created empty and recorded, so that rollback removes it; the writer
    // replaces it in one step.
    const P<korvo::IStreamManager> streams = korvo::IStreamManager::global;
    if (!streams)
        throw korvo::CError(String("No stream manager."));
    streams->openIOStream(file.get(), korvo::shareRead, korvo::EOpenMode::openOrCreate)->close();
    m_createdFiles.push_back(file);
    return file;
}

// Removes the backup and the history file, either of which may be absent. The backup folder stays
// with its source ID, even if nothing else is left in it.
void CCentralBackupStore::removeBackup(const IURI& picture)
{
    const P<korvo::ISystem> system = korvo::requireSystem();
    if (const P<IURI> backup = getBackup(picture))
        system->deleteFile(backup.get());
    if (const P<IURI> history = getHistoryFile(picture))
        system->deleteFile(history.get());
}

void CCentralBackupStore::removeBackupFolder(const IURI& backupFolder)
{
    const P<korvo::ISystem> system = korvo::requireSystem();
    // Has to be read before the tree goes, since the file lies inside it and is the way back to
    // the picture folder.
    const String source = readSourceIDFile(backupFolder);
    system->deleteFolderTree(&backupFolder);
    if (source.isNull())
        return;
    const P<IURI> pictureFolder = korvo::createURI(source);
    // Only a local folder that still exists is visited; for a picture folder that is gone or has
    // another kind of address, the work ends with the backup folder.
    if (!pictureFolder->hasScheme(String("file")) || !system->folderExists(pictureFolder.get()))
        return;
    // The name is the current user's, so ID files of other users in that folder remain.
    const P<IURI> idFile = resolveName(m_backupIDFileName, *pictureFolder);
    if (isRegularFile(*idFile))
        system->deleteFile(idFile.get());
}

// Moves are followed first, so that the check for existence looks at the present folder. No result
// means that there is no database to lock, and callers go on without one.
std::optional<CDatabaseLock> CCentralBackupStore::lockOfExistingDatabase()
{
    followMoves();
    if (!korvo::requireSystem()->folderExists(m_databaseFolder.get()))
        return std::nullopt;
    // The lock is built directly inside the optional, so it need not be copied or moved.
    return std::optional<CDatabaseLock>(std::in_place, *m_databaseFolder, m_logChannel);
}

// A regular "_sourceID" file is the mark by which removeAll recognises a backup folder.
bool CCentralBackupStore::isBackupFolder(const IURI& folder)
{
    const P<IURI> sourceID = resolveName(sourceIDFileName(), folder);
    return isRegularFile(*sourceID);
}

void CCentralBackupStore::removeAll()
{
    const P<korvo::ISystem> system = korvo::requireSystem();
    const std::optional<CDatabaseLock> lock = lockOfExistingDatabase();
    if (lock)
        followTo(*lock->getFolder());
    for (const P<IURI>& base : subFoldersOf(*m_databaseFolder)) {
        // Only folders with the shape of a base folder name are entered, and in them only marked
        // backup folders are deleted, so other content of the database folder stays.
        if (!isBackupBaseFolderName(base->getName()))
            continue;
        for (const P<IURI>& folder : subFoldersOf(*base)) {
            if (isBackupFolder(*folder))
                removeBackupFolder(*folder);
        }
        // Anything left in the base folder keeps it, such as a subfolder without the mark.
        if (holdsNothing(*base))
            system->deleteFolder(base.get());
    }
    // The records are dropped, so a later rollback has nothing to undo.
    m_createdFiles.clear();
    m_createdFolders.clear();
}

// Deletes the recorded files first and the folders after them, because a folder only qualifies
// once nothing but its source ID is left.
void CCentralBackupStore::rollback()
{
    const P<korvo::ISystem> system = korvo::requireSystem();
    const std::optional<CDatabaseLock> lock = lockOfExistingDatabase();
    if (lock)
        followTo(*lock->getFolder());
    // One file or folder that cannot go does not keep the others.
    for (const P<IURI>& file : m_createdFiles) {
        try {
            system->deleteFile(file.get());
        } catch (const korvo::CException& exception) {
            logException(exception, quoted("rolling back file '", file->getText(), "'"));
        }
    }
    m_createdFiles.clear();
    // Backwards, so that a backup folder goes before the base folder that was recorded ahead of
    // it; the base folder is then empty unless others use it.
    for (auto folder = m_createdFolders.rbegin(); folder != m_createdFolders.rend(); ++folder) {
        try {
            // A folder that has meanwhile received other files stays. Removing one also takes the
            // ID file out of the picture folder, so no ID is left pointing to a missing folder.
            if (system->folderExists(folder->get()) && holdsOnlySourceID(**folder))
                removeBackupFolder(**folder);
        } catch (const korvo::CException& exception) {
            logException(exception, quoted("rolling back folder '", (*folder)->getText(), "'"));
        }
    }
    // Cleared even when something could not be removed, so a second call does not try those
    // entries again.
    m_createdFolders.clear();
}

}
