/*
 * Builds the main frame, keeps one current folder and one current picture, and takes everything
 * down again. The constructor makes the message windows and relays, builds the frame, wires its
 * elements, then lists the start folder and opens a start picture. makeFileCurrent swaps the image
 * processor and resets the tool mode; setCurrFileURI adds the error report. changeCurrFolder fills
 * the thumbnail list from m_currFolder, which must be set by then, and maps each file's URI to its
 * row. A close request goes through canCloseFrame, the close itself through onFrameWindowClose.
 */
#include "lumivex/mainwindow/MainWindow.h"

#include "lumivex/image/WorkingImage.h"
#include "lumivex/mainwindow/MainWindowSupport.h"
#include "lumivex/mainwindow/WindowPlacement.h"
#include "lumivex/mainwindow/picture/CommandErrors.h"
#include "lumivex/shell/CenteringGrowLayout.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "lumivex/shell/dialogs/DialogFrame.h"
#include "lumivex/shell/wx/WXMainWindowWrapper.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/BoxedValues.h"
#include "korvo/FileSystemManager.h"
#include "korvo/Log.h"
#include "korvo/System.h"
#include "korvo/SystemExitAction.h"
#include "korvo/gui/builder/GUIBuilder.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/layout/LayoutSize.h"
#include "korvo/gui/window/WindowSystemTable.h"

#include <new>
#include <wx/app.h>

namespace lvx {

using mainwindow::featureOn;
using mainwindow::findElement;
using mainwindow::findLayoutElement;
using mainwindow::latin1;

namespace {

constexpr int32_t thumbnailIntervalMs = 1000;
constexpr double startSplitPosition = 250.0;
constexpr int32_t captionFontHeight = 12;
// Kinds of ISystem::getUserFolder.
constexpr int32_t picturesFolder = 3;
constexpr int32_t sharedPicturesFolder = 5;

}

// m_parts must be initialized first, because the thumbnail loader's factory is read from it; an
// empty factory gives a plain CThumbnailLoader. The relays stand between this window and the
// objects that call it back, so that the destructor can cut them off with forget.
CMainWindow::CMainWindow(const korvo::IURI* startURI, SMainWindowParts parts)
    : m_parts(std::move(parts))
    , m_thumbnailLoader(m_parts.createThumbnailLoader ? m_parts.createThumbnailLoader()
                                                      : korvo::adopt(new CThumbnailLoader))
    , m_rowIndex(0.8, 2.0)
    , m_messageRelay(korvo::adopt(new CMessageRelay(this)))
    , m_frameMessageRelay(korvo::adopt(new CFrameMessageRelay(this)))
    , m_redEyeRelay(korvo::adopt(new CRedEyeReactorRelay(this)))
    , m_effectsRelay(korvo::adopt(new CEffectsReactorRelay(this)))
    , m_advancedRelay(korvo::adopt(new CAdvancedReactorRelay(this)))
{
    // buildFrame stores the handles of both message windows in the frame's properties, so they are
    // made before it runs.
    m_instanceWindow =
        korvo::adopt(new CGlobalMessageWindow(korvo::String(instanceWindowName), m_messageRelay.get()));
    m_handOverWindow =
        korvo::adopt(new CGlobalMessageWindow(korvo::String(handOverWindowName), m_messageRelay.get()));

    m_thumbnailTimer = korvo::createTimer();
    m_thumbnailTimer->setInterval(thumbnailIntervalMs);
    korvo::addCallback(m_thumbnailTimer->getCallbacks(),
                       korvo::makeMethodCallback(this, &CMainWindow::collectThumbnails));
    m_largeBufferRelease = korvo::adopt(new CLargeBufferRelease);

    buildFrame();
    findElements();
    setUpColorTuneGroup();
    connectButtons();
    updateMaximizeButtons();
    showToolPanel();
    updateOriginalResultButtons();
    setUpPlacesList();
    setUpFolderTree();
    setUpFileList();
    joinFocusSequence();
    restoreWindowPlacement();
    createPrintController();
    buildMenuBar();
    setTitle();

    // Both settings are in place before the start folder and the start picture are read.
    CWorkingImage::getInstance()->setPixelFormat(korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24).get());
    CToolManager::getInstance()->imageTools->setJpegQuality(getJpegQuality());

