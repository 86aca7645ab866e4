#include "lumivex/mainwindow/MainWindow.h"

#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/mainwindow/MainWindowSupport.h"
#include "lumivex/mainwindow/foldertree/FolderNotAvailable.h"
#include "lumivex/mainwindow/picture/CommandErrors.h"
#include "lumivex/shell/SingleInstance.h"
#include "lumivex/shell/dialogs/ProgressWindow.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/System.h"
#include "korvo/Workers.h"
#include "korvo/gui/window/MessageBox.h"

#include <exception>
#include <new>
#include <vector>

namespace lvx {

using mainwindow::featureOn;
using mainwindow::latin1;
using mainwindow::localized;

namespace {

// The picture file itself reads as a picture: a picture that could not be
// opened may have failed on its backup instead.
bool fileReadsAsPicture(const korvo::IURI& file)
{
    return CToolManager::getInstance()->imageTools->loadImage(file, nullptr) != nullptr;
}

// doneText when every file went through and at least one was changed,
// else doneCountText, which counts the files changed.
struct SBatchTexts {
    korvo::String confirmTitle, confirmText, progressTitle, progressText, doneTitle, doneText, doneCountText,
        stoppedTitle, stoppedText;
};

SBatchTexts batchTexts(bool optimize)
{
    if (optimize)
        return {
            localized("lvx.optimizeAll.confirm.title", "Really optimize all?"),
            localized("lvx.optimizeAll.confirm.text",
                      "Do you really want to optimize all pictures in this folder?\n\nNote that the optimization "
                      "can be undone afterwards by clicking on \"Undo\" when viewing the picture."),
            localized("lvx.optimizeAll.progress.title", "Optimizing..."),
            localized("lvx.optimizeAll.progress.text", "Optimizing all files in the folder..."),
            localized("lvx.optimizeAll.done.title", "Finished"),
            localized("lvx.optimizeAll.done.text",
                      "The optimization has finished and the changes have been saved.\n\nIt is recommended that "
                      "you review these changes. If you see something that you do not like simply click on "
                      "\"Undo\" to restore the file to its unoptimized state."),
            localized("lvx.optimizeAll.doneCount.text",
                      "The optimization has finished.\n\nPictures changed and saved: %COUNT% of %TOTAL%. The "
                      "others were left as they are."),
            localized("lvx.optimizeAll.stopped.title", "Stopped"),
            localized("lvx.optimizeAll.stopped.text",
                      "The optimization was stopped before all pictures were done.\n\nPictures changed and "
                      "saved: %COUNT% of %TOTAL%")};
    return {localized("lvx.undoOptimizeAll.confirm.title", "Really undo optimization?"),
            localized("lvx.undoOptimizeAll.confirm.text",
                      "Do you really want to undo the optimization for all files in this folder?"),
            localized("lvx.undoOptimizeAll.progress.title", "Undoing optimization..."),
            localized("lvx.undoOptimizeAll.progress.text", "Undoing optimization for all files in the folder..."),
            localized("lvx.undoOptimizeAll.done.title", "Finished"),
            localized("lvx.undoOptimizeAll.done.text",
                      "The undo operation has finished and the changes have been saved."),
            localized("lvx.undoOptimizeAll.doneCount.text",
                      "The undo operation has finished.\n\nPictures changed: %COUNT% of %TOTAL%. The others were "
                      "left as they are."),
            localized("lvx.undoOptimizeAll.stopped.title", "Stopped"),
            localized("lvx.undoOptimizeAll.stopped.text",
                      "The undo operation was stopped before all pictures were done.\n\nPictures changed and saved: "
                      "%COUNT% of %TOTAL%")};
}

// The files of the list's rows, in row order.
std::vector<korvo::P<korvo::IURI>> filesOfRows(CImageListView& list)
{
    std::vector<korvo::P<korvo::IURI>> files;
    const int32_t count = list.getItems()->getCount();
    for (int32_t row = 0; row < count; ++row)
        files.emplace_back(korvo::mustCast<korvo::IURI>(list.getItemObject(row).get()));
    return files;
}

korvo::String concat(const char* a, const korvo::String& b, const char* c)
{
    korvo::String text = latin1(a);
    text.append(b);
    text.append(latin1(c));
    return text;
}

}

void CMainWindow::enhanceAll(korvo::IBase*)
{
    runReportingErrors(latin1("enhanceAll"), [&] { processAllFiles(true); });
}

void CMainWindow::undoEnhanceAll(korvo::IBase*)
{
    runReportingErrors(latin1("undoEnhanceAll"), [&] { processAllFiles(false); });
}

void CMainWindow::processAllFiles(bool optimize)
{
    const SBatchTexts texts = batchTexts(optimize);
    if (korvo::gui::showMessageBox(m_frame.get(), texts.confirmTitle, texts.confirmText,
                                   korvo::gui::messageBoxQuestion, korvo::gui::messageBoxYesNo)
        != korvo::gui::messageBoxAnswerYes)
        return;
    if (!askSaveChanges())
        return;
    const korvo::P<korvo::IURI> remembered = m_currFile;
    // Every file goes through as it stands on disk: an edit of the shown
    // picture that the user declined to save stays out of the batch.
    clearCurrFile();
    const korvo::P<CProgressWindow> progress =
        createProgressWindow(m_frame.get(), texts.progressTitle, texts.progressText, false);
    progress->setVisible(true);
    const auto closeProgress = [&progress] { progress->setVisible(false); };
    m_frame->setEnabled(false);
    showPictureArea(false);
    // By Cancel, or by the user's answer to a question about a picture.
    bool stopped = false;
    // Saved, their missing parts would stay grey in the files for good.
    std::vector<korvo::P<korvo::IURI>> damagedFiles;
    int32_t changedCount = 0;
    // Asked about after an error, and gone on from.
    int32_t failedCount = 0;
    int32_t total = 0;
    try {
        // The batch keeps to the files listed when it started, whatever the
        // list shows meanwhile.
        const std::vector<korvo::P<korvo::IURI>> files = filesOfRows(*m_fileList);
        total = static_cast<int32_t>(files.size());
        for (int32_t index = 0; index < total; ++index) {
            if (progress->isCancelled()) {
                stopped = true;
                break;
            }
            const korvo::P<korvo::IURI>& uri = files[static_cast<size_t>(index)];
            // Its folder went away while the batch ran: none of the files
            // left can be read or written, which the folder's box says.
            if (toldFolderOfFileGone(m_frame.get(), uri.get())) {
                stopped = true;
                break;
            }
            bool cancelled = false;
            try {
                // The undo goes back only where the database keeps something
                // to go back from; the other files, readable or not, are not
                // its business.
                if (optimize || CToolManager::getInstance()->historyManager->hasUndoRecord(*uri)) {
                    // A picture that does not load is asked about below, by
                    // name; going back to its untouched file needs no load,
                    // unless the file reads and its backup is what did not.
                    if (const std::exception_ptr loadError = makeFileCurrent(true, uri.get())) {
                        if (optimize || fileReadsAsPicture(*uri) || !CImageProcessor::restoreBackupOf(*uri, false))
                            std::rethrow_exception(loadError);
                        ++changedCount;
                    } else if (!optimize && restoresUnrecordedBackup()) {
                        ++changedCount;
                    } else if (optimize && m_imageProcessor && m_imageProcessor->isDamaged()) {
                        damagedFiles.push_back(uri);
                    } else {
                        m_saveDeclined = false;
                        if (m_imageProcessor) {
                            if (optimize) {
                                m_imageProcessor->optimize();
                            } else if (m_imageProcessor->getHistory()->canUndo()) {
                                // Without its backup the untouched file is gone:
                                // nothing can bring it back, and the history
                                // stays as the file's record.
                                if (!m_imageProcessor->getHistory()->getBackup())
                                    throw korvo::CException(mainwindow::originalLostText(*uri), korvo::String());
                                m_imageProcessor->getHistory()->undo();
                                m_imageProcessor->setResultDirty();
                            }
                        }
                        updateState();
                        const bool modified = isModified();
                        save(&cancelled, ESaveRefusalWords::fileSkipped);
                        if (modified && !isModified())
                            ++changedCount;
                    }
                }
            } catch (const korvo::CException& error) {
                if (!asksToGoOnAfter(error, *uri)) {
                    stopped = true;
                    break;
                }
                ++failedCount;
                continue;
            } catch (const std::bad_alloc&) {
                if (!asksToGoOnAfter(noMemoryError(), *uri)) {
                    stopped = true;
                    break;
                }
                ++failedCount;
                continue;
            }
            if (cancelled) {
                stopped = true;
                break;
            }
            progress->setProgress(static_cast<double>(index + 1) / total);
            korvo::requireSystem()->work();
        }
    } catch (...) {
        // Whatever ends the batch here, memory refused included, the window
        // is given back before the error goes on to be told.
        showPictureArea(true);
        m_frame->setEnabled(true);
        try {
            showAfresh(remembered.get());
        } catch (const korvo::CException& restoreError) {
            IApp::global->logException(restoreError, latin1("restore current file after enhanceAll (error case)"));
        }
        checkFileSelection();
        updateState();
        closeProgress();
        throw;
    }
    showPictureArea(true);
    m_frame->setEnabled(true);
    try {
        // A folder that went away while the batch ran is left as a refresh
        // leaves it, its picture not being there to show again; the batch's
        // edit of the picture it stopped at could not be saved and goes.
        if (m_currFolder && isVanishedFolder(*m_currFolder))
            clearCurrFile();
        if (!leaveVanishedFolder())
            showAfresh(remembered.get());
    } catch (const korvo::CException& error) {
        IApp::global->logException(error, latin1("restore current file after enhanceAll (normal case)"));
        checkFileSelection();
        updateState();
        closeProgress();
        throw;
    } catch (const std::bad_alloc&) {
        checkFileSelection();
        updateState();
        closeProgress();
        throw;
    }
    checkFileSelection();
    updateState();
    closeProgress();
    korvo::String damagedNote = latin1("");
    if (!damagedFiles.empty()) {
        korvo::String names;
        for (const korvo::P<korvo::IURI>& file : damagedFiles) {
            names.append(latin1("\n"));
            names.append(mainwindow::shownFileName(*file));
        }
        damagedNote =
            localized("lvx.optimizeAll.damaged.text",
                      "\n\nThese pictures are damaged (parts of them may be missing) and were left as they "
                      "are:%FILES%")
                .replace(latin1("%FILES%"), names);
    }
    if (stopped) {
        korvo::String text = texts.stoppedText.replace(latin1("%COUNT%"), korvo::String::fromInt(changedCount))
                                 .replace(latin1("%TOTAL%"), korvo::String::fromInt(total));
        text.append(damagedNote);
        korvo::gui::showMessageBox(m_frame.get(), texts.stoppedTitle, text, korvo::gui::messageBoxInformation,
                                   korvo::gui::messageBoxOk);
    } else {
        // The plain words claim saved changes: only when there are some and
        // no file was refused.
        korvo::String text = failedCount == 0 && changedCount > 0
            ? texts.doneText
            : texts.doneCountText.replace(latin1("%COUNT%"), korvo::String::fromInt(changedCount))
                  .replace(latin1("%TOTAL%"), korvo::String::fromInt(total));
        text.append(damagedNote);
        korvo::gui::showMessageBox(m_frame.get(), texts.doneTitle, text, korvo::gui::messageBoxInformation,
                                   korvo::gui::messageBoxOk);
    }
}

bool CMainWindow::asksToGoOnAfter(const korvo::CException& error, const korvo::IURI& file)
{
    IApp::global->logException(error, concat("enhanceAll - file '", file.getText(), "'"));
    const korvo::String question =
        localized("lvx.batchProcess.error.text",
                  "There was an error processing the file '%FILE%':\n\n%ERROR%\n\nWould you like to continue "
                  "with the remaining files?")
            .replace(latin1("%FILE%"), mainwindow::shownFileName(file))
            .replace(latin1("%ERROR%"), error.getDescription());
    return korvo::gui::showMessageBox(m_frame.get(),
                                      localized("lvx.batchProcess.error.title", "Error during batch process"),
                                      question, korvo::gui::messageBoxError, korvo::gui::messageBoxYesNo)
        == korvo::gui::messageBoxAnswerYes;
}

void CMainWindow::showAfresh(const korvo::IURI* file)
{
    // The batch may have ended on this very file: read as the batch left
    // it, not kept as the window showed it before the batch began.
    clearCurrFile();
    setCurrFileURI(false, file);
}

bool CMainWindow::restoresUnrecordedBackup()
{
    const korvo::P<CImageHistory> history = m_imageProcessor->getHistory();
    // A backup whose history records no edits (its file was lost or does
    // not read) has no step to undo: the backup is the untouched file, so
    // going back is putting it in place.
    if (history->hasEdits() || !history->getBackup())
        return false;
    const korvo::P<korvo::IURI> file = m_currFile;
    // The picture shown is the file before the backup replaces it.
    clearCurrFile();
    return CImageProcessor::restoreBackupOf(*file, true);
}

void CMainWindow::showPictureArea(bool shown)
{
    m_pictureAreaHidden = !shown;
    showPictureView();
    if (m_imageCanvas)
        m_imageCanvas->redraw(nullptr, true);
}

void CMainWindow::showPictureView()
{
    const bool shown = !m_pictureAreaHidden && m_currFile;
    m_pictureView->setVisible(shown);
    // The view's parent is the picture's ground.
    if (const korvo::P<korvo::gui::IWindow> parent = m_pictureView->getParent())
        parent->setVisible(shown);
}

void CMainWindow::deleteAllBackups()
{
    if (korvo::gui::showMessageBox(
            m_frame.get(), localized("lvx.reallyDeleteAllBackups.title", "Really delete backups?"),
            localized(
                "lvx.reallyDeleteAllBackups.text",
                "Do you really want to delete all backup files that the program has created in the past?\n\nIf "
                "you say yes then all copies of the original, unmodified photos that the program has created "
                "are deleted. Afterwards you cannot undo the changes that were made anymore.\n\nReally delete "
                "the backup files?"),
            korvo::gui::messageBoxQuestion, korvo::gui::messageBoxYesNo | korvo::gui::messageBoxSecondButtonDefault)
        != korvo::gui::messageBoxAnswerYes)
        return;
    try {
        CToolManager::getInstance()->historyManager->getDataBase()->removeAll();
    } catch (const korvo::CException& cause) {
        // The database's own error names its internal files in English.
        IApp::global->logException(cause, latin1("deleteAllBackups"));
        throw korvo::CError(localized("lvx.deleteAllBackups.error",
                                      "Not all backup files could be deleted.\n\nPlease make sure that the folder "
                                      "of the backup database can be written to, then try again."));
    }
    korvo::gui::showMessageBox(m_frame.get(), localized("lvx.backupsDeleted.title", "Backups deleted"),
                               localized("lvx.backupsDeleted.text", "The backup files were successfully deleted."),
                               korvo::gui::messageBoxInformation, korvo::gui::messageBoxOk);
    const korvo::P<korvo::IURI> current = m_currFile;
    setCurrFileURI(false, nullptr);
    setCurrFileURI(false, current.get());
}

void CMainWindow::changeDatabaseFolder(bool restore)
{
    if (!featureOn(feature::databaseFolderCommands))
        return;
    if (anotherInstanceRuns())
        korvo::gui::showMessageBox(
            m_frame.get(), localized("lvx.Error", "Error"),
            localized("lvx.onChangeDataBaseFolder.error",
                      "The database folder can't currently be changed. Another lumivex is running."),
            korvo::gui::messageBoxError, korvo::gui::messageBoxOk);
    else
        CToolManager::getInstance()->historyManager->changeDatabaseFolder(restore, m_frame.get());
    m_frame->setEnabled(true);
    m_frame->raise();
    m_frame->setFocus();
    updateState();
}

}
