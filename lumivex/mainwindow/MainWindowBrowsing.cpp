/*
 * Moves the main window from folder to folder and picture to picture, and paints what surrounds
 * the picture. Folder changes from the tree, the places list, a dialog, a dropped file or another
 * process's command line meet in setCurrFolderURI, which relists the folder and selects its first
 * row. A selected row is not loaded on the spot: the list's callback posts checkFileSelection,
 * which compares the row with m_currFile and loads the picture or puts the selection back. Command
 * lines from a second start wait in m_pendingHandOver until no modal run holds the window.
 * Finished thumbnails reach their rows through findFileRow, so m_rowIndex has to match the rows of
 * m_fileList.
 */
#include "lumivex/mainwindow/MainWindow.h"

#include "lumivex/mainwindow/MainWindowSupport.h"
#include "lumivex/mainwindow/foldertree/FolderNotAvailable.h"
#include "lumivex/mainwindow/picture/CommandErrors.h"
#include "lumivex/shell/NarrowCommandLine.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "lumivex/shell/SingleInstance.h"
#include "lumivex/tools/ToolManager.h"
#include "lumivex/util/CommandLineToken.h"
#include "lumivex/util/FolderDialog.h"

#include "korvo/Array.h"
#include "korvo/CValueList.h"
#include "korvo/Enumerations.h"
#include "korvo/Log.h"
#include "korvo/ScopedFlag.h"
#include "korvo/System.h"
#include "korvo/gui/cellview/CellView.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/image/ImagePainter.h"
#include "korvo/gui/skinned/SkinManager.h"
#include "korvo/gui/skinned/SkinPackage.h"
#include "korvo/gui/window/CFileDialogFilter.h"
#include "korvo/gui/window/FileDialog.h"
#include "korvo/gui/window/FileDropEvent.h"
#include "korvo/gui/window/FolderDialog.h"
#include "korvo/gui/window/MessageBox.h"
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <array>
#include <string>
#include <utility>

