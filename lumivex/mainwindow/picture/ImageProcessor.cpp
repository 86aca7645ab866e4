#include "lumivex/mainwindow/picture/ImageProcessor.h"

#include "lumivex/history/BackupErrors.h"
#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/history/operations/OperationFactories.h"
#include "lumivex/image/ColorTune.h"
#include "lumivex/image/FileStamp.h"
#include "lumivex/image/LargeBuffer.h"
#include "lumivex/image/PictureImage.h"
#include "lumivex/image/SaveError.h"
#include "lumivex/image/WorkingImage.h"
#include "lumivex/mainwindow/picture/CommandErrors.h"
#include "lumivex/mainwindow/picture/GillportExport.h"
#include "lumivex/mainwindow/picture/PictureFileWriter.h"
#include "lumivex/mainwindow/picture/ToneTable.h"
#include "lumivex/shell/App.h"
#include "lumivex/shell/FeatureSwitches.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/gui/image/RGBAImage.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace lvx {

using korvo::P;
using korvo::String;
using korvo::gui::IImage;
using korvo::gui::IRGBAImage;

namespace {

bool isFeatureOn(uint32_t feature)
{
    return IApp::global && IApp::global->isFeatureEnabled(feature);
}

const P<CToolManager>& toolManager()
{
    return CToolManager::getInstance();
}

const P<CWorkingImage>& workingImage()
{
    return CWorkingImage::getInstance();
}

[[noreturn]] void throwLoadError()
{
    throw korvo::CError(
        korvo::localize(String("lvx.loadImageError"),
                        String("Error loading the image. It may be that the file format is not supported.")));
}

// A step of the backup records for the picture. Their own errors speak of
// the records' internal files in English: the user reads the language
// pack's text for the case instead (a picture gone is named by its path,
// as when it is opened), and the log keeps the cause.
template <class TStep>
void recordsStep(const korvo::IURI& picture, const TStep& step)
{
    try {
        step();
    } catch (const korvo::CException& error) {
        if (IApp::global)
            IApp::global->logException(error, String("the backup records of a picture"));
        if (!korvo::requireSystem()->fileExists(&picture))
            throw korvo::CFileNotFoundError(picture);
        throw korvo::CError(saveErrorText(0, std::string()));
    }
}

}

CImageProcessor::CImageProcessor(const korvo::IURI& file, IImagePanel& panel, IRedEyeReactor* redEyeReactor,
                                 IEffectsReactor* effectsReactor, IAdvancedReactor* advancedReactor,
                                 korvo::gui::IWindow* mainFrame, const SEditToolFactories& toolFactories)
    : m_file(file.clone())
    , m_panel(&panel)
{
    if (isFeatureOn(feature::redEyeTool) && toolFactories.createRedEyeModule)
        m_redEyeTool = toolFactories.createRedEyeModule(panel, mainFrame, redEyeReactor);
    if (isFeatureOn(feature::effectsTool) && toolFactories.createEffectsModule)
        m_effectsTool = toolFactories.createEffectsModule(panel, effectsReactor);
    if (isFeatureOn(feature::colorTuneTool) && toolFactories.createColorTuneModule)
        m_colorTuneTool = toolFactories.createColorTuneModule(panel, advancedReactor);
    // The picture of a processor before this one is done with: its memory
    // serves this one's picture instead of lying beside it.
    workingImage()->releaseImage();
    load();
}

P<IImage> CImageProcessor::loadPicture(const korvo::IURI& file)
{
    bool damaged = false;
    P<IImage> picture = toolManager()->imageTools->loadImage(file, &m_fileFormat, &damaged);
    if (picture) {
        m_damaged = m_damaged || damaged;
        return picture;
    }
    // Deleted or moved since it was listed: its format is not to blame.
    if (!korvo::requireSystem()->fileExists(&file))
        throw korvo::CFileNotFoundError(file);
    throwLoadError();
}

P<IImage> CImageProcessor::loadBackup(const korvo::IURI& backup)
{
    // The file itself read: the user's picture is named, and the log keeps
    // which internal file of the records did not.
    const auto logged = [&backup](const char* what) {
        IApp::global->logException(korvo::CFileError(String(what), &backup), String("CImageProcessor::loadBackup"));
    };
    try {
        return loadPicture(backup);
    } catch (const korvo::CFileNotFoundError&) {
        logged("The backup '%URI%' is gone.");
        throw backupMissingError(*m_file);
    } catch (const korvo::CException&) {
        logged("The backup '%URI%' does not load.");
        throw backupUnreadableError(*m_file);
    }
}

