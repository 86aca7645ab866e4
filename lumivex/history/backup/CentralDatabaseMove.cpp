/*
 * Moves the central backup database in two phases, so that the old folder stays complete until the
 * new one can take over. run() checks the target, takes the database lock and has collectFiles()
 * fill m_files and m_folders, which then drive both the copying and the deletion of the old files.
 * copyFiles() and createFolder() record what they made in m_copiedFiles and m_createdFolders, from
 * which removeCopies() undoes a cancelled or failed move. The turning point is the call of
 * m_keepFolder: an error before it undoes the copies, while an error in deleting the old files is
 * told but leaves the move done.
 */
#include "lumivex/history/backup/CentralDatabaseMove.h"

#include "lumivex/history/backup/BatchedFileCopy.h"
#include "lumivex/history/backup/DatabaseLock.h"
#include "lumivex/history/backup/DatabaseMoveProgress.h"
#include "lumivex/history/backup/FileSystemAccess.h"
#include "lumivex/history/backup/HistoryDataBasePath.h"
#include "lumivex/util/ExceptionLog.h"
#include "lumivex/util/NativePath.h"

#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/FileSystemManager.h"
#include "korvo/Log.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/gui/window/Window.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <utility>

namespace lvx {

using korvo::IURI;
using korvo::P;
using korvo::String;

namespace {

// A symbolic link, in the attributes of a file-system entry.
constexpr uint32_t reparseLinkAttribute = 0x400;
// Without a separator, since databasePathIn() compares it as a bare name and adds the "/" itself
// when it appends it.
constexpr const char* databaseFolderName = "lumivexHistoryDataBase";

const String& channel()
{
    static const String name("changeCentralDataBaseFolder");
    return name;
}

void log(const String& text)
{
    korvo::logInfo(channel(), text);
}

String logText(const char* label, const String& value)
{
    return concat(String(label), value);
}

String decimal(uint64_t value)
{
    return String::fromLatin1(std::to_string(value).c_str());
}

// Shows the progress (if any) over its owner and disables the owner while
// the copy runs; hides the progress and enables the owner again however it
// ends.
class CShownProgress {
public:
    // Neither pointer is owned and both may be null; what they point to must outlive this object,
    // whose destructor uses them again.
    CShownProgress(IDatabaseMoveProgress* progress, korvo::gui::IWindow* owner)
        : m_progress(progress)
        , m_owner(owner)
    {
        if (m_progress)
            m_progress->setVisible(true);
        if (m_owner)
            m_owner->setEnabled(false);
    }
    ~CShownProgress()
    {
        if (m_progress)
            m_progress->setVisible(false);
        if (m_owner)
            m_owner->setEnabled(true);
    }
    // A copy's destructor would hide the progress and enable the owner while files are still being
    // copied.
    CShownProgress(const CShownProgress&) = delete;
    CShownProgress& operator=(const CShownProgress&) = delete;

private:
    IDatabaseMoveProgress* m_progress;
    korvo::gui::IWindow* m_owner;
};

enum class EBox { information, error };

// A box that cannot be shown is logged: the move's outcome stands.
void tell(korvo::gui::IWindow* owner, EBox kind, const char* key, const String& text)
{
    const String title = kind == EBox::error ? korvo::localize(String("lvx.Error.Title"), String("Error"))
                                             : korvo::localize(String("lvx.Info.Title"), String("Information"));
    try {
        korvo::gui::showMessageBox(owner, title, text, korvo::gui::messageBoxInformation, korvo::gui::messageBoxOk);
    } catch (const korvo::CException& exception) {
        logException(exception, concat(String("showing message "), String(key)));
    }
}

// The key serves twice: it looks up the localized text and names the box in the log when it cannot
// be shown.
void tell(korvo::gui::IWindow* owner, EBox kind, const char* key, const char* defaultText)
{
    tell(owner, kind, key, korvo::localize(String(key), String(defaultText)));
}

// The prefix tests and replacements below depend on this ending: "/a/db" is a prefix of "/a/db2",
// but "/a/db/" is not one of "/a/db2/".
String withSeparator(String path)
{
    if (!path->endsWithLatin1("/"))
        path.appendLatin1("/");
    return path;
}

String nativeMoveFolderPath(const IURI& folder)
{
    return withSeparator(korvo::uriToNativePath(&folder, false));
}

// A chosen folder whose name does not end with the database folder's name
// (compared ignoring case) gets the database folder inside it.
String databasePathIn(const String& chosenPath)
{
    const String stem(databaseFolderName);
    const int32_t length = chosenPath.length();
    const int32_t stemLength = stem.length();
    if (length > stemLength) {
        // The path ends in "/", so the name is compared one character before the end. The name has
        // 22 characters: "/p/lumivexHistoryDataBase/" has 26, the comparison starts at 26 - 22 - 1
        // = 3, and the path is kept. "/data/pics/" is too short to hold the name and becomes
        // "/data/pics/lumivexHistoryDataBase/".
        const int32_t from = std::max(length - stemLength - 1, 0);
        if (chosenPath->equalsIgnoreCase(stem, from, stemLength))
            return chosenPath;
    }
    return concatLatin1(concat(chosenPath, stem), "/");
}

// The path with symbolic links of its existing part resolved, ending in "/".
std::string canonicalFolder(const String& path)
{
    std::error_code error;
    // weakly_canonical accepts a path whose last parts do not exist yet, as is usual for a new
    // target. On an error the path is compared as it was given.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(utf8PathOf(path), error);
    std::string text = (error ? std::filesystem::path(utf8PathOf(path)) : canonical).string();
    if (text.empty() || text.back() != '/')
        text.push_back('/');
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Maps a file of the old database to its place in the new one: with "/old/" and "/new/",
// "/old/f/a.jpg" becomes "/new/f/a.jpg". Both prefixes must end in "/". A path that does not begin
// with the old prefix throws, which fails the move instead of writing to a wrong place.
String replacedPrefix(const String& path, const String& oldPrefix, const String& newPrefix)
{
    if (!path->regionMatches(oldPrefix, 0))
        throw korvo::CError(concat(String("Path outside the database: "), path));
    return concat(newPrefix, path.substring(oldPrefix.length(), path.length()));
}

String fixedTwoDecimals(double value)
{
    char buffer[64] = {};
    // to_chars ignores the locale, so the decimal sign is a point everywhere. It writes no
    // terminating null; the last byte of the buffer is held back for the one set below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, 2);
    *result.ptr = '\0';
    return String::fromLatin1(buffer);
}

}

String neededSpaceText(uint64_t bytes)
{
    const double kilobytes = static_cast<double>(bytes) / 1024.0;
    // Exactly 1024 kB still counts as kB: 1048576 bytes give "1024.00 kB", and 1572864 bytes give
    // "1.50 MB".
    if (kilobytes > 1024.0)
        return concatLatin1(fixedTwoDecimals(kilobytes / 1024.0), " MB");
    return concatLatin1(fixedTwoDecimals(kilobytes), " kB");
}

CCentralDatabaseMove::CCentralDatabaseMove(CCentralBackupStore& store, korvo::gui::IWindow* owner,
                                           DatabaseFolderKeeper keepFolder)
    : m_store(store)
    , m_owner(owner)
    , m_keepFolder(std::move(keepFolder))
{
}

// Each run needs a new object: the lists and m_cancelled are filled here and not reset. A
// korvo::CException inside the try block is told and answered with false; one thrown before it
// reaches the caller.
bool CCentralDatabaseMove::run(const IURI& chosenFolder)
{
    const P<korvo::ISystem> system = korvo::requireSystem();
    // Another program may have moved the database since this one looked.
    m_store.followMoves();
    // A clone, because setFolder() gives the store another folder while the old one is still
    // needed for the deletion or for the way back.
    const P<IURI> oldFolder = m_store.getFolder()->clone();
    bool failed = false;
    try {
        const String oldPath = nativeMoveFolderPath(*oldFolder);
        const String chosenPath = nativeMoveFolderPath(chosenFolder);
        log(concat(concat(logText("move Database from ", oldPath), String(" to ")), chosenPath));
        const P<IURI> newFolder = system->nativePathToURI(databasePathIn(chosenPath));
        const String newPath = nativeMoveFolderPath(*newFolder);
        const std::string oldCanonical = canonicalFolder(oldPath);
        const std::string newCanonical = canonicalFolder(newPath);
        // Compared with links resolved, so that another path to the same folder is recognized as
        // the database's own.
        if (newCanonical == oldCanonical) {
            log(String("same DirectorySelected"));
            tell(m_owner, EBox::information, "lvx.infoSameDirectorySelected",
                 "The database is already located in the selected folder.");
            return false;
        }
        // Copying into the database's own tree, or deleting a tree that holds the copies, would
        // mix old and new files. Both texts end in "/", so the sibling "/a/db2/" is not taken for
        // a folder inside "/a/db/".
        if (startsWith(newCanonical, oldCanonical) || startsWith(oldCanonical, newCanonical)) {
            log(String("nested DirectorySelected"));
            tell(m_owner, EBox::error, "lvx.errorSelectDataBaseFolder.nestedFolder",
                 "The database cannot be moved into a folder inside it, nor into a folder that holds it.");
            return false;
        }
        // Made before the free space is asked for, so that the query below gets a folder that
        // exists.
        createFolder(*newFolder);

        // No other process finds a backup folder to fill while its files are
        // copied and deleted. The lock file itself stays.
        const CDatabaseLock lock(*oldFolder, channel());
        // The lock may have been awaited while another program moved the database. The old path
        // then no longer names it, and copying from there would miss the backups.
        if (!nativeMoveFolderPath(*lock.getFolder()).equals(oldPath))
            throw korvo::CError(String("Another program moved the database while this one waited for it."));
        // Must be set before collectFiles(), which compares each file with it to leave the lock
        // file out of the copying and the deletion.
        m_lockFilePath = korvo::uriToNativePath(databaseLockFile(*oldFolder).get(), false);
        const uint64_t needed = collectFiles(*oldFolder);
        const uint64_t available = requireFileSystem()->getFreeSpace(newFolder.get());
        // Equality is refused too: the free space must exceed the bare sum of the file sizes.
        if (!(needed < available)) {
            log(concat(concat(logText("not enough free disc space: ", decimal(needed)), String(" / ")),
                       decimal(available)));
            const String text = korvo::localize(
                String("lvx.errorSelectDataBaseFolder.notEnoughSpace"),
                String("There is not enough free disc space for the database at the selected destination.\n\n"
                       "Needed space: %NEEDEDSPACE%."));
            tell(m_owner, EBox::error, "lvx.errorSelectDataBaseFolder.notEnoughSpace",
                 text.replace(String("%NEEDEDSPACE%"), neededSpaceText(needed)));
            return false;
        }

        copyFiles(oldPath, newPath);
        if (!m_cancelled) {
            const String listChannel("changeCentralDataBaseFolderchangeCentralDataBaseFolder");
            korvo::logInfo(listChannel, String("updating Created File List"));
            // Worked out into locals, so that the store still has its old records if setting the
            // mark or keeping the folder fails.
            std::vector<P<IURI>> createdFiles = movedRecords(m_store.createdFiles(), oldPath, newPath);
            korvo::logInfo(listChannel, String("updating Created Folder List"));
            std::vector<P<IURI>> createdFolders = movedRecords(m_store.createdFolders(), oldPath, newPath);
            // Whoever takes the old folder's lock after this one, or still
            // knows the old folder, follows the mark to the new one.
            markDatabaseMoved(*oldFolder, *newFolder);
            // Kept before anything old goes, and nothing after can fail.
            if (!m_keepFolder(*newFolder)) {
                // Without this, other programs would follow the mark to a folder whose copies are
                // about to be deleted.
                removeMoveMark(*oldFolder);
                throw korvo::CError(concat(String("The new database folder cannot be stored: "), newPath));
            }
            // The lists and the folder change together; records of the old paths would make a
            // later rollback() look for files in the wrong folder.
            m_store.createdFiles() = std::move(createdFiles);
            m_store.createdFolders() = std::move(createdFolders);
            m_store.setFolder(*newFolder);
            // The database may come back to a folder it once left.
            removeMoveMark(*newFolder);
            deleteOldDatabase(*oldFolder);
        }
    } catch (const korvo::CException& exception) {
        korvo::logError(channel(), logText("exception occured ", exception.getDescription()));
        tell(m_owner, EBox::error, "lvx.errorMoveDatabase.moveBaseFolder",
             "An error occurred while moving the database. The application continues with the old database.");
        failed = true;
    }
    // A cancellation arrives here without an exception and without a message. The copies go first,
    // then the store is set to the folder it had at the start.
    if (m_cancelled || failed) {
        removeCopies();
        m_store.setFolder(*oldFolder);
        return false;
    }
    tellMoved();
    return true;
}

void CCentralDatabaseMove::tellMoved()
{
    // Restoring the default folder selects none: the box names the folder.
    const String reachedPath = nativeMoveFolderPath(*m_store.getFolder());
    // Canonical paths are compared, so a default folder reached through a link still counts as the
    // default.
    if (canonicalFolder(reachedPath) != canonicalFolder(nativeMoveFolderPath(*defaultHistoryDataBaseFolder()))) {
        tell(m_owner, EBox::information, "lvx.DatabasePathSuccess",
             "The database was successfully moved to the selected folder.");
        return;
    }
    const String text = korvo::localize(String("lvx.DatabasePathDefaultSuccess"),
                                        String("The database was moved back to its default folder:\n\n%FOLDER%"));
    tell(m_owner, EBox::information, "lvx.DatabasePathDefaultSuccess",
         text.replace(String("%FOLDER%"), reachedPath));
}

// Depth first: a subfolder is appended after everything below it, so deleteOldDatabase() can walk
// m_folders from front to back and meet children before parents. The start folder itself is not
// appended; its caller handles it separately.
uint64_t CCentralDatabaseMove::collectFiles(const IURI& folder)
{
    uint64_t total = 0;
    const P<korvo::IFileObjectCursor> cursor = requireFileSystem()->getFolderCursor(&folder);
    while (cursor->next()) {
        // Tested before isFolder(), since following a link could leave the database or run in a
        // circle.
        if ((cursor->getAttributes() & reparseLinkAttribute) != 0)
            continue;
        if (cursor->isFolder()) {
            const P<IURI> subFolder = cursor->getURI();
            total += collectFiles(*subFolder);
            m_folders.push_back(subFolder);
        } else if (cursor->isFile()) {
            P<IURI> file = cursor->getURI();
            if (korvo::uriToNativePath(file.get(), false).equals(m_lockFilePath))
                continue;
            total += static_cast<uint64_t>(cursor->getSize());
            m_files.push_back(std::move(file));
        }
    }
    return total;
}

void CCentralDatabaseMove::createFolder(const IURI& folder)
{
    const P<korvo::ISystem> system = korvo::requireSystem();
    std::vector<P<IURI>> missing;
    // Climbs until a folder exists or no parent is left, so the list runs from the innermost
    // folder outwards.
    for (P<IURI> step = folder.clone(); step && !system->folderExists(step.get()); step = step->getFolderURI())
        missing.push_back(step);
    if (missing.empty())
        return;
    system->createFolder(&folder, false);
    // Stored in reverse, parents first: with "/a" present and "/a/b/c" wanted, the climb finds c,
    // b and the record gets b, c. removeCopies() reads it backwards and deletes c before b.
    m_createdFolders.insert(m_createdFolders.end(), missing.rbegin(), missing.rend());
}

void CCentralDatabaseMove::copyFiles(const String& oldPath, const String& newPath)
{
    const P<korvo::ISystem> system = korvo::requireSystem();
    const P<IDatabaseMoveProgress> progress = makeDatabaseMoveProgress(m_owner);
    // Declared after progress, so it is destroyed first and hides a progress that still exists.
    const CShownProgress shown(progress.get(), m_owner);
    CBatchedFileCopy copies;
    const size_t count = m_files.size();
    for (size_t i = 0; i < count; ++i) {
        const String path = korvo::uriToNativePath(m_files[i].get(), false);
        log(logText("copying file: ", path));
        // Asked before each file, so a file in progress is finished and the copies made so far
        // stay recorded for removeCopies().
        if (progress && progress->isCancelled()) {
            log(String("break by user"));
            m_cancelled = true;
            return;
        }
        const P<IURI> target = system->nativePathToURI(replacedPrefix(path, oldPath, newPath));
        const P<IURI> targetFolder = target->getFolderURI();
        createFolder(*targetFolder);
        // Never over a file that was there before: that fails the move.
        copies.copy(utf8PathOf(path), utf8PathOf(korvo::uriToNativePath(target.get(), false)));
        // Recorded only after copy() returned: a target that was already there makes it throw and
        // stays off the list, so removeCopies() does not delete it.
        m_copiedFiles.push_back(target);
        // A restored picture takes its backup's creation time.
        const P<korvo::IFileSystemManager> fileSystem = requireFileSystem();
        fileSystem->getFileObject(target.get())
            ->setCreationTime(fileSystem->getFileObject(m_files[i].get())->getCreationTime());
        // Counts files, not bytes: with four files the steps are 0.25, 0.5, 0.75 and 1. With no
        // files the loop body, and so the division, is not reached.
        if (progress)
            progress->setProgress(static_cast<double>(i + 1) / static_cast<double>(count));
        system->work();
    }
    // The old files go only once every copy is on the disk.
    copies.flush();
}

// Runs when the new folder is already kept and in use, so an exception is caught here: passed on
// to run(), it would have the new copies deleted. What is left in the old folder then simply
// remains.
void CCentralDatabaseMove::deleteOldDatabase(const IURI& oldFolder)
{
    const P<korvo::ISystem> system = korvo::requireSystem();
    try {
        for (const P<IURI>& file : m_files) {
            log(logText("deleting file: ", korvo::uriToNativePath(file.get(), false)));
            // A file that vanished in the meantime is passed over, so that it does not stop the
            // deletion of the rest.
            if (system->fileExists(file.get()))
                system->deleteFile(file.get());
        }
        // Deepest first; a folder that still holds anything stays.
        for (const P<IURI>& folder : m_folders) {
            log(logText("deleting foler: ", korvo::uriToNativePath(folder.get(), false)));
            if (system->folderExists(folder.get()) && holdsNothing(*folder))
                system->deleteFolder(folder.get());
        }
        if (system->folderExists(&oldFolder) && holdsNothing(oldFolder))
            system->deleteFolder(&oldFolder);
    } catch (const korvo::CException& exception) {
        korvo::logError(channel(), logText("error deleting old database folder. ", exception.getDescription()));
        tell(m_owner, EBox::error, "lvx.errorDeleteFolder.deleteOldDataBaseFolder",
             "An error occurred while deleting the old database.");
    }
}

// A failure is logged: the move's outcome stands.
void CCentralDatabaseMove::removeMoveMark(const IURI& folder)
{
    try {
        removeDatabaseMoveMark(folder);
    } catch (const korvo::CException& exception) {
        korvo::logError(channel(), logText("error deleting the mark of a move. ", exception.getDescription()));
    }
}

// Undoes copyFiles() and createFolder() from their records alone, files before folders so that the
// folders can become empty. Folders that were there before the move are not in the record, and a
// created one that holds something else stays.
void CCentralDatabaseMove::removeCopies()
{
    const P<korvo::ISystem> system = korvo::requireSystem();
    try {
        for (auto file = m_copiedFiles.rbegin(); file != m_copiedFiles.rend(); ++file)
            system->deleteFile(file->get());
        for (auto folder = m_createdFolders.rbegin(); folder != m_createdFolders.rend(); ++folder) {
            if (system->folderExists(folder->get()) && holdsNothing(**folder))
                system->deleteFolder(folder->get());
        }
    } catch (const korvo::CException& exception) {
        korvo::logError(String("lvx"),
                        logText("ChangeDatabaseFolder: exception occurred while deleting the new database folder",
                                exception.getDescription()));
        tell(m_owner, EBox::error, "lvx.errorDeleteFolder.deleteNewDataBaseFolder",
             "An error occurred while deleting the new database. The application continues with the old database.");
    }
}

}