namespace lvx {

using mainwindow::findElement;
using mainwindow::latin1;
using mainwindow::localized;

namespace {

// The code a second start sends its command line with.
constexpr WPARAM commandLineCode = 10001;
// Posted to the hand-over window to carry out a waiting hand-over.
constexpr UINT handOverRetryMessage = WM_APP + 1;
// Width of the painted border around the picture view, and also the inset handed over with the
// border image. The caption's offsets in paintImageCanvas are chosen to fit into it.
constexpr int32_t canvasBorder = 20;
// How long one collectThumbnails call may go on taking results while it holds the loader's mutex.
constexpr int32_t thumbnailTimeSliceMs = 100;

void logLine(const char* channel, const char* text, const korvo::String& value)
{
    korvo::String line = latin1(text);
    line.append(value);
    korvo::logInfo(latin1(channel), line);
}

// Judged by the file name alone: a yes does not mean that the file exists or loads.
bool isSupportedFile(const korvo::IURI& uri)
{
    return CToolManager::getInstance()->imageTools->isSupportedFile(uri.getFileName());
}

// The parts of the area around the hole: above, below, left and right of it.
std::array<korvo::CRect, 4> bandsAroundHole(const korvo::CRect& area, const korvo::CRect& hole)
{
    // An area of 100x80 at (0,0) with a 50x40 hole at (10,20) gives holeBottom 60 and holeRight
    // 60: above 100x20 at (0,0), below 100x20 at (0,60), left 10x40 at (0,20), right 40x40 at
    // (60,20). A hole that reaches or passes an edge gives a band of zero or negative size, which
    // the caller has to skip.
    const int32_t holeBottom = hole.y + hole.height;
    const int32_t holeRight = hole.x + hole.width;
    return {{{area.x, area.y, area.width, hole.y - area.y},
             {area.x, holeBottom, area.width, area.y + area.height - holeBottom},
             {area.x, hole.y, hole.x - area.x, hole.height},
             {holeRight, hole.y, area.x + area.width - holeRight, hole.height}}};
}

korvo::P<korvo::IURI> uriOfRow(CImageListView& list, int32_t row)
{
    const korvo::P<korvo::IBase> object = list.getItemObject(row);
    if (!object)
        return nullptr;
    return korvo::P<korvo::IURI>(korvo::mustCast<korvo::IURI>(object.get()));
}

enum class ENameMatch { exact, exactElseIgnoringCase };

// The row whose file has the name; else, when asked, the first whose name
// differs only in case (a folder of a file system that ignores case); -1
// when none has. Names that differ only in case are two files here.
int32_t rowNamed(CImageListView& list, const korvo::String& name, ENameMatch match)
{
    const int32_t count = list.getItems()->getCount();
    int32_t caseless = -1;
    for (int32_t row = 0; row < count; ++row) {
        const korvo::P<korvo::IURI> rowURI = uriOfRow(list, row);
        if (!rowURI)
            continue;
        const korvo::String rowName = rowURI->getFileName();
        if (rowName.equals(name))
            return row;
        // Only remembered, not returned, because an exact match further down still wins: looking
        // for "A.jpg" in the rows "a.JPG", "A.jpg" notes row 0 and then returns row 1.
        if (match == ENameMatch::exactElseIgnoringCase && caseless < 0 && rowName->equalsIgnoreCase(name, 0, -1))
            caseless = row;
    }
    return caseless;
}

}

// Runs the selection check once the main loop gets to it.
class CMainWindow::CCheckFileSelectionAction : public korvo::CObject, public korvo::IAction {
public:
    explicit CCheckFileSelectionAction(CMainWindow* window) : m_window(window) {}
    void run() override { m_window->checkFileSelection(); }

private:
    korvo::P<CMainWindow> m_window;
};

void CMainWindow::browseFolder()
{
    runReportingErrors(latin1("setCurrFolderURI"), [&] {
        const korvo::P<korvo::gui::IFolderDialog> dialog = createFolderDialog(
            localized("lvx.browseActiveFolder.text",
                      "Please select the folder containing the pictures that you would like to optimize"));
        dialog->setOwnerFrail(m_frame.get());
        if (m_currFolder)
            dialog->setFolder(m_currFolder.get());
        if (dialog->show())
            setCurrFolderURI(dialog->getFolder().get());
    });
}

// Returns true when the folder is shown now or was already, false when the user kept to the
// unsaved picture or the folder cannot be reached. A null folder means that none is shown.
// Everything that can refuse comes before m_currFolder is assigned, so a refusal leaves the old
// folder and its list in place.
bool CMainWindow::setCurrFolderURI(const korvo::IURI* folder)
{
    // Folders are compared by their text. This exit comes before the tools are finished and before
    // the question, so asking for the folder already shown, as openFile often does, disturbs
    // nothing. Callers must therefore not take true to mean that the user was asked about changes.
    if ((!folder && !m_currFolder) || (folder && m_currFolder && m_currFolder->getText().equals(folder->getText())))
        return true;
    finishTools();
    if (!askSaveChanges())
        return false;
    // The folder may go while the question waits; then neither the tree nor
    // the listing can read it.
    if (folder && isVanishedFolder(*folder)) {
        showFolderNotAvailable(m_frame.get(), *folder);
        return false;
    }
    bool selected = true;
    if (m_folderTree) {
        // Selecting in the tree can call back into onFolderTreeSelection, which does nothing while
        // this flag is set. Without it the folder change would start again from inside itself.
        const korvo::CScopedFlag treeChange(m_treeChange);
        selected = m_folderTree->selectURI(folder);
    }
    if (!selected) {
        showFolderNotAvailable(m_frame.get(), *folder);
        return false;
    }
    // The caller only lends the folder, so the window keeps a copy of its own.
    m_currFolder = folder ? folder->clone() : nullptr;
    IApp::global->setUserString(latin1("lastFolder"), m_currFolder ? m_currFolder->getText() : korvo::String());
    logLine("mainWindow",
            "Current folder has changed: ", m_currFolder ? m_currFolder->getText() : latin1("<no folder>"));
    // The requests still open belong to the old folder's rows. Cancelled after the relisting,
    // requests made for the new rows would go with them.
    m_thumbnailLoader->cancelAll();
    changeCurrFolder();
    // With no current file left, the posted check sees the row selected below as different and
    // loads its picture.
    clearCurrFile();
    if (m_fileList->getItems()->getCount() > 0)
        selectRow(0, true);
    else
        m_fileList->setSelectedIndex(-1);
    if (m_placesList)
        m_placesList->setCurrentFolder(m_currFolder.get());
    showCurrentImage(true);
    updateState();
    return true;
}

// Acts on the user's own selection only: the changes that setCurrFolderURI makes in the tree
// arrive here too and are stopped by m_treeChange.
void CMainWindow::onFolderTreeSelection(korvo::IBase*)
{
    if (m_treeChange || !m_folderTree)
        return;
    runReportingErrors(latin1("setCurrFolderURI"),
                       [&] { setCurrFolderURI(m_folderTree->getSelectedURI(true).get()); });
}

void CMainWindow::onPlaceSelected(korvo::IBase* folder)
{
    runReportingErrors(latin1("setCurrFolderURI"), [&] { setCurrFolderURI(korvo::cast<korvo::IURI>(folder)); });
}

// The check is posted so that it runs after the code that changed the selection has finished. It
// reads the selection at that time, so after several quick changes the last row counts.
void CMainWindow::onFileListSelection(korvo::IBase*)
{
    korvo::requireSystem()->postAction(korvo::adopt<korvo::IAction>(new CCheckFileSelectionAction(this)));
}

// Brings the shown picture and the selected row together: normally the picture follows the row,
// but when the user keeps the unsaved picture the row goes back to it. It compares states instead
// of reacting to an event, so an extra call with both in step does nothing.
void CMainWindow::checkFileSelection()
{
    // The question about unsaved changes can wait for the user, and a further check may arrive
    // meanwhile. It is dropped, or the same question could be put twice.
    if (m_checkingSelection)
        return;
    const korvo::CScopedFlag checking(m_checkingSelection);
    runReportingErrors(latin1("checkFileSelection"), [&] {
        const int32_t row = m_fileList->getSelectedIndex();
        const korvo::P<korvo::IURI> selected = row < 0 ? nullptr : uriOfRow(*m_fileList, row);
        // With no row selected there is a difference only if a picture is still shown;
        // setCurrFileURI then receives null.
        const bool differs =
            selected ? !m_currFile || !m_currFile->getText().equals(selected->getText()) : m_currFile != nullptr;
        if (!differs)
            return;
        // The folder may go while the question waits: then the picture
        // cannot be read, which the folder's box says.
        if (askSaveChanges() && !toldFolderOfFileGone(m_frame.get(), selected.get())) {
            setCurrFileURI(false, selected.get());
            return;
        }
        // The picture stays, so its row is selected again. If the picture is no longer in the
        // list, the selection remains where it is.
        const int32_t currentRow = findFileRow(m_currFile.get());
        if (currentRow >= 0)
            selectRow(currentRow, true);
        m_fileList->redraw(nullptr, true);
    });
}

void CMainWindow::selectPreviousFile(korvo::IBase*)
{
    runReportingErrors(latin1("moveFileSelection"), [&] { moveFileSelection(-1); });
}

void CMainWindow::selectNextFile(korvo::IBase*)
{
    runReportingErrors(latin1("moveFileSelection"), [&] { moveFileSelection(1); });
}

// Moves the selection only; the picture follows through the posted check. Without rows or without
// a selected row there is nothing to step from.
void CMainWindow::moveFileSelection(int32_t step)
{
    const int32_t count = m_fileList->getItems()->getCount();
    const int32_t selected = m_fileList->getSelectedIndex();
    if (count == 0 || selected < 0)
        return;
    // Wraps around at both ends. The remainder of a negative number is negative in C++, hence the
    // added count: with 5 rows, stepping back from row 0 gives (-1 + 5) % 5 = 4, and stepping on
    // from row 4 gives 0.
    const int32_t row = ((selected + step) % count + count) % count;
    // Asked before the row moves, so that a refusal leaves the selection untouched.
    if (!askSaveChanges())
        return;
    selectRow(row, true);
    m_fileList->redraw(nullptr, true);
}

void CMainWindow::selectRow(int32_t row, bool scroll)
{
    m_fileList->setSelectedIndex(row);
    if (scroll)
        m_fileList->ensureItemVisible(row);
}

// Where the file dialog starts: the shown picture's folder before the current folder, and null
// when there is neither or when the folder is not one of the "file" scheme.
korvo::P<korvo::IURI> CMainWindow::fileDialogFolder() const
{
    const korvo::P<korvo::IURI> folder = m_currFile ? m_currFile->getFolderURI() : m_currFolder;
    return folder && folder->hasScheme(latin1("file")) ? folder : nullptr;
}

void CMainWindow::browseFile()
{
    runReportingErrors(latin1("openFile"), [&] {
        const korvo::P<korvo::gui::IFileDialog> dialog = korvo::gui::fileDialogFactory->createFileDialog(
            0, 0, nullptr, korvo::String(), fileDialogFolder().get());
        const korvo::P<korvo::gui::CFileDialogFilter> filter = korvo::adopt(new korvo::gui::CFileDialogFilter(
            localized("lvx.fileFilter.allPictures", "All Pictures"), korvo::String()));
        const korvo::P<korvo::IArray> extensions = CToolManager::getInstance()->imageTools->getSupportedExtensions();
        // All extensions go into the one filter, an entry "jpg" as the pattern "*.jpg".
        for (int32_t i = 0; i < extensions->getCount(); ++i) {
            korvo::String pattern = latin1("*.");
            pattern.append(korvo::String(korvo::mustCast<korvo::IString>(extensions->getAt(i))));
            filter->addPattern(pattern);
        }
        dialog->addFilter(filter.get());
        dialog->setOwnerFrail(m_frame.get());
        if (dialog->show())
            openFile(dialog->getFile().get());
    });
}

// Opens a picture by way of the list: change to its folder, find its row, select it. The loading
// is left to the selection check, so the picture is not yet current when this returns.
void CMainWindow::openFile(const korvo::IURI* uri)
{
    logLine("lvx", "openFile: filename: ", uri->getFileName());
    // Tested before the folder changes, so an unsupported file leaves the window as it was.
    if (!isSupportedFile(*uri)) {
        korvo::gui::showMessageBox(
            m_frame.get(), localized("lvx.fileFormatNotSupported.title", "Unsupported file format"),
            localized("lvx.fileFormatNotSupported.text", "The format of the selected file is not supported."),
            korvo::gui::messageBoxError, korvo::gui::messageBoxOk);
        return;
    }
    if (!setCurrFolderURI(uri->getFolderURI().get()))
        return;
    const korvo::String name = uri->getFileName();
    int32_t row = rowNamed(*m_fileList, name, ENameMatch::exact);
    if (row < 0) {
        // Added to the folder after it was listed.
        relistCurrFolder();
        // Names that differ in case are accepted only now, after the relisting, so that a newly
        // added file with the exact name is not passed over for an older one.
        row = rowNamed(*m_fileList, name, ENameMatch::exactElseIgnoringCase);
    }
    // If the file lies in the folder already shown, setCurrFolderURI returned without asking, so
    // the question has to come here.
    if (row >= 0 && askSaveChanges())
        selectRow(row, true);
}

void CMainWindow::onFilesDropped(korvo::gui::IFileDropEvent* event)
{
    runReportingErrors(latin1("openFile"), [&] {
        const korvo::P<korvo::IEnum> uris = event->enumURIs();
        korvo::P<korvo::IURI> chosen;
        while (uris->hasMoreElements()) {
            const korvo::P<korvo::IURI> uri(korvo::mustCast<korvo::IURI>(uris->nextElement().get()));
            // Kept before the test on purpose: the first supported file ends the loop, and if
            // there is none the last one dropped remains, so that openFile tells the user about
            // the format. An empty drop opens nothing.
            chosen = uri;
            if (isSupportedFile(*uri))
                break;
        }
        if (chosen)
            openFile(chosen.get());
    });
}

// Takes two messages and ignores all others: the retry this window posts to itself, and
// WM_COPYDATA with the code of a second start.
void CMainWindow::onGlobalMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == handOverRetryMessage) {
        carryOutHandOver();
        return;
    }
    if (message != WM_COPYDATA || wParam != commandLineCode)
        return;
    // Stays empty when the command line feature is off or no data came. The empty text is still
    // stored as a hand-over, so the window comes to the front without opening a file.
    std::string commandLine;
    if (IApp::global->isFeatureEnabled(feature::commandLine) && lParam) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // The data of WM_COPYDATA is valid only while the message is handled, and this hand-over
        // may have to wait, so the bytes are copied. The length comes from cbData, with no need
        // for a terminating zero.
        commandLine.assign(static_cast<const char*>(data->lpData), data->cbData);
        logLine("lvx", "command from other process: ", commandLineText(commandLine));
    }
    // The latest start's wish replaces one that still waits.
    m_pendingHandOver = std::move(commandLine);
    carryOutHandOver();
}