void CImageProcessor::load()
{
    m_untouchedAngle = 0;
    m_untouchedPicture = nullptr;
    m_toneBuffer = nullptr;
    m_damaged = false;
    CImageHistoryManager& histories = *toolManager()->historyManager;
    const std::optional<SFileStamp> stamp = fileStampOf(*m_file);
    workingImage()->setImage(*loadPicture(*m_file));
    // A write while it was read may have mixed two pictures.
    m_fileStamp = stamp == fileStampOf(*m_file) ? stamp : std::nullopt;
    // Operations replace the working picture and never change it: the
    // history's original picture is the working picture itself, until the
    // backup's takes its place. It can be read again from the file while
    // the file stays as it was read.
    const P<IImage> asFileStands = workingImage()->getImage();
    m_history = histories.getHistory(*m_file, asFileStands);
    // A file changed by another program since its last save is a picture
    // of its own: its history reads as empty and the backup is not its
    // untouched picture.
    const P<korvo::IURI> backup = m_history->getBackupOfThisPicture();
    if (!backup) {
        m_history->setOriginalFileStamp(m_fileStamp);
        m_resultDirty = true;
        m_loadedFileOnlyTurned = true;
        // The file is the history's original picture, turned by nothing:
        // saved turns whose backup is gone are already in it, and are
        // dropped with the other records by the first new edit.
        m_loadedAngle = 0;
    } else {
        // The file already shows every saved edit: it is shown as it stands,
        // while the working image is the backup with the edits replayed.
        // Held by the history alone: its original picture without a copy.
        m_history->takeUntouchedPicture(workingImage()->convertToWorkingFormat(*loadBackup(*backup)));
        workingImage()->setImage(*m_history->applyToOriginal());
        m_resultPicture = korvo::cast<IRGBAImage>(asFileStands.get());
        m_resultDirty = !m_resultPicture;
        m_loadedFileOnlyTurned = !m_history->hasNonRotateOperations() && !hasColorTune();
        m_loadedAngle = m_history->getRotationAngle();
    }
}

void CImageProcessor::markSaved()
{
    // Writing the history file marked the operation in force as saved; the
    // colour-tune values saved with it are the current ones.
    m_history->savedBrightness = m_history->brightness;
    m_history->savedContrast = m_history->contrast;
    m_history->savedGamma = m_history->gamma;
    m_loadedAngle = m_history->getRotationAngle();
    m_loadedFileOnlyTurned = !m_history->hasNonRotateOperations() && !hasColorTune();
}

void CImageProcessor::addOperation(const char* edit, P<IOperation> operation)
{
    // Recorded only once it has changed the picture.
    runPictureEdit(edit, [&] { operation->redo(); });
    recordOperation(std::move(operation));
}

void CImageProcessor::recordOperation(P<IOperation> operation)
{
    m_history->addOperation(std::move(operation));
    m_resultDirty = true;
}

bool CImageProcessor::applyInWorkingPicture(IOperation& operation)
{
    // With no edit in force the working picture is the untouched one: the
    // history's own original picture after a load, which it lets go where
    // it can read it again, or a copy that only the working image needs.
    if (m_history->canUndo())
        return false;
    const P<IImage> working = currentWorkingPicture();
    if (m_history->holdsOriginal(*working) && !m_history->releaseOriginal())
        return false;
    // The untouched view's picture may be the working picture itself.
    m_untouchedPicture = nullptr;
    return operation.applyInPlace(*working);
}

void CImageProcessor::optimize()
{
    // Its result takes the memory of the picture it reads where it can:
    // one picture less at once on the commonest road, open, optimize, save.
    const P<IOperation> operation = createOptimizeOperation();
    runPictureEdit("optimize", [&] {
        if (!applyInWorkingPicture(*operation))
            operation->redo();
    });
    recordOperation(operation);
}

void CImageProcessor::sepia()
{
    addOperation("sepia", createSepiaOperation());
}

void CImageProcessor::invert()
{
    addOperation("invert", createInverseOperation());
}