    const korvo::P<korvo::IURI> startFolder = chooseStartFolder(startURI);
    setCurrFolderURI(startFolder.get());
    if (startURI) {
        try {
            openFile(startURI);
        } catch (const korvo::CException& error) {
            // The window still comes up with the start folder; the failure
            // is kept in the log.
            IApp::global->logException(error, latin1("openFile"));
        }
    }

    korvo::IFileSystemManager::global->addVolumeListener(this);
    m_frame->setAcceptFiles(true);
    m_frame->addFileDropListener(this);
    m_thumbnailTimer->startRepeating();

    // Without a start folder nothing above has set the enabling.
    updateState();
    fitLayoutToWindow();
    m_lastLayoutSize = m_frame->getSize();
    // This listener comes last. With it in place earlier, the provisional 600 by 450 set in
    // buildFrame would go through onWindowRectChanged into the stored placement before
    // restoreWindowPlacement had read it.
    m_frame->addRectListener(this);
}

// The file system manager and the toolkit's windows can outlive this object and hold pointers to
// it, so every registration is taken back here while the members it needs still exist.
// m_destroying keeps a late rect change from laying out or saving a window that is going.
CMainWindow::~CMainWindow()
{
    // The controller was given m_libraryFrame as its parent window, so it has to go first.
    m_printController = nullptr;
    m_libraryFrame = nullptr;
    m_destroying = true;
    m_messageRelay->forget();
    m_frameMessageRelay->forget();
    m_redEyeRelay->forget();
    m_effectsRelay->forget();
    m_advancedRelay->forget();
    if (m_thumbnailTimer) {
        m_thumbnailTimer->stop();
        korvo::clearCallbacks(m_thumbnailTimer->getCallbacks());
    }
    if (korvo::IFileSystemManager::global)
        korvo::IFileSystemManager::global->removeVolumeListener(this);
    if (m_frame) {
        m_frame->removeRectListener(this);
        m_frame->removeFileDropListener(this);
        m_frame->removeFrameWindowListener(this);
        if (const auto core = nativeCoreOf(m_frame.get()))
            core->removeMessageHandler(m_frameMessageRelay.get());
        // The properties go before the message windows are released below, so that the frame does
        // not go on offering handles of windows that are gone.
        if (HWND native = nativeWindowOf(m_frame.get())) {
            RemovePropW(native, handOverWindowName);
            RemovePropW(native, instanceWindowName);
        }
    }
    if (m_imageCanvas)
        m_imageCanvas->setPainter(nullptr);
    if (m_folderTree)
        korvo::removeCallback(m_folderTree->getSelectionCallbacks(), this, &CMainWindow::onFolderTreeSelection);
    if (m_placesList)
        korvo::removeCallback(m_placesList->getPlaceCallbacks(), this, &CMainWindow::onPlaceSelected);
    if (m_fileList) {
        korvo::removeCallback(m_fileList->getSelectionCallbacks(), this, &CMainWindow::onFileListSelection);
        korvo::removeCallback(m_fileList->getScrollCallbacks(), this, &CMainWindow::prioritizeVisibleThumbnails);
    }
    for (const korvo::P<korvo::gui::ISplitPanel>& panel : {m_splitPanelLeftRight, m_splitPanelUpDown})
        if (panel)
            korvo::removeCallback(panel->getCallbacks(), this, &CMainWindow::onSplitPanelMoved);
    m_handOverWindow = nullptr;
    m_instanceWindow = nullptr;
    m_imageProcessor = nullptr;
    m_folderTree = nullptr;
    m_placesList = nullptr;
    m_rowIndex.clear();
    m_thumbnailTimer = nullptr;
    m_thumbnailLoader = nullptr;
    m_largeBufferRelease = nullptr;
}