// Opens the file of a waiting command line and brings the window to the front. While a modal run
// holds the window the command line stays in m_pendingHandOver, and a later retry message leads
// back here.
void CMainWindow::carryOutHandOver()
{
    if (!m_pendingHandOver || isHeldByModalRun())
        return;
    // The slot is emptied before the file is opened: openFile can show a question, and a retry
    // that arrives during it must not open the same file again. Only the first token counts;
    // further files on the command line are not opened.
    const korvo::String argument =
        firstCommandLineToken(commandLineText(*std::exchange(m_pendingHandOver, std::nullopt)));
    if (!argument.isEmpty()) {
        const korvo::P<korvo::IURI> uri = korvo::nativePathToURI(argument);
        // An argument that is no path or names no existing file is passed over without a message;
        // the window still comes to the front.
        if (uri && korvo::requireSystem()->fileExists(uri.get())) {
            runReportingErrors(latin1("openFile"), [&] { openFile(uri.get()); });
        }
    }
    m_frame->raise();
    m_frame->setFocus();
}

// Ends the taking of hand-overs: the property goes from the native window first, then a command
// line that still waits is passed on to keepCommandLineWaiting instead of being lost with this
// window.
void CMainWindow::stopTakingHandOvers()
{
    if (HWND native = nativeWindowOf(m_frame.get()))
        RemovePropW(native, handOverWindowName);
    if (m_pendingHandOver)
        keepCommandLineWaiting(*std::exchange(m_pendingHandOver, std::nullopt));
}