void CImageProcessor::greyScale()
{
    addOperation("greyScale", createGreyScaleOperation());
}

void CImageProcessor::rotate(int32_t angle)
{
    addOperation("rotate", createRotateOperation(angle));
}

bool CImageProcessor::hasColorTune() const
{
    return m_history->brightness != 0.0 || m_history->contrast != 0.0 || m_history->gamma != 1.0;
}

bool CImageProcessor::isUnchanged()
{
    return !m_history->canUndo() && !hasColorTune();
}

P<IRGBAImage> CImageProcessor::getResultImage()
{
    render();
    return m_resultPicture;
}

void CImageProcessor::render()
{
    if (!m_resultDirty)
        return;
    const P<IImage> working = workingImage()->getImage();
    IRGBAImage* source = korvo::mustCast<IRGBAImage>(working.get());
    if (!source)
        throw korvo::CInvalidObjectStateError(String("The working image holds no picture."), this);
    // The file of a picture whose backup is gone already shows its saved
    // colour tune.
    if (!hasColorTune() || m_history->isUntouchedLost()) {
        m_resultPicture = source;
    } else {
        const SContrastFactors factors = computeContrastFactors(m_history->brightness, m_history->contrast);
        const ToneTable table = buildToneTable(factors, m_history->gamma);
        if (!m_toneBuffer || m_toneBuffer->getSize() != source->getSize())
            m_toneBuffer = newPictureImage(source->getSize(), *source->getRGBAPixelFormat());
        applyToneTable(table, *source, *m_toneBuffer);
        m_toneBuffer->setOpaque(source->isOpaque());
        m_resultPicture = m_toneBuffer;
    }
    m_resultDirty = false;
}

int32_t CImageProcessor::normalizedAngle(int32_t angle)
{
    const int64_t a = angle;
    if (a > 360)
        return static_cast<int32_t>(a - 360 * ((a - 361) / 360 + 1));
    if (a < 0)
        return static_cast<int32_t>(a + 360 * ((-1 - a) / 360 + 1));
    return angle;
}

P<IImage> CImageProcessor::getOriginalImage()
{
    const int32_t angle = normalizedAngle(m_history->getRotationAngle());
    if (angle == m_untouchedAngle && m_untouchedPicture)
        return m_untouchedPicture;
    m_untouchedAngle = angle;
    const P<IImage> original = m_history->getUntouchedPicture();
    m_untouchedPicture = angle == 0 ? original : toolManager()->imageTools->rotateImage(*original, angle);
    return m_untouchedPicture;
}

void CImageProcessor::refuseFileChangedOutside(ESaveRefusalWords words) const
{
    const std::optional<SFileStamp> stamp = fileStampOf(*m_file);
    if (stamp && stamp == m_fileStamp)
        return;
    // A file gone is not written again: the user may have moved it
    // elsewhere, and no untouched picture is left to back up. It is told
    // as missing, as when a picture is opened.
    if (!stamp)
        throw korvo::CFileNotFoundError(*m_file);
    throw korvo::CFileError(
        words == ESaveRefusalWords::editsKept
            ? korvo::localize(String("lvx.saveFile.changed"),
                              String("The picture cannot be saved: the file '%URI%' was changed outside the program "
                                     "since it was opened, and saving would replace that change.\n\nNothing was "
                                     "written and your changes are kept. Use Save File As to save them to another "
                                     "file."))
            : korvo::localize(String("lvx.batchProcess.saveFile.changed"),
                              String("The picture cannot be saved: the file '%URI%' was changed outside the program "
                                     "since it was opened, and saving would replace that change.\n\nNothing was "
                                     "written: the file was left as it is and skipped.")),
        m_file.get());
}

void CImageProcessor::refuseReplacedFile(ESaveRefusalWords words) const
{
    if (!m_history->isFileReplacedSinceSave())
        return;
    throw korvo::CFileError(
        words == ESaveRefusalWords::editsKept
            ? korvo::localize(
                String("lvx.saveFile.replaced"),
                String("The picture cannot be saved: the file '%URI%' was changed by another program "
                       "since it was last saved, perhaps replaced by another picture or its details "
                       "rewritten. Saving would throw that change away, and the backup database keeps "
                       "only the picture as it was before this program first changed it.\n\nNothing was written and "
                       "your changes are kept. Use Save File As to save them as a new picture."))
            : korvo::localize(
                String("lvx.batchProcess.saveFile.replaced"),
                String(
                    "The picture cannot be saved: the file '%URI%' was changed by another program "
                    "since it was last saved, perhaps replaced by another picture or its details "
                    "rewritten. Saving would throw that change away, and the backup database keeps "
                    "only the picture as it was before this program first changed it.\n\nNothing was written: the "
                    "file was left as it is and skipped.")),
        m_file.get());
}

