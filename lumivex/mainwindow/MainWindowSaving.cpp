#include "lumivex/mainwindow/MainWindow.h"

#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/mainwindow/MainWindowSupport.h"
#include "lumivex/mainwindow/foldertree/FolderNotAvailable.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/CURI.h"
#include "korvo/System.h"
#include "korvo/gui/window/CFileDialogFilter.h"
#include "korvo/gui/window/FileDialog.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/windows/WideText.h"
#include "winapi/kernel32.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace lvx {

using mainwindow::featureOn;
using mainwindow::latin1;
using mainwindow::localized;

namespace {

// A save dialog over the frame and the writing of its choice form one modal
// run: the frame is held disabled throughout (the dialog alone would let it
// go between its own steps), then enabled, brought to the front and given
// the keyboard. A frame that a run of the caller holds stays as it is.
class CSaveDialogRun {
public:
    CSaveDialogRun(korvo::gui::IFrameWindow& frame, bool frameHeld) : m_frame(frame), m_holds(!frameHeld)
    {
        if (m_holds)
            m_frame.setEnabled(false);
    }
    ~CSaveDialogRun()
    {
        if (!m_holds)
            return;
        m_frame.setEnabled(true);
        m_frame.raise();
        m_frame.setFocus();
    }
    CSaveDialogRun(const CSaveDialogRun&) = delete;
    CSaveDialogRun& operator=(const CSaveDialogRun&) = delete;

private:
    korvo::gui::IFrameWindow& m_frame;
    const bool m_holds;
};

// The chosen file under a name that ends with the picture's extension: one
// of another picture format loses its extension, any other name keeps it.
korvo::P<korvo::IURI> withOwnExtension(const korvo::IURI& chosen, const korvo::String& extension)
{
    korvo::String name = chosen.getFileName();
    if (CToolManager::getInstance()->imageTools->isSupportedFile(name))
        name = name.substring(0, name.length() - chosen.getExtension().length());
    name.append(extension);
    return korvo::createRelativeURI(*korvo::makeURI(name), *chosen.getFolderURI());
}

}

bool CMainWindow::isModified() const
{
    return m_imageProcessor && !m_saveDeclined && m_imageProcessor->getHistory()->isModified();
}

int32_t CMainWindow::askCannotSave()
{
    const korvo::String text =
        localized("lvx.cannotSave.text",
                  "The file '%NAME%' cannot be saved because it is on a read-only medium. Would you like to save it "
                  "to a different location?\n\nNote that the program will then simply save a modified version of "
                  "the file to the new location. The program will not modify the original file and will also not "
                  "make a backup of it.\n\nSave to another location?")
            .replace(latin1("%NAME%"), mainwindow::shownFileName(*m_currFile));
    return korvo::gui::showMessageBox(m_frame.get(), localized("lvx.cannotSave.title", "Cannot save"), text,
                                      korvo::gui::messageBoxWarning, korvo::gui::messageBoxYesNoCancel);
}

void CMainWindow::onSaveButton(korvo::IBase*)
{
    try {
        save();
    } catch (const korvo::CException& error) {
        reportError(error, "save");
    }
    showCurrentImage(false);
}

void CMainWindow::save(bool* cancelled, ESaveRefusalWords words)
{
    if (cancelled)
        *cancelled = false;
    if (!isModified())
        return;
    if (isOnReadOnlyMedium()) {
        const int32_t answer = askCannotSave();
        if (answer == korvo::gui::messageBoxAnswerYes)
            saveAs();
        else if (answer == korvo::gui::messageBoxAnswerCancel && cancelled)
            *cancelled = true;
        return;
    }
    // Nothing can be written where the folder was: the box says so, rather
    // than a file error naming the backup records' internal files.
    if (toldFolderOfFileGone(m_frame.get(), m_currFile.get()) || toldOriginalLost()) {
        if (cancelled)
            *cancelled = true;
        return;
    }
    m_imageProcessor->saveChanges(words);
    m_thumbnailLoader->request(*m_currFile);
    updateState();
}

bool CMainWindow::toldOriginalLost()
{
    const korvo::P<CImageHistory> history = m_imageProcessor->getHistory();
    // Saving a picture without edits puts its backup back in its place;
    // without the backup the untouched file is gone for good.
    if (history->hasEdits() || history->getBackup())
        return false;
    korvo::gui::showMessageBox(m_frame.get(), localized("lvx.originalLost.title", "Original not restored"),
                               mainwindow::originalLostText(*m_currFile), korvo::gui::messageBoxError,
                               korvo::gui::messageBoxOk);
    return true;
}

bool CMainWindow::isOnReadOnlyMedium()
{
    if (!m_currFile)
        return false;
    const korvo::String nativePath = korvo::uriToNativePath(m_currFile.get(), false);
    // A file system mounted read-only takes no write, whatever the file's
    // own mode says.
    struct statvfs fileSystem {};
    if (::statvfs(korvo::win32::utf8Of(nativePath).c_str(), &fileSystem) == 0 && (fileSystem.f_flag & ST_RDONLY))
        return true;
    const std::u16string path = korvo::win32::wideTextOf(nativePath);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    // A read-only mark the save can lift is no read-only medium: its owner
    // (or the superuser) may lift it. It is not lifted to find out, as that
    // would change the file's stamp and make it look changed outside.
    struct stat file {};
    if (::stat(korvo::win32::utf8Of(nativePath).c_str(), &file) != 0)
        return false;
    return ::geteuid() != 0 && ::geteuid() != file.st_uid;
}