// A window that holds the user's work shows: a modal run of ours (the frame
// is disabled), a modal dialog of any toolkit (ours, GTK's, the general GUI
// library's print dialogs, with or without an owner) or the print preview.
// Each of them asks for the hand-over again once it has gone.
bool CMainWindow::isHeldByModalRun() const
{
    // processAllFiles, for example, disables the frame for the length of its batch, so a file sent
    // meanwhile cannot change the folder under it.
    const HWND frame = nativeWindowOf(m_frame.get());
    if (frame && !IsWindowEnabled(frame))
        return true;
    if (m_printController && m_printController->isShowing())
        return true;
    return winapi::modalWindowShows(m_handOverWindow ? m_handOverWindow->hwnd : nullptr, handOverRetryMessage);
}

void CMainWindow::retryHandOver(HWND handOverWindow)
{
    // Not at once: the run that let the frame go has not returned yet.
    PostMessageW(handOverWindow, handOverRetryMessage, 0, 0);
}

// WM_ENABLE with a nonzero wParam means that the frame is being enabled, which is how a modal run
// of ours ends. A waiting hand-over is then tried again.
void CMainWindow::onFrameMessage(UINT message, WPARAM wParam)
{
    if (message == WM_ENABLE && wParam && m_pendingHandOver && m_handOverWindow)
        retryHandOver(m_handOverWindow->hwnd);
}