void CImageProcessor::refuseLostBackup(ESaveRefusalWords words) const
{
    if (!m_history->isBackupLostSinceOpened())
        return;
    throw korvo::CFileError(
        words == ESaveRefusalWords::editsKept
            ? korvo::localize(
                String("lvx.saveFile.backupMissing"),
                String("The picture cannot be saved: the backup of '%URI%', which holds its untouched picture, was "
                       "removed from the backup database while the picture was open. Saving would take the "
                       "picture with its earlier changes for the untouched one.\n\nNothing was written and your "
                       "changes are kept. Use Save File As to save them to another file, or open the picture again "
                       "to go on from the file as it is."))
            : korvo::localize(
                String("lvx.batchProcess.saveFile.backupMissing"),
                String("The picture cannot be saved: the backup of '%URI%', which holds its untouched picture, was "
                       "removed from the backup database while the picture was open. Saving would take the "
                       "picture with its earlier changes for the untouched one.\n\nNothing was written: the file "
                       "was left as it is and skipped.")),
        m_file.get());
}

void CImageProcessor::saveChanges(ESaveRefusalWords words)
{
    if (!m_history->isModified())
        return;
    refuseFileChangedOutside(words);
    refuseReplacedFile(words);
    refuseLostBackup(words);
    bool backupCreated = false;
    recordsStep(*m_file, [&] { m_history->createBackup(backupCreated); });
    if (isUnchanged()) {
        recordsStep(*m_file, [&] { m_history->restoreBackup(); });
        load();
        return;
    }
    bool pictureWritten = false;
    try {
        pictureWritten = writeChanges();
        m_fileStamp = fileStampOf(*m_file);
        recordsStep(*m_file, [&] { m_history->writeHistoryFile(); });
    } catch (const korvo::CException& error) {
        if (IApp::global)
            IApp::global->logException(error, String("CImageProcessor::saveChanges"));
        // Putting the backup back is a step of the records too: its own
        // failure is logged and told as the save's.
        if (backupCreated) {
            recordsStep(*m_file, [&] { takeBackBackup(pictureWritten); });
            m_fileStamp = fileStampOf(*m_file);
        }
        throw;
    }
    markSaved();
}

bool CImageProcessor::restoreBackupOf(const korvo::IURI& file, bool fileLoads)
{
    CImageHistoryManager& histories = *toolManager()->historyManager;
    if (!histories.getDataBase()->getBackup(&file))
        return false;
    // No picture is read: the history's original stays empty.
    P<CImageHistory> history;
    recordsStep(file, [&] { history = histories.getHistory(file, nullptr); });
    // Told in its own words, not as a failure of the records.
    if (fileLoads)
        history->refuseReplacedFile();
    recordsStep(file, [&] { history->restoreBackup(); });
    return true;
}

bool CImageProcessor::canRotateFileLosslessly()
{
    return m_loadedFileOnlyTurned && !m_history->hasNonRotateOperations() && !hasColorTune();
}

bool CImageProcessor::writeChanges()
{
    IImageTools& tools = *toolManager()->imageTools;
    const int32_t turn = m_history->getRotationAngle() - m_loadedAngle;
    if (canRotateFileLosslessly()) {
        // The turn reads the file, not the pictures: the untouched one is
        // safe in the backup and is read again when undo or the untouched
        // view needs it. Its memory goes back to the system, as the turn's
        // coefficients come from the C library's heap, not from the kept
        // picture buffer.
        if (turn != 0 && m_history->releaseOriginal()) {
            m_untouchedPicture = nullptr;
            releaseKeptLargeBuffer();
        }
        if (tools.rotateJpegLossless(*m_file, turn))
            return turn != 0;
    }
    writePictureFile(tools, *getResultImage(), *m_file, m_fileFormat, m_history->getBackup().get(),
                     m_history->getRotationAngle());
    return true;
}