// The picture is written in its own format, so the name must say so: the
// dialog adds the extension to a name without one, and a name with another
// one is refused and proposed again with the picture's extension.
korvo::P<korvo::IURI> CMainWindow::saveAs()
{
    if (!m_currFile || !m_imageProcessor)
        return nullptr;
    const korvo::String extension = m_currFile->getExtension();
    korvo::String pattern = latin1("*");
    pattern.append(extension);
    const korvo::P<korvo::IURI> proposed = korvo::makeURI(m_currFile->getFileName());
    const korvo::P<korvo::gui::IFileDialog> dialog = korvo::gui::fileDialogFactory->createFileDialog(
        korvo::gui::fileDialogSave, 0, proposed.get(), extension, fileDialogFolder().get());
    dialog->addFilter(korvo::adopt(new korvo::gui::CFileDialogFilter(extension, pattern)).get());
    dialog->setOwnerFrail(m_frame.get());
    const CSaveDialogRun run(*m_frame, isHeldByModalRun());
    korvo::P<korvo::IURI> target;
    for (;;) {
        if (!dialog->show())
            return nullptr;
        target = dialog->getFile()->clone();
        if (extension.isEmpty() || target->hasExtension(extension))
            break;
        tellOwnFormatOnly(*target, extension);
        dialog->setFile(withOwnExtension(*target, extension).get());
    }
    m_imageProcessor->saveAs(*target);
    return target;
}

void CMainWindow::tellOwnFormatOnly(const korvo::IURI& chosen, const korvo::String& extension)
{
    const korvo::String text =
        localized("lvx.saveAs.otherFormat.text",
                  "The picture can only be saved in its own format, in a file whose name ends with "
                  "'%EXTENSION%'.\n\nThe name '%NAME%' does not. Please choose a name that ends with '%EXTENSION%'.")
            .replace(latin1("%NAME%"), mainwindow::shownFileName(chosen))
            .replace(latin1("%EXTENSION%"), extension);
    korvo::gui::showMessageBox(m_frame.get(),
                               localized("lvx.saveAs.otherFormat.title", "Cannot save in another format"), text,
                               korvo::gui::messageBoxWarning, korvo::gui::messageBoxOk);
}

void CMainWindow::saveForPortal(korvo::IBase*)
{
    if (!featureOn(feature::portalExport) || !m_currFile || !m_imageProcessor)
        return;
    const korvo::String name = m_currFile->getFileName().replace(m_currFile->getExtension(), latin1(".jpg"));
    const korvo::P<korvo::gui::IFileDialog> dialog = korvo::gui::fileDialogFactory->createFileDialog(
        korvo::gui::fileDialogSave, 0, korvo::makeURI(name).get(), korvo::String(), fileDialogFolder().get());
    const korvo::P<korvo::gui::CFileDialogFilter> filter =
        korvo::adopt(new korvo::gui::CFileDialogFilter(latin1("jpeg Files"), latin1("*.jpg")));
    filter->addPattern(latin1("*.JPG"));
    dialog->addFilter(filter.get());
    dialog->setOwnerFrail(m_frame.get());
    const CSaveDialogRun run(*m_frame, isHeldByModalRun());
    if (dialog->show())
        m_imageProcessor->saveForPortal(*dialog->getFile()->clone());
}

bool CMainWindow::askSaveChanges()
{
    finishTools();
    if (!isModified())
        return true;
    const int32_t answer = korvo::gui::showMessageBox(
        m_frame.get(), localized("lvx.askSaveChanges.title", "Save changes?"),
        localized("lvx.askSaveChanges.text",
                  "You have made changes to the current file. Would you like to save them?"),
        korvo::gui::messageBoxQuestion, korvo::gui::messageBoxYesNoCancel);
    if (answer == korvo::gui::messageBoxAnswerYes) {
        // The picture's folder may go while the question waits.
        if (toldFolderOfFileGone(m_frame.get(), m_currFile.get()))
            return false;
        save();
        m_saveDeclined = true;
        return true;
    }
    if (answer == korvo::gui::messageBoxAnswerNo) {
        m_saveDeclined = true;
        return true;
    }
    return false;
}

void CMainWindow::offerDeleteSessionBackups()
{
    const korvo::P<IImageHistoryDataBase> database = CToolManager::getInstance()->historyManager->getDataBase();
    if (!database || !database->hasCreatedFiles())
        return;
    const int32_t answer = korvo::gui::showMessageBox(
        m_frame.get(), localized("lvx.deleteSessionBackups.title", "Delete Backups?"),
        localized("lvx.deleteSessionBackups.text",
                  "The program has created backups from all modified files.\n\nDo you want these backup files to be "
                  "deleted? If they are deleted then you cannot undo the changes made to your files anymore.\n\n"
                  "Delete these backup files?"),
        korvo::gui::messageBoxQuestion, korvo::gui::messageBoxYesNo | korvo::gui::messageBoxSecondButtonDefault);
    if (answer == korvo::gui::messageBoxAnswerYes)
        database->rollback();
}

}