// Reads the tree, the file list and the places again, moving to another folder if the current one
// has gone.
void CMainWindow::refresh()
{
    // m_saveDeclined is true only for the length of the refresh. Its former value is put back on
    // the normal way out and on an exception alike, so a failed refresh does not leave it changed.
    const bool saveDeclined = m_saveDeclined;
    m_saveDeclined = true;
    try {
        if (m_folderTree)
            m_folderTree->refresh();
        if (!leaveVanishedFolder())
            relistCurrFolder();
        if (m_placesList)
            m_placesList->initList(nullptr);
    } catch (...) {
        m_saveDeclined = saveDeclined;
        throw;
    }
    m_saveDeclined = saveDeclined;
}

// Returns true when the current folder had gone, and false, with nothing changed, when it is still
// there or none is set. True does not say that the move succeeded, as the result of
// setCurrFolderURI is not passed on.
bool CMainWindow::leaveVanishedFolder()
{
    if (!m_currFolder || !isVanishedFolder(*m_currFolder))
        return false;
    const korvo::P<korvo::ISystem> system = korvo::requireSystem();
    korvo::P<korvo::IURI> nearest = m_currFolder->getFolderURI();
    // Climbs to the nearest folder that exists: with /a/b/c current and b removed, it passes /a/b
    // and stops at /a. If none exists, nearest ends as null and the window shows no folder.
    while (nearest && !system->folderExists(nearest.get())) {
        korvo::P<korvo::IURI> above = nearest->getFolderURI();
        // A root may name itself as its parent; without this test the loop would never end there.
        if (above && above->getText().equals(nearest->getText()))
            above = nullptr;
        nearest = above;
    }
    // Logged first, because setCurrFolderURI replaces m_currFolder.
    logLine("mainWindow", "Current folder went away: ", m_currFolder->getText());
    setCurrFolderURI(nearest.get());
    return true;
}