void CImageProcessor::takeBackBackup(bool pictureWritten)
{
    // Writing the new history file marked the edits saved.
    m_history->forgetFirstSave();
    if (!pictureWritten) {
        // The picture file is as it was: only the new backup goes.
        toolManager()->historyManager->getDataBase()->removeBackup(m_file.get());
        return;
    }
    // Putting the backup back resets the colour tune, which stays unsaved.
    const double brightness = m_history->brightness;
    const double contrast = m_history->contrast;
    const double gamma = m_history->gamma;
    m_history->restoreBackup();
    m_history->brightness = brightness;
    m_history->contrast = contrast;
    m_history->gamma = gamma;
}

void CImageProcessor::saveAs(const korvo::IURI& target)
{
    // The picture's own file chosen again (by its name or another link to
    // it) is a save: its untouched picture goes to the backup first.
    const std::optional<SFileStamp> targetStamp = fileStampOf(target);
    const std::optional<SFileStamp> ownStamp = fileStampOf(*m_file);
    if (targetStamp && ownStamp && targetStamp->device == ownStamp->device
        && targetStamp->inode == ownStamp->inode) {
        saveChanges();
        return;
    }
    // The backup of a file changed by another program since its last save
    // holds the earlier file's metadata, not this one's.
    P<korvo::IURI> source = m_history->getBackupOfThisPicture();
    if (!source)
        source = m_file;
    // A file whose backup is gone already shows the saved turns its
    // history still records.
    const int32_t turnFromSource = m_history->isUntouchedLost() ? 0 : m_history->getRotationAngle();
    writePictureFile(*toolManager()->imageTools, *getResultImage(), target, m_fileFormat, source.get(),
                     turnFromSource);
}

void CImageProcessor::saveForPortal(const korvo::IURI& target)
{
    korvo::CSize size{0, 0};
    try {
        const P<CGillportExport> exporter = korvo::adopt(new CGillportExport);
        const P<IRGBAImage> result = getResultImage();
        size = result->getSize();
        exporter->prepare(*result);
        exporter->save(*toolManager()->imageTools, target);
    } catch (const korvo::CException& error) {
        if (IApp::global)
            IApp::global->reportError(error, String("Could not save Picture for Gillport Portal:"), nullptr);
        char sizeText[32];
        std::snprintf(sizeText, sizeof sizeText, " - Size: %d/%d", size.width, size.height);
        const String line = concatLatin1(concat(String("File: "), korvo::uriToNativePath(&target, false)), sizeText);
        if (const P<korvo::ILogManager> log = korvo::ILogManager::global)
            log->info(String("Gillport-Export"), line);
    }
}

void CImageProcessor::beginEdit(IEditToolModule* module, IImagePanel& panel)
{
    if (!module)
        return;
    const P<COperationHistory> run = createOperationHistory();
    m_history->addOperation(run);
    module->beginEdit(run, m_history);
    panel.setEditListener(module);
}

void CImageProcessor::endEdit(IEditToolModule* module)
{
    if (!module)
        return;
    m_history->discardRedo();
    m_panel->setEditListener(nullptr);
}

void CImageProcessor::beginRedEyeEdit(IImagePanel& panel)
{
    if (isFeatureOn(feature::redEyeTool))
        beginEdit(m_redEyeTool.get(), panel);
}

void CImageProcessor::beginEffectsEdit(IImagePanel& panel)
{
    if (isFeatureOn(feature::effectsTool))
        beginEdit(m_effectsTool.get(), panel);
}

void CImageProcessor::beginColorTuneEdit(IImagePanel& panel)
{
    if (isFeatureOn(feature::colorTuneTool))
        beginEdit(m_colorTuneTool.get(), panel);
}

void CImageProcessor::endRedEyeEdit()
{
    if (isFeatureOn(feature::redEyeTool))
        endEdit(m_redEyeTool.get());
}

void CImageProcessor::endEffectsEdit()
{
    if (isFeatureOn(feature::effectsTool))
        endEdit(m_effectsTool.get());
}

void CImageProcessor::endColorTuneEdit()
{
    if (isFeatureOn(feature::colorTuneTool))
        endEdit(m_colorTuneTool.get());
}

}
