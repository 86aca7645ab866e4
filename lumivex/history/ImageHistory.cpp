#include "lumivex/history/ImageHistory.h"

#include "lumivex/history/BackupErrors.h"
#include "lumivex/history/operations/OperationTools.h"
#include "lumivex/image/LinkedFile.h"
#include "lumivex/image/WorkingImage.h"
#include "lumivex/util/ExceptionLog.h"
#include "lumivex/util/FileNameText.h"
#include "lumivex/util/NativePath.h"
#include "lumivex/util/QuotedText.h"

#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/Log.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"

#include <utility>

namespace lvx {

using korvo::P;
using korvo::String;

namespace {

void logStep(const String& text)
{
    if (const P<korvo::ILogManager> log = korvo::ILogManager::global)
        log->info(String("imageHistory"), text);
}

P<korvo::IFileObject> fileObject(const korvo::IURI& file)
{
    const P<korvo::IFileSystemManager> fileSystem = korvo::IFileSystemManager::global;
    if (!fileSystem)
        throw korvo::CError(String("No file system."));
    P<korvo::IFileObject> object = fileSystem->getFileObject(&file);
    if (!object)
        throw korvo::CFileError(String("The file '%URI%' is not available."), &file);
    return object;
}

// Where the picture's file lies: a picture opened through a symbolic link
// is restored into the link's target, and the link stays.
P<korvo::IURI> linkedFileOf(const korvo::IURI& picture)
{
    const std::string path = utf8PathOf(korvo::uriToNativePath(&picture, false));
    if (path.empty())
        return picture.clone();
    const std::optional<std::string> linkedPath = linkedFilePath(path);
    if (!linkedPath)
        throw korvo::CError(quoted("The links of '", picture.toString(), "' lead round in a circle."));
    return *linkedPath == path ? picture.clone() : korvo::nativePathToURI(stringOfFileName(*linkedPath));
}

}

CImageHistory::CImageHistory(P<korvo::IURI> picture, P<IImageHistoryDataBase> database)
{
    open(std::move(picture), std::move(database));
}

CImageHistory::CImageHistory(P<korvo::IURI> picture, P<IImageHistoryDataBase> database,
                             P<korvo::gui::IImage> original)
    : CImageModificationInfo(std::move(original))
{
    open(std::move(picture), std::move(database));
}

void CImageHistory::open(P<korvo::IURI> picture, P<IImageHistoryDataBase> database)
{
    m_database = std::move(database);
    m_imageURI = picture ? picture->clone() : nullptr;
    if (!m_imageURI || !m_database)
        throw korvo::CInvalidArgError(String(m_imageURI ? "database" : "picture"), String("CImageHistory"));
    m_historyFile = m_database->getHistoryFile(m_imageURI.get());
    if (!m_historyFile)
        return;
    if (m_historyFile->hasExtension(String(".ini")))
        readIniFile(*m_historyFile);
    else if (m_historyFile->hasExtension(String(".xml")))
        readXMLFile(*m_historyFile);
    m_untouchedLost = pictureFileHoldsSavedEdits() && !m_database->getBackup(m_imageURI.get());
}

bool CImageHistory::isModified()
{
    if (brightness != savedBrightness || contrast != savedContrast || gamma != savedGamma)
        return true;
    return idInForce() != savedOperationId;
}

bool CImageHistory::hasEdits()
{
    return brightness != 0.0 || contrast != 0.0 || gamma != 1.0 || canUndo();
}

void CImageHistory::createBackup(bool& created)
{
    const bool existed = m_database->getBackup(m_imageURI.get()) != nullptr;
    if (!existed && !hasEdits())
        throw korvo::CException(String("Internal error: creating backups from modified images is not allowed!"),
                                String());
    m_database->createBackup(m_imageURI.get(), nullptr);
    if (!existed) {
        // The picture may be overwritten only once its untouched file is safe.
        if (!m_database->getBackup(m_imageURI.get()))
            throw korvo::CFileError(String("No backup of '%URI%' could be made."), m_imageURI.get());
        writeHistoryFile();
    }
    created = !existed;
}

bool CImageHistory::releaseOriginal()
{
    if (!getBackupOfThisPicture() && !pictureFileHoldsOriginal())
        return false;
    originalImage = nullptr;
    return true;
}

bool CImageHistory::pictureFileHoldsOriginal() const
{
    return m_originalFileStamp && fileStampOf(*m_imageURI) == m_originalFileStamp;
}

bool CImageHistory::isBackupLostSinceOpened() const
{
    return !m_untouchedLost && pictureFileHoldsSavedEdits() && !m_database->getBackup(m_imageURI.get());
}

void CImageHistory::forgetFirstSave()
{
    savedOperationId = 0;
    m_savedFileFingerprint = std::nullopt;
}

bool CImageHistory::pictureFileHoldsSavedEdits() const
{
    return savedOperationId != 0 || savedBrightness != 0.0 || savedContrast != 0.0 || savedGamma != 1.0;
}

bool CImageHistory::pictureFileDiffersFromSaved() const
{
    if (!m_savedFileFingerprint || !m_database->getBackup(m_imageURI.get()))
        return false;
    // A file gone loses nothing when its backup is put back. The size
    // tells most replacements without reading the file.
    const std::optional<SFileStamp> stamp = fileStampOf(*m_imageURI);
    return stamp
        && (stamp->size != m_savedFileFingerprint->size || fileFingerprintOf(*m_imageURI) != m_savedFileFingerprint);
}

void CImageHistory::refuseReplacedFile() const
{
    if (!m_fileReplaced)
        return;
    throw korvo::CFileError(
        korvo::localize(String("lvx.untouchedPicture.replaced"),
                        String("The untouched picture cannot be put back: '%URI%' was changed by another program "
                               "since it was last saved, perhaps replaced by another picture or its details "
                               "rewritten. Putting the backup back would throw that change away, so the backup "
                               "stays in the backup database and the file is left as it is.")),
        m_imageURI.get());
}

void CImageHistory::undo()
{
    if (!canUndo()) {
        refuseReplacedFile();
        return;
    }
    // The picture read from a file that holds saved edits stands in for
    // the untouched one: replaying from it would apply the edits twice.
    if (m_untouchedLost)
        throw backupMissingError(*m_imageURI);
    CImageModificationInfo::undo();
}

int32_t CImageHistory::addOperation(P<IOperation> operation)
{
    if (operation && m_untouchedLost)
        startAfresh();
    return CImageModificationInfo::addOperation(std::move(operation));
}

void CImageHistory::startAfresh()
{
    // Replaying the saved edits from the picture as loaded would apply them
    // twice, and their untouched picture is gone: a new edit starts from
    // the file as it stands.
    logStep(quoted("The backup of '", m_imageURI->toString(),
                   "' is missing: its saved edits can no longer be undone and are dropped; its history starts "
                   "from the file as it stands."));
    operations.clear();
    currentIndex = 0;
    savedOperationId = 0;
    brightness = 0.0;
    contrast = 0.0;
    gamma = 1.0;
    markValuesSaved();
    m_untouchedLost = false;
}

P<korvo::gui::IImage> CImageHistory::getUntouchedPicture()
{
    if (m_untouchedLost)
        throw backupMissingError(*m_imageURI);
    return getOriginalImage();
}

P<korvo::gui::IImage> CImageHistory::reloadOriginal()
{
    // The backup of a file changed by another program since its last save
    // is the earlier picture's: this one is read from the file itself.
    P<korvo::IURI> untouched = getBackupOfThisPicture();
    const bool fromPictureFile = !untouched;
    if (fromPictureFile)
        untouched = m_imageURI;
    // The user's own picture file is named; a backup, an internal file of
    // the records, only in the log.
    const auto changedError = [&] {
        if (pictureFileHoldsSavedEdits())
            return backupMissingError(*untouched);
        if (!fileStampOf(*untouched))
            return korvo::CFileError(
                korvo::localize(String("lvx.untouchedPicture.fileMissing"),
                                String("The untouched picture cannot be read again: '%URI%' was deleted or moved "
                                       "since it was opened.")),
                untouched.get());
        return korvo::CFileError(
            korvo::localize(
                String("lvx.untouchedPicture.changed"),
                String("The untouched picture cannot be read again: '%URI%' changed since it was opened.")),
            untouched.get());
    };
    if (fromPictureFile && !pictureFileHoldsOriginal())
        throw changedError();
    const P<korvo::gui::IImage> picture = operationImageTools().loadImage(*untouched, nullptr);
    if (!picture) {
        logException(
            korvo::CFileError(String("The untouched picture '%URI%' could not be read again."), untouched.get()),
            String("CImageHistory::reloadOriginal"));
        if (!fromPictureFile)
            throw backupUnreadableError(*m_imageURI);
        throw korvo::CFileError(
            korvo::localize(String("lvx.loadImageError"),
                            String("Error loading the image. It may be that the file format is not supported.")),
            untouched.get());
    }
    // A write while it was read may have mixed two pictures.
    if (fromPictureFile && !pictureFileHoldsOriginal())
        throw changedError();
    return CWorkingImage::getInstance()->convertToWorkingFormat(*picture);
}

void CImageHistory::restoreBackup()
{
    logStep(quoted("Trying to restore backup of '", m_imageURI->toString(), "'."));
    const P<korvo::IURI> backup = m_database->getBackup(m_imageURI.get());
    if (!backup) {
        logStep(String("No backup exists."));
        return;
    }
    logStep(quoted("Found backup: '", backup->toString(), "'."));
    const int64_t creationTime = fileObject(*backup)->getCreationTime();
    const P<korvo::ISystem> system = korvo::requireSystem();
    const P<korvo::IURI> file = linkedFileOf(*m_imageURI);
    logStep(concat(quoted("Trying to move '", backup->toString(), "' to '"), quoted("", file->toString(), "'.")));
    try {
        system->moveFile(backup.get(), file.get(), true);
    } catch (const korvo::CException& error) {
        logException(error, String("restoring backup via moveFile"));
        logStep(
            concat(quoted("Trying to copy '", backup->toString(), "' to '"), quoted("", file->toString(), "'.")));
        system->copyFile(backup.get(), file.get(), true);
    }
    logStep(String("Image file restored. Restoring 'created time'."));
    fileObject(*file)->setCreationTime(creationTime);
    // The file is the untouched picture again.
    m_originalFileStamp = fileStampOf(*file);
    logStep(String("Deleting backup from history."));
    m_database->removeBackup(m_imageURI.get());
    brightness = 0.0;
    contrast = 0.0;
    gamma = 1.0;
    logStep(String("Backup successfully restored."));
}

P<korvo::IURI> CImageHistory::getBackup()
{
    return m_database->getBackup(m_imageURI.get());
}

P<korvo::IURI> CImageHistory::getBackupFolder()
{
    const P<korvo::IURI> folder = m_imageURI->getFolderURI();
    return m_database->getBackupFolder(folder.get());
}

}