// Lists the folder anew and keeps the selection on the shown picture. If its file has gone, the
// first row is selected, or none in an empty list, and the selection check then deals with the
// picture.
void CMainWindow::relistCurrFolder()
{
    const korvo::P<korvo::IURI> current = m_currFile;
    changeCurrFolder();
    if (!current)
        return;
    const int32_t row = findFileRow(current.get());
    // Selected without scrolling, so a refresh does not itself move the list away from where the
    // user is looking.
    if (row >= 0)
        m_fileList->setSelectedIndex(row);
    else if (m_fileList->getItems()->getCount() > 0)
        selectRow(0, true);
    else
        m_fileList->setSelectedIndex(-1);
}

void CMainWindow::onVolumesChanged()
{
    runReportingErrors(latin1("refresh"), [&] { refresh(); });
}

// Takes finished thumbnails from the loader into their rows, a slice at a time so that the window
// stays responsive. The loader's mutex is held while results are taken.
void CMainWindow::collectThumbnails(korvo::IBase*)
{
    const korvo::P<korvo::ISystem> system = korvo::requireSystem();
    const int64_t start = system->getTimeMillis();
    const korvo::P<korvo::IMutex> mutex = m_thumbnailLoader->getMutex();
    bool anyImage = false;
    {
        const korvo::CMutexLock lock(mutex);
        while (const korvo::P<CThumbnailLoader::CThumbnail> thumbnail = m_thumbnailLoader->takeResult()) {
            // The row is looked up anew for each result, since the list may have changed after the
            // request. A thumbnail whose file is no longer listed is dropped.
            const int32_t row = findFileRow(thumbnail->getURI().get());
            if (row >= 0) {
                m_fileList->setItemImage(row, thumbnail->getImage().get());
                // The stamp that came with the thumbnail, not the file's present one:
                // renewStaleThumbnail compares the two to notice a file changed since.
                m_thumbnailStamps.put(thumbnail->getURI()->getText(), thumbnail->getFileStamp());
                const korvo::CRect rect =
                    korvo::mustCast<CImageListItem>(m_fileList->getItems()->getAt(row))->rectangle;
                m_fileList->getInnerWindow()->invalidate(&rect, false);
                anyImage = true;
            }
            // Tested after a result is dealt with, so each call gets through at least one if any
            // is there, however slow it is. The rest stay with the loader for a later call.
            if (system->getTimeMillis() > start + thumbnailTimeSliceMs)
                break;
        }
    }
    // One repaint for all invalidated rows, made after the mutex is released so that painting does
    // not hold up the loader.
    if (anyImage)
        m_fileList->getInnerWindow()->update();
}

// Asks the loader to do the rows in view first. It runs on scrolling; rows that have their image
// already are left out.
void CMainWindow::prioritizeVisibleThumbnails(korvo::IBase*)
{
    int32_t first = -1;
    int32_t count = 0;
    m_fileList->getVisibleItems(m_fileList->getVisibleRect(), first, count);
    const korvo::P<korvo::CArray> uris = korvo::adopt(new korvo::CArray);
    // A first row of -1, the value set above, keeps the loop from running at all.
    for (int32_t row = first; row >= 0 && row < first + count; ++row)
        if (!m_fileList->getItemImage(row))
            if (const korvo::P<korvo::IURI> uri = uriOfRow(*m_fileList, row))
                uris->add(uri);
    if (uris->getCount() > 0)
        m_thumbnailLoader->setPriorityItems(uris->getConstEnum().get());
}