void CMainWindow::buildFrame()
{
    const korvo::P<IApp> app = IApp::global;
    const korvo::P<korvo::gui::IWindow> built =
        buildWithIcon(*app->getGUIBuilder(), app->getAppIconURI().get(), latin1("mainWindow"));
    m_frame = korvo::P<korvo::gui::IFrameWindow>(korvo::mustCast<korvo::gui::IFrameWindow>(built.get()));
    if (HWND native = nativeWindowOf(m_frame.get())) {
        SetPropW(native, instanceWindowName, m_instanceWindow->hwnd);
        SetPropW(native, handOverWindowName, m_handOverWindow->hwnd);
    }
    // Tells when a modal run lets the frame go (WM_ENABLE).
    if (const auto core = nativeCoreOf(m_frame.get()))
        core->addMessageHandler(m_frameMessageRelay.get());
    m_frame->setRect({0, 0, 600, 450});
    m_frame->addFrameWindowListener(this);
    addKeyTriggers();
    m_frame->setCloseAction(korvo::adopt(new korvo::CSystemExitAction).get());
    if (const korvo::P<korvo::gui::IFont> font = m_frame->getDefaultFont())
        m_captionFont = font->createDerivedFont(captionFontHeight, -1, 0, 0);
    m_borderImage = app->getImage(latin1("images/imageDisplayBorder"));
    m_areaBackgroundImage = app->getImage(latin1("images/imageAreaBackground"));
}