// Requests a new thumbnail if the file no longer has the stamp its thumbnail was made from. A file
// without a recorded stamp is left alone, having no collected thumbnail that could be out of date.
void CMainWindow::renewStaleThumbnail(const korvo::IURI& file)
{
    std::optional<SFileStamp> read;
    if (m_thumbnailStamps.get(file.getText(), read) && read != fileStampOf(file))
        m_thumbnailLoader->request(file);
}

// Looks the full URI text up in m_rowIndex instead of walking the rows, and gives -1 for null or
// an unlisted file. The answer is right only while the index matches the list.
int32_t CMainWindow::findFileRow(const korvo::IURI* uri) const
{
    int32_t row = -1;
    if (uri && m_rowIndex.get(uri->getText(), row))
        return row;
    return -1;
}

// Paints the surroundings of the picture: background, border and caption. The picture itself
// belongs to the view's own window. Calls for a window other than the canvas are ignored.
void CMainWindow::paintImageCanvas(korvo::gui::ICanvasWindow* window, korvo::gui::IDraw* draw)
{
    if (!m_imageCanvas || window != m_imageCanvas.get())
        return;
    const korvo::CRect area = m_imageCanvas->getClientRect();
    const korvo::CSize areaSize{area.width, area.height};
    const auto paintBackground = [&] {
        // Stretched over the canvas once per canvas size.
        if (m_areaBackgroundImage && areaSize.width > 0 && areaSize.height > 0
            && areaSize != m_areaBackgroundImage->getSize())
            draw->drawImage({area.x, area.y}, &m_scaledAreaBackground.of(*m_areaBackgroundImage, areaSize), nullptr);
        else
            draw->drawImageScaled(area, m_areaBackgroundImage.get(), nullptr);
    };
    const korvo::P<korvo::gui::IWindow> viewParent = m_pictureView ? m_pictureView->getParent() : nullptr;
    // Without a visible view there is no hole to leave out, and neither border nor caption is
    // wanted.
    if (!viewParent || !viewParent->isVisible()) {
        paintBackground();
        return;
    }
    korvo::CRect frame = viewParent->getRect();
    // The view's window covers its rectangle: the background goes around it.
    for (const korvo::CRect& band : bandsAroundHole(area, frame)) {
        if (band.width < 1 || band.height < 1)
            continue;
        // Each band paints the background for the whole canvas and lets the clip cut it, so the
        // image keeps one position and the bands join without a seam.
        draw->pushClipRect(band);
        paintBackground();
        draw->popClipRect();
    }
    // The border lies outside the view: a view of 400x300 at (100,50) gets a frame of 440x340 at
    // (80,30).
    frame.x -= canvasBorder;
    frame.y -= canvasBorder;
    frame.width += 2 * canvasBorder;
    frame.height += 2 * canvasBorder;
    const korvo::gui::SInsets insets{canvasBorder, canvasBorder, canvasBorder, canvasBorder};
    // The view's window covers the frame's centre.
    m_scaledBorder.paintAround(*draw, frame, *m_borderImage, insets);
    if (!m_currFile)
        return;
    if (m_captionFont)
        draw->setFont(m_captionFont);
    // The caption is light grey unless the skin's folder has the name tested below, in any case of
    // letters. Without a package or folder it stays light grey.
    bool blackText = false;
    if (const auto package = korvo::gui::skin::ISkinManager::global->getSkinPackage())
        if (const korvo::P<korvo::IURI> folder = package->getInfo()->getURI())
            blackText = folder->getName()->equalsIgnoreCaseLatin1("blackGreen", 0, -1);
    draw->setColor(korvo::CColor(blackText ? 0x000000u : 0xCCCCCCu));
    korvo::String caption = mainwindow::shownFileName(*m_currFile);
    // The decoder filled the missing part (grey): the user is told so where the picture shows.
    if (m_imageProcessor && m_imageProcessor->isDamaged())
        caption =
            localized("lvx.damagedPicture.caption", "%NAME% - damaged file: parts of the picture may be missing")
                .replace(latin1("%NAME%"), caption);
    // Sits within the lower border: for a frame from y 30 with height 340 the text runs from 351
    // to 365, between the view's lower edge at 350 and the frame's at 370.
    draw->drawTextInRect({frame.x, frame.y + frame.height - 19, frame.width, 14}, caption, 0.5, 0.5, false);
}