// The red-eye, effects, colour, zoom and print elements are looked up only while their feature is
// on. Otherwise the member stays null, just as for an element the skin lacks, so one null check
// covers both cases.
void CMainWindow::findElements()
{
    korvo::gui::IWindow& frame = *m_frame;
    m_imageCanvas = findElement<korvo::gui::ICanvasWindow>(frame, "imageCanvas");
    if (m_imageCanvas)
        m_imageCanvas->setPainter(this);
    setUpPictureView();

    m_imageRotateLeftButton = findElement<korvo::gui::IButton>(frame, "imageRotateLeftButton");
    m_imageRotateRightButton = findElement<korvo::gui::IButton>(frame, "imageRotateRightButton");
    m_barRotateLeftButton = findElement<korvo::gui::IButton>(frame, "barRotateLeftButton");
    m_barRotateRightButton = findElement<korvo::gui::IButton>(frame, "barRotateRightButton");
    m_imageGroup = findLayoutElement<korvo::gui::ILayoutGroup>(frame, "imageGroup");
    if (m_imageGroup)
        m_imageGroup->setLayout(korvo::adopt(new CCenteringGrowLayout).get());
    // The picture view hugs its picture: the row around it centres it across
    // (the skin's layout centres it in the row's height).
    if (const auto imageArea = findLayoutElement<korvo::gui::ILayoutGroup>(frame, "imageArea"))
        imageArea->setLayout(korvo::adopt(new CCenteringGrowLayout).get());
    m_maximizeImageButton = findElement<korvo::gui::IButton>(frame, "maximizeImageButton");
    m_unMaximizeImageButton = findElement<korvo::gui::IButton>(frame, "unMaximizeImageButton");
    m_nextButton = findElement<korvo::gui::IButton>(frame, "nextButton");
    m_prevButton = findElement<korvo::gui::IButton>(frame, "prevButton");
    m_saveButton = findElement<korvo::gui::IButton>(frame, "saveButton");
    if (featureOn(feature::portalExport))
        m_saveGillportButton = findElement<korvo::gui::IButton>(frame, "saveGillportButton");
    else if (const auto portalButton = findElement<korvo::gui::IButton>(frame, "saveGillportButton"))
        portalButton->removeFromParent(); // its command does not exist without the switch
    m_enhanceButton = findElement<korvo::gui::IButton>(frame, "enhanceButton");
    m_undoEnhanceButton = findElement<korvo::gui::IButton>(frame, "undoEnhanceButton");
    m_showOriginalButton = findElement<korvo::gui::IButton>(frame, "showOriginalButton");
    m_showResultButton = findElement<korvo::gui::IButton>(frame, "showResultButton");
    if (featureOn(feature::redEyeTool))
        m_removeRedEyesButton = findElement<korvo::gui::IButton>(frame, "removeRedEyesButton");
    if (featureOn(feature::effectsTool))
        m_effectsButton = findElement<korvo::gui::IButton>(frame, "effectsButton");
    if (featureOn(feature::colorTuneTool))
        m_advancedButton = findElement<korvo::gui::IButton>(frame, "advancedButton");
    if (featureOn(feature::zoomButtons)) {
        m_zoomPlusImageButton = findElement<korvo::gui::IButton>(frame, "zoomPlusImageButton");
        m_zoomMinusImageButton = findElement<korvo::gui::IButton>(frame, "zoomMinusImageButton");
        m_zoomAllImageButton = findElement<korvo::gui::IButton>(frame, "zoomAllImageButton");
    }
    if (featureOn(feature::printButton))
        m_printButton = findElement<korvo::gui::IButton>(frame, "printButton");

    m_toolParent = findLayoutElement<korvo::gui::ILayoutGroup>(frame, "toolParent");
    m_toolStandard = findLayoutElement<korvo::gui::ILayoutGroup>(frame, "toolStandard");
    if (featureOn(feature::redEyeTool))
        m_toolRedEyeRemover = findLayoutElement<korvo::gui::ILayoutGroup>(frame, "toolRedEyeRemover");
    if (featureOn(feature::effectsTool))
        m_toolEffects = findLayoutElement<korvo::gui::ILayoutGroup>(frame, "toolEffects");
    if (featureOn(feature::colorTuneTool))
        m_toolAdvanced = findLayoutElement<korvo::gui::ILayoutGroup>(frame, "toolAdvanced");

    m_splitPanelLeftRight = findElement<korvo::gui::ISplitPanel>(frame, "splitPanelLeftRight");
    m_splitPanelUpDown = findElement<korvo::gui::ISplitPanel>(frame, "splitPanelUpDown");
    for (const korvo::P<korvo::gui::ISplitPanel>& panel : {m_splitPanelLeftRight, m_splitPanelUpDown}) {
        if (!panel)
            continue;
        panel->setSplitType(1);
        // Set before the callback is added, so that this first position does not count as a move
        // by the user and does not reach unMaximizeImage.
        panel->setSplitPosition(startSplitPosition);
        korvo::addCallback(panel->getCallbacks(), korvo::makeMethodCallback(this, &CMainWindow::onSplitPanelMoved));
    }
}

void CMainWindow::createPrintController()
{
    // Printing runs on the general GUI library; without it there is none.
    if (!m_parts.createPrintController || !wxTheApp)
        return;
    m_libraryFrame = korvo::adopt(new CWXMainWindowWrapper(m_frame.get()));
    m_printController = m_parts.createPrintController(m_libraryFrame.get());
    // A hand-over that waited for the printing's windows may go on.
    if (m_printController)
        m_printController->setClosedAction([handOver = m_handOverWindow->hwnd] { retryHandOver(handOver); });
}

void CMainWindow::setTitle()
{
    m_frame->setText(latin1("Quillomar Lumivex 3"));
}

// Takes the first folder that fits: the one remembered from the last run, unless a start picture
// was given; without the sub-folder switch the user's pictures folder; with it the program's own
// folder inside the shared pictures, else the shared folder itself. The result can be null.
korvo::P<korvo::IURI> CMainWindow::chooseStartFolder(const korvo::IURI* startURI)
{
    const korvo::P<korvo::ISystem> system = korvo::requireSystem();
    if (!startURI) {
        const korvo::String last = IApp::global->getUserString(latin1("lastFolder"), korvo::String());
        if (!last.isEmpty()) {
            const korvo::P<korvo::IURI> folder = korvo::createURI(last);
            if (folder && folder->isFolder() && system->folderExists(folder.get()))
                return folder;
        }
    }
    if (!featureOn(feature::sharedPicturesSubFolder))
        return system->getUserFolder(picturesFolder);
    const korvo::P<korvo::IURI> shared = system->getUserFolder(sharedPicturesFolder);
    if (!shared)
        return nullptr;
    korvo::String path = korvo::uriToNativePath(shared.get(), false);
    path.append(latin1("Quillomar Pictures/"));
    const korvo::P<korvo::IURI> own = korvo::nativePathToURI(path);
    if (own && own->isFolder() && system->folderExists(own.get()))
        return own;
    return shared;
}