// The places list is optional: if the skin has no such element, m_placesList stays null, which is
// why its users test it first.
void CMainWindow::setUpPlacesList()
{
    const korvo::P<korvo::gui::ICellView> cellView = findElement<korvo::gui::ICellView>(*m_frame, "placesList");
    if (!cellView)
        return;
    m_placesList = korvo::adopt(new CPlacesListController(cellView));
    korvo::addCallback(m_placesList->getPlaceCallbacks(),
                       korvo::makeMethodCallback(this, &CMainWindow::onPlaceSelected));
}

// The tree is optional as well: it needs both a parent window in the skin and a function in
// m_parts that creates it. Otherwise m_folderTree stays null and folders change without it.
void CMainWindow::setUpFolderTree()
{
    const korvo::P<korvo::gui::IWindow> parent = m_frame->findChildByID(latin1("folderTreeParent"), true);
    if (!parent || !m_parts.createFolderTree)
        return;
    m_folderTree = m_parts.createFolderTree(parent.get());
    korvo::addCallback(m_folderTree->getSelectionCallbacks(),
                       korvo::makeMethodCallback(this, &CMainWindow::onFolderTreeSelection));
}

// Unlike the tree and the places list, the picture view is required, so a skin without its parent
// window ends the set-up with an error. The canvas is handed to the view's constructor and has to
// be set up before.
void CMainWindow::setUpPictureView()
{
    const korvo::P<korvo::gui::IWindow> parent = m_frame->findChildByID(latin1("imageScrollPanelParent"), true);
    if (!parent)
        throw korvo::CError(localized("lvx.noSkins", "No skins were found.\n\nPlease reinstall the program!"));
    m_pictureView = korvo::adopt(new CImageScrollPanel(m_imageCanvas.get()));
    parent->addChild(m_pictureView.get(), nullptr);
    m_pictureView->setBackColor(korvo::CColor(0xFFFFFFu));
    // Sets the first visibility: the view and its parent stay hidden until there is a current
    // file.
    showPictureView();
}

// Creates the required file list and dresses it from the skin. The callbacks are added last, so
// nothing done to the list here starts a selection check or a thumbnail request.
void CMainWindow::setUpFileList()
{
    const korvo::P<korvo::gui::IWindow> parent = m_frame->findChildByID(latin1("fileListParent"), true);
    if (!parent)
        throw korvo::CError(localized("lvx.noSkins", "No skins were found.\n\nPlease reinstall the program!"));
    const korvo::P<IApp> app = IApp::global;
    m_fileList = korvo::adopt(new CImageListView);
    m_fileList->setBackgroundImage(app->getImage(latin1("images/fileListBackground")).get(), {});
    const korvo::gui::SInsets imageAreaInsets{8, 8, 5, 5};
    const korvo::gui::SInsets itemInsets{6, 6, 6, 6};
    // Index 0 is the look of a normal item and 1 that of a selected one, here and for the item
    // backgrounds below.
    m_fileList->setImageAreaBackground(
        0, app->findImage(latin1("images/fileList_itemImageAreaBackground_normal")).get(), imageAreaInsets);
    m_fileList->setImageAreaBackground(
        1, app->findImage(latin1("images/fileList_itemImageAreaBackground_selected")).get(), imageAreaInsets);
    m_fileList->setItemBackground(0, app->findImage(latin1("images/fileList_itemBackground_normal")).get(),
                                  itemInsets);
    m_fileList->setItemBackground(1, app->findImage(latin1("images/fileList_itemBackground_selected")).get(),
                                  itemInsets);
    m_fileList->setImageAreaMargins({5, 5, 5, 5});
    m_fileList->setItemMargins({2, 2, 2, 2});
    korvo::CColor textColor;
    // The list takes over its parent's text colour if the parent has one, and otherwise keeps its
    // own.
    if (parent->getTextColor(textColor))
        m_fileList->setTextColor(textColor);
    parent->addChild(m_fileList.get(), nullptr);
    korvo::addCallback(m_fileList->getSelectionCallbacks(),
                       korvo::makeMethodCallback(this, &CMainWindow::onFileListSelection));
    korvo::addCallback(m_fileList->getScrollCallbacks(),
                       korvo::makeMethodCallback(this, &CMainWindow::prioritizeVisibleThumbnails));
}

}