void CMainWindow::restoreWindowPlacement()
{
    const korvo::P<IApp> app = IApp::global;
    SStoredPlacement stored;
    // A position needs its own marker for "not stored", because -1 is a real x on a screen to the
    // left of the main one. A width or height cannot be negative, so -1 serves there.
    stored.x = app->getUserInt(latin1("mainwindow.x"), SStoredPlacement::unset);
    stored.y = app->getUserInt(latin1("mainwindow.y"), SStoredPlacement::unset);
    stored.width = app->getUserInt(latin1("mainwindow.width"), -1);
    stored.height = app->getUserInt(latin1("mainwindow.height"), -1);
    stored.maximized = app->getUserInt(latin1("mainwindow.maximized"), 0) != 0;
    const korvo::CRect workArea = korvo::gui::defaultWindowSystem->getWorkArea();
    const SPlacement placement = placementOf(stored, workArea.width, workArea.height);
    m_frame->setRect(placement.rect);
    if (placement.centred)
        m_frame->centerOn(nullptr);
    // Maximizing follows setRect, so that the restored rect is the one the window returns to;
    // saveWindowPlacement likewise stores the normal rect and not the maximized one.
    m_frame->setMaximized(placement.maximized);
}

void CMainWindow::saveWindowPlacement()
{
    const korvo::P<IApp> app = IApp::global;
    const korvo::CRect normal = m_frame->getNormalRect();
    app->setUserInt(latin1("mainwindow.x"), normal.x);
    app->setUserInt(latin1("mainwindow.y"), normal.y);
    app->setUserInt(latin1("mainwindow.width"), normal.width);
    app->setUserInt(latin1("mainwindow.height"), normal.height);
    app->setUserInt(latin1("mainwindow.maximized"), m_frame->isMaximized() ? 1 : 0);
}

// A mere move is saved but brings no layout: a 600 by 450 window dragged from x 10 to x 50 only
// stores the new x. The new size is noted before the layout runs, so a nested notice of the same
// size does not start another.
void CMainWindow::onWindowRectChanged(korvo::gui::IWindow*)
{
    if (m_destroying)
        return;
    const korvo::CSize size = m_frame->getSize();
    if (size.width != m_lastLayoutSize.width || size.height != m_lastLayoutSize.height) {
        m_lastLayoutSize = size;
        fitLayoutToWindow();
    }
    saveWindowPlacement();
}

// Lays the frame's content out at the window's size, or larger where the content's limit asks for
// more; the window itself is not resized here. The loop ends only when a pass changed nothing and
// the limits before it asked for no growth, so the limits are read at least once.
void CMainWindow::fitLayoutToWindow()
{
    korvo::gui::ILayoutItem& item = *m_frame;
    const korvo::CSize size = item.getSize();
    korvo::gui::SLayoutSize layoutSize{size.width, size.height, false, false};
    item.invalidateLayout();
    bool changed = true;
    for (;;) {
        item.setLayoutSize(layoutSize);
        const bool passChanged = item.updateLayout(false);
        if (!passChanged && !changed)
            break;
        const korvo::gui::SLayoutSize limit = item.getSizeLimit(0);
        layoutSize.widthSet = limit.widthSet;
        layoutSize.heightSet = limit.heightSet;
        // One dimension grows per pass, width first, because the height needed can depend on the
        // width. With a 600 by 450 window and a steady limit of 640 by 480, the first pass raises
        // the width to 640, the second the height to 480, the third finds both large enough, and
        // the fourth ends the loop if updateLayout reports no change.
        if (limit.width > layoutSize.width) {
            layoutSize.width = limit.width;
            changed = true;
        } else if (limit.height > layoutSize.height) {
            layoutSize.height = limit.height;
            changed = true;
        } else {
            changed = false;
        }
    }
    item.setLayoutPosition(item.getPosition());
}

// Hands a load error from makeFileCurrent to runReportingErrors. The result is true even then, so
// a caller learns of a failed load from getCurrFileURI, which is null.
bool CMainWindow::setCurrFileURI(bool quiet, const korvo::IURI* uri)
{
    if (const std::exception_ptr loadError = makeFileCurrent(quiet, uri))
        runReportingErrors(latin1("setCurrFileURI"), [&] { std::rethrow_exception(loadError); });
    return true;
}

std::exception_ptr CMainWindow::makeFileCurrent(bool quiet, const korvo::IURI* uri)
{
    // The picture that is current already keeps its processor, and with it its edits; reading it
    // anew takes a clearCurrFile first. This also covers a uri that is m_currFile itself, which
    // clearCurrFile would release before the clone below.
    if (uri && m_currFile && m_currFile->getText().equals(uri->getText()))
        return nullptr;
    clearCurrFile();
    m_currFile = uri ? uri->clone() : nullptr;
    std::exception_ptr loadError;
    if (m_currFile) {
        renewStaleThumbnail(*m_currFile);
        try {
            m_imageProcessor = korvo::adopt(new CImageProcessor(*m_currFile, *m_pictureView, m_redEyeRelay.get(),
                                                                m_effectsRelay.get(), m_advancedRelay.get(),
                                                                m_frame.get(), m_parts.editTools));
        } catch (const korvo::CException&) {
            // The assignment did not happen, so m_imageProcessor is still null from clearCurrFile;
            // with m_currFile null too, the two agree. The steps below still run, and the window
            // then shows that there is no picture.
            loadError = std::current_exception();
            m_currFile = nullptr;
        } catch (const std::bad_alloc&) {
            loadError = std::current_exception();
            m_currFile = nullptr;
        }
    }
    // Set directly and not through finishTools, because the processor whose edit that would end
    // has gone already.
    m_toolMode = toolModeStandard;
    showToolPanel();
    if (!featureOn(feature::colorTuneTool))
        syncColorTuneSliders();
    // A quiet change leaves the enabling and the shown picture as they were, so the caller has to
    // bring them up to date.
    if (!quiet) {
        updateState();
        showCurrentImage(true);
        if (m_showUntouched) {
            m_showUntouched = false;
            updateState();
            showCurrentImage(false);
            updateOriginalResultButtons();
        }
    }
    return loadError;
}

// Drops the picture without asking about unsaved edits, so askSaveChanges belongs before it where
// they matter. The view is redrawn only if the untouched original was showing; otherwise that is
// left to the caller.
void CMainWindow::clearCurrFile()
{
    m_imageProcessor = nullptr;
    m_currFile = nullptr;
    if (m_showUntouched) {
        m_showUntouched = false;
        updateState();
        showCurrentImage(false);
        updateOriginalResultButtons();
    }
    // A declined save holds for one picture only, so the next one starts without it.
    m_saveDeclined = false;
}

// Ends the open tool's edit in the processor while m_toolMode still tells which tool it is, then
// goes back to the standard panel. In standard mode it does nothing, so it can be called again
// freely. Without a picture only the mode and the display change.
void CMainWindow::finishTools()
{
    if (m_toolMode == toolModeStandard)
        return;
    if (m_imageProcessor) {
        switch (m_toolMode) {
        case toolModeRedEye:
            m_imageProcessor->endRedEyeEdit();
            break;
        case toolModeEffects:
            m_imageProcessor->endEffectsEdit();
            break;
        case toolModeColorCorrection:
            m_imageProcessor->endColorTuneEdit();
            break;
        default:
            break;
        }
    }
    m_toolMode = toolModeStandard;
    showToolPanel();
    showCurrentImage(false);
    updateState();
}

void CMainWindow::changeCurrFolder()
{
    const korvo::String channel = latin1("fileList");
    try {
        // The old selected item is gone: forget it without redrawing it.
        m_fileList->getItems()->clear();
        m_fileList->getInnerWindow()->forgetSelection();
        // Row numbers, stamps and waiting requests all belong to the old list. A request left
        // running could bring a thumbnail for a file that is no longer listed.
        m_rowIndex.clear();
        m_thumbnailStamps.clear();
        m_thumbnailLoader->cancelAll();
        if (!m_currFolder) {
            korvo::logInfo(channel, latin1("Cleared file list (no folder selected)."));
        } else {
            const korvo::P<IImageTools> tools = CToolManager::getInstance()->imageTools;
            const korvo::P<korvo::IFileObjectCursor> cursor =
                korvo::IFileSystemManager::global->getShellFolderCursor(m_currFolder.get());
            while (cursor->next()) {
                if (!cursor->isFile())
                    continue;
                const korvo::P<korvo::IURI> uri = cursor->getURI();
                // A shell folder can also hold entries that are no files on disk, which have no
                // URI or one of another scheme; those and unsupported formats are left out.
                if (!uri || !uri->hasScheme(latin1("file")) || !tools->isSupportedFile(uri->getFileName()))
                    continue;
                const int32_t row = m_fileList->addItem(cursor->getName(), uri->clone().get());
                m_rowIndex.put(uri->getText(), row);
                m_thumbnailLoader->request(*uri);
            }
            korvo::logInfo(channel, latin1("Finished initializing file list. Sorting..."));
            m_fileList->getItems()->sort(&CImageListView::compareItems, nullptr);
            // Sorting moves the rows, so the numbers noted while listing no longer hold. If it
            // swaps rows 0 and 1, each old entry would name the other file's row, and a thumbnail
            // looked up by URI would land on the wrong picture.
            m_rowIndex.clear();
            const int32_t count = m_fileList->getItems()->getCount();
            for (int32_t row = 0; row < count; ++row)
                m_rowIndex.put(korvo::mustCast<korvo::IURI>(m_fileList->getItemObject(row).get())->getText(), row);
        }
    } catch (const korvo::CException& error) {
        // The rows added before the error stay, and the list is still laid out and drawn below.
        reportError(error, "changeCurrFolder");
    }
    m_fileList->doLayout();
    m_fileList->redraw(nullptr, true);
    prioritizeVisibleThumbnails();
}

// The question about unsaved changes comes first, and the application is asked only if the user
// did not cancel. An error counts as a no: the window stays open, so that edits which could not be
// saved are not lost.
bool CMainWindow::canCloseFrame(korvo::gui::IFrameWindow*)
{
    try {
        if (!askSaveChanges())
            return false;
        return IApp::global->canCloseMainWindow();
    } catch (const korvo::CException& error) {
        reportError(error, "canCloseFrame");
        return false;
    }
}

void CMainWindow::onFrameWindowClose(korvo::gui::IFrameWindow*)
{
    // The window goes: a second start during the questions below opens in
    // the next run, not in a window that is being taken down.
    stopTakingHandOvers();
    try {
        offerDeleteSessionBackups();
        m_treeChange = true;
    } catch (const korvo::CException& error) {
        // An error here is reported but does not stop the close, since the application must still
        // hear that the window has gone.
        reportError(error, "onFrameWindowClose");
    }
    IApp::global->onMainWindowClosed();
}

// The item has to carry its command id as a boxed integer in its user data.
void CMainWindow::onMenuItemSelected(korvo::gui::IMenuItem* item)
{
    const korvo::P<korvo::IBase> data = item->getUserData();
    dispatchCommand(korvo::mustCast<korvo::IInt>(data.get())->getValue());
}

void CMainWindow::reportError(const korvo::CException& error, const char* label)
{
    IApp::global->reportError(error, label ? latin1(label) : korvo::String(), nullptr);
}

}
