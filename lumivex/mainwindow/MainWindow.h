// The program's one top-level window: the skin's "mainWindow" frame with
// the browser panes (places, folder tree, thumbnail list), the picture view
// and the tool panels, the menu bar and the keys. It keeps the current
// folder and the current picture (one image processor per picture), takes
// finished thumbnails on a timer, lets an unused kept picture buffer go
// (LargeBufferRelease.h), and serves every listener through which
// the toolkit, the file systems, a second program start and the tool modules
// reach the program. Its commands are numbered (MainWindowCommands.h).
//
// Missing layout elements leave their members null and every user checks;
// an element of the wrong kind ends the construction with CCastError. GUI
// thread only.
#pragma once

#include "lumivex/image/FileStamp.h"
#include "lumivex/image/LargeBufferRelease.h"
#include "lumivex/mainwindow/MainWindowCommands.h"
#include "lumivex/mainwindow/MainWindowRelays.h"
#include "lumivex/mainwindow/ToolModes.h"
#include "lumivex/mainwindow/ToolReactorSides.h"
#include "lumivex/mainwindow/foldertree/FolderTree.h"
#include "lumivex/mainwindow/picture/EditToolModule.h"
#include "lumivex/mainwindow/picture/ImageProcessor.h"
#include "lumivex/mainwindow/picture/ImageScrollPanel.h"
#include "lumivex/mainwindow/picture/ScaledBorder.h"
#include "lumivex/mainwindow/picture/ScaledPicture.h"
#include "lumivex/mainwindow/places/PlacesListController.h"
#include "lumivex/mainwindow/printing/PrintController.h"
#include "lumivex/mainwindow/thumbnails/ImageListView.h"
#include "lumivex/mainwindow/thumbnails/ThumbnailLoader.h"
#include "lumivex/shell/GlobalMessageWindow.h"

#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/Timer.h"
#include "korvo/URI.h"
#include "korvo/gui/draw/Font.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/menu/MenuItem.h"
#include "korvo/gui/menu/SubMenu.h"
#include "korvo/gui/menu/WindowMenu.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/widgets/CanvasWindow.h"
#include "korvo/gui/widgets/CheckBox.h"
#include "korvo/gui/widgets/SliderBar.h"
#include "korvo/gui/widgets/SplitPanel.h"
#include "korvo/gui/window/FrameWindow.h"
#include "korvo/gui/window/MouseListeners.h"
#include "korvo/gui/window/WindowListeners.h"
#include "korvo/windows/MessageWindow.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace lvx {

class CWXMainWindowWrapper;

// The parts a main window makes through factories; tests replace some.
struct SMainWindowParts {
    std::function<korvo::P<IFolderTreeController>(korvo::gui::IWindow* parent)> createFolderTree;
    std::function<korvo::P<CThumbnailLoader>()> createThumbnailLoader;
    // The print controller under the main window as the general GUI
    // library's parent frame.
    std::function<korvo::P<IPrintController>(wxWindow* parent)> createPrintController;
    SEditToolFactories editTools;

    // The program's own parts.
    static SMainWindowParts standard();
};

class CMainWindow : public korvo::CObject,
                    public virtual korvo::gui::IFrameWindowListener,
                    public virtual korvo::gui::IMenuItemListener,
                    public virtual korvo::gui::IWindowRectListener,
                    public virtual korvo::gui::IFileDropListener,
                    public virtual korvo::gui::ICanvasWindowPainter,
                    public virtual korvo::gui::ICheckBoxStateListener,
                    public virtual korvo::IFileSystemVolumeListener,
                    public CRedEyeReactorSide,
                    public CEffectsReactorSide,
                    public CAdvancedReactorSide,
                    public virtual korvo::win32::CMessageWindow::IMessageListener,
                    public virtual korvo::gui::win32::IWin32MessageHandler {
public:
    // Titles of the two global message windows, also the names of the
    // frame's window properties that hold their handles.
    static constexpr const char16_t* instanceWindowName = u"{8A6A3160-0E79-4ce5-9450-2558B5105DC5}";
    static constexpr const char16_t* handOverWindowName = u"{AF4039EC-61A1-43d8-ABA6-51E873A561EA}";

    // Builds the window from the application's GUI builder and makes the
    // start folder current; a picture given (null: none) is opened in its
    // folder. The application shows the frame.
    explicit CMainWindow(const korvo::IURI* startURI, SMainWindowParts parts = SMainWindowParts::standard());
    ~CMainWindow() override;
    CMainWindow(const CMainWindow&) = delete;
    CMainWindow& operator=(const CMainWindow&) = delete;

    const korvo::P<korvo::gui::IFrameWindow>& getFrame() const { return m_frame; }
    const korvo::P<korvo::IURI>& getCurrFolderURI() const { return m_currFolder; }
    korvo::P<korvo::IURI> getCurrFileURI() const { return m_currFile; }
    const korvo::P<CImageProcessor>& getImageProcessor() const { return m_imageProcessor; }
    const korvo::P<CImageListView>& getFileList() const { return m_fileList; }
    const korvo::P<CImageScrollPanel>& getPictureView() const { return m_pictureView; }
    const korvo::P<korvo::gui::IWindowMenu>& getMenuBar() const { return m_menuBar; }
    int32_t getToolMode() const { return m_toolMode; }

    // --- the frame and its listeners
    bool onFrameWindowCloseRequest(korvo::gui::IFrameWindow* frame) override { return canCloseFrame(frame); }
    void onFrameWindowClose(korvo::gui::IFrameWindow* frame) override;
    void itemChosen(korvo::gui::IMenuItem* item) override { onMenuItemSelected(item); }
    void rectChanged(korvo::gui::IWindow* window) override { onWindowRectChanged(window); }
    void filesDropped(korvo::gui::IFileDropEvent* event) override { onFilesDropped(event); }
    void paint(korvo::gui::ICanvasWindow* window, korvo::gui::IDraw* draw) override
    {
        paintImageCanvas(window, draw);
    }
    void checkBoxStateChanged(korvo::gui::ICheckBox* checkBox) override { onColorTuneCheckBox(checkBox); }
    void volumeAdded(korvo::IFileSystem*) override { onVolumesChanged(); }
    void volumeRemoved(korvo::IFileSystem*) override { onVolumesChanged(); }
    void onMessage(UINT message, WPARAM wParam, LPARAM lParam) override { onGlobalMessage(message, wParam, lParam); }
    bool handleMessage(korvo::gui::ICoreWindow*, LRESULT&, UINT message, WPARAM wParam, LPARAM) override
    {
        onFrameMessage(message, wParam);
        return false;
    }

    // --- the tools' reactor
    void onToolFinished(int32_t result) override;
    void onImageChanged() override;
    void zoomAll() override;

    bool canCloseFrame(korvo::gui::IFrameWindow* frame);
    void onMenuItemSelected(korvo::gui::IMenuItem* item);
    void onWindowRectChanged(korvo::gui::IWindow* window);

    // --- current folder and picture
    bool setCurrFileURI(bool quiet, const korvo::IURI* uri);
    // As setCurrFileURI, but a picture that does not load is not reported:
    // its error is returned, and the window holds no current picture.
    std::exception_ptr makeFileCurrent(bool quiet, const korvo::IURI* uri);
    void clearCurrFile();
    void changeCurrFolder();
    void finishTools();
    bool setCurrFolderURI(const korvo::IURI* folder);
    void fitLayoutToWindow();
    void restoreWindowPlacement();
    void saveWindowPlacement();
    void setTitle();

    // --- commands (EMainWindowCommand ids)
    void dispatchCommand(int32_t id);
    korvo::P<korvo::gui::IMenuItem> makeMenuItem(const korvo::String& text, int32_t id);
    void buildMenuBar();

    // --- browsing
    void browseFolder();
    void onFolderTreeSelection(korvo::IBase* sender);
    void onPlaceSelected(korvo::IBase* folder);
    void onFileListSelection(korvo::IBase* sender);
    void checkFileSelection();
    void selectPreviousFile(korvo::IBase* sender = nullptr);
    void selectNextFile(korvo::IBase* sender = nullptr);
    void moveFileSelection(int32_t step);
    // Where the file dialogs start: the current picture's folder, else the
    // current folder; null for a folder outside the file system.
    korvo::P<korvo::IURI> fileDialogFolder() const;
    void browseFile();
    void openFile(const korvo::IURI* uri);
    void onFilesDropped(korvo::gui::IFileDropEvent* event);
    void onGlobalMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A second start's wish waits while a window that holds the user's work
    // shows (a dialog, a box, the batch, the print preview), and is carried
    // out once it has gone.
    void carryOutHandOver();
    // The window closes or the program ends: from now on it takes no
    // second start's command line, and gives back the one that waits for the
    // next run (SingleInstance.h).
    void stopTakingHandOvers();
    bool isHeldByModalRun() const;
    static void retryHandOver(HWND handOverWindow);
    void onFrameMessage(UINT message, WPARAM wParam);
    // Reads the folder tree, the current folder and the places again; a
    // current folder that went away is left for the nearest folder above it
    // that is still there.
    void refresh();
    // Shows the nearest folder above the current one when the current one
    // went away; false while it is there (or is no folder of the disk).
    bool leaveVanishedFolder();
    // Lists the current folder again; the current picture's row stays
    // selected (without scrolling), else the first row is.
    void relistCurrFolder();
    void onVolumesChanged();
    void collectThumbnails(korvo::IBase* sender = nullptr);
    void prioritizeVisibleThumbnails(korvo::IBase* sender = nullptr);
    int32_t findFileRow(const korvo::IURI* uri) const;
    // Asks for the file's thumbnail again when the file changed since the
    // one shown was read (another picture put in its place while the
    // folder is shown); nothing while none was read.
    void renewStaleThumbnail(const korvo::IURI& file);
    void paintImageCanvas(korvo::gui::ICanvasWindow* window, korvo::gui::IDraw* draw);

    // --- saving
    // A refused save is told in the words given (ImageProcessor.h).
    void save(bool* cancelled = nullptr, ESaveRefusalWords words = ESaveRefusalWords::editsKept);
    bool isOnReadOnlyMedium();
    korvo::P<korvo::IURI> saveAs();
    bool askSaveChanges();
    void offerDeleteSessionBackups();

    // --- batch and backups
    void enhanceAll(korvo::IBase* sender = nullptr);
    void undoEnhanceAll(korvo::IBase* sender = nullptr);
    void processAllFiles(bool optimize);
    // Shows or hides the picture with its ground, frame and caption.
    void showPictureArea(bool shown);
    // The picture view and its ground show while there is a picture and no
    // batch hides them.
    void showPictureView();
    void deleteAllBackups();
    void changeDatabaseFolder(bool restore);

    // --- picture commands
    void optimize(korvo::IBase* sender = nullptr);
    void undo(korvo::IBase* sender = nullptr);
    void redo();
    void rotateLeft(korvo::IBase* sender = nullptr);
    void rotateRight(korvo::IBase* sender = nullptr);
    void applySepia();
    void applyInvert();
    void applyGreyScale();
    void showOriginal(korvo::IBase* sender = nullptr);
    void showResult(korvo::IBase* sender = nullptr);
    void zoomIn(korvo::IBase* sender = nullptr);
    void zoomOut(korvo::IBase* sender = nullptr);
    // The picture view's parent (the picture's ground) in the canvas.
    korvo::CRect pictureFrame() const;
    // After a zoom step, from the frame before it.
    void redrawZoomed(const korvo::CRect& frameBefore);
    void maximizeImage(korvo::IBase* sender = nullptr);
    void unMaximizeImage(bool restore);
    void startRedEyeTool(korvo::IBase* sender = nullptr);
    void startColorTuneTool(korvo::IBase* sender = nullptr);
    void startEffectsTool(korvo::IBase* sender = nullptr);
    void print(korvo::IBase* sender = nullptr);
    void preparePrintout();
    void saveForPortal(korvo::IBase* sender = nullptr);
    void chooseJpegQuality();
    double getJpegQuality();
    void setJpegQuality(double quality);
    void showCurrentImage(bool resetZoom);
    void updateState();
    void updateOriginalResultButtons();
    void updateMaximizeButtons();
    void showToolPanel();

    // --- the embedded colour-tune group (without the colour tool)
    void setUpColorTuneGroup();
    void syncColorTuneSliders();
    void onColorTuneCheckBox(korvo::gui::ICheckBox* checkBox);
    void onColorTuneSlider(korvo::IBase* sender);
    void resetColorTune(korvo::IBase* sender);

private:
    class CCheckFileSelectionAction;

    // Construction steps.
    void buildFrame();
    void createPrintController();
    void findElements();
    void connectButtons();
    void addKeyTriggers();
    void setUpPlacesList();
    void setUpFolderTree();
    void setUpPictureView();
    void setUpFileList();
    void joinFocusSequence();
    korvo::P<korvo::IURI> chooseStartFolder(const korvo::IURI* startURI);

    // The frame's keys, with their commands and how the menus show them.
    struct SKeyShortcut;
    static const SKeyShortcut keyShortcuts[];

    // Key and button callbacks.
    // A button's command: an error it meets is told in a box, as the
    // menu's and the keys' are, and the main loop goes on.
    template <void (CMainWindow::*command)(korvo::IBase*)>
    void onButton(korvo::IBase* sender);
    void onHelpKey(korvo::IBase*) { dispatchCommand(commandHelpContents); }
    void onSaveKey(korvo::IBase*) { dispatchCommand(commandSave); }
    void onRefreshKey(korvo::IBase*) { dispatchCommand(commandRefresh); }
    void onNextFileKey(korvo::IBase*) { dispatchCommand(commandNextFile); }
    void onPrevFileKey(korvo::IBase*) { dispatchCommand(commandPreviousFile); }
    void onSaveButton(korvo::IBase*);
    void onPrintButton(korvo::IBase*);
    void onUnMaximizeButton(korvo::IBase*) { unMaximizeImage(true); }
    void onSplitPanelMoved(korvo::IBase*) { unMaximizeImage(false); }
    void onZoomAllButton(korvo::IBase*) { zoomAll(); }

    korvo::P<korvo::gui::IWindow> getRedEyeToolWindow() override;
    korvo::P<korvo::gui::IWindow> getEffectsToolWindow() override;
    korvo::P<korvo::gui::IWindow> getAdvancedToolWindow() override;
    // The read-only medium question about the current file; the answer.
    int32_t askCannotSave();
    // Shows that the shown picture's original cannot be restored when it
    // has no edits to save and its backup is gone; false, showing nothing,
    // otherwise.
    bool toldOriginalLost();
    // In the batch's undo: puts the shown picture's backup back in place
    // when its history records no edits to undo, leaving no picture shown;
    // false, doing nothing, otherwise.
    bool restoresUnrecordedBackup();
    // Makes the file current read anew from disk and shows it, even where
    // it is current already.
    void showAfresh(const korvo::IURI* file);
    // Logs why the batch failed on the file and asks whether it goes on
    // with the files left; true for yes.
    bool asksToGoOnAfter(const korvo::CException& error, const korvo::IURI& file);
    // Says that Save As writes the picture's own format only, which the
    // name chosen does not name.
    void tellOwnFormatOnly(const korvo::IURI& chosen, const korvo::String& extension);

    void runCommandAction(int32_t id);
    void rotate(int32_t quarterTurns);
    // An editing command: the edit (when there is a picture), then the
    // steps after every edit.
    void editPicture(void (CImageProcessor::*edit)());
    // Undo (back) or redo one step of the picture's history, as a command.
    void stepHistory(bool back);
    void afterEdit();
    void reportError(const korvo::CException& error, const char* label);
    void selectRow(int32_t row, bool scroll);
    bool isModified() const;

    SMainWindowParts m_parts;
    korvo::P<korvo::gui::IFrameWindow> m_frame;
    korvo::P<korvo::gui::IFont> m_captionFont;
    korvo::P<korvo::gui::IWindowMenu> m_menuBar;
    korvo::CSize m_lastLayoutSize;
    bool m_destroying = false;
    korvo::P<korvo::IURI> m_currFolder;
    korvo::P<korvo::IURI> m_currFile;
    korvo::P<korvo::gui::ICanvasWindow> m_imageCanvas;
    korvo::P<CImageScrollPanel> m_pictureView;
    korvo::P<korvo::gui::ILayoutGroup> m_imageGroup;
    korvo::P<korvo::gui::IButton> m_maximizeImageButton, m_unMaximizeImageButton, m_saveButton, m_enhanceButton,
        m_undoEnhanceButton, m_showOriginalButton, m_showResultButton, m_imageRotateLeftButton,
        m_imageRotateRightButton, m_barRotateLeftButton, m_barRotateRightButton, m_nextButton, m_prevButton,
        m_removeRedEyesButton, m_effectsButton, m_advancedButton, m_zoomPlusImageButton, m_zoomMinusImageButton,
        m_zoomAllImageButton, m_printButton, m_saveGillportButton;
    korvo::P<korvo::gui::ICheckBox> m_advancedCheckbox;
    korvo::P<korvo::gui::ILayoutGroup> m_colorTuneGroup, m_colorTuneGroupParent;
    korvo::P<korvo::gui::ISliderBar> m_brightnessSlider, m_contrastSlider, m_gammaSlider;
    korvo::P<korvo::gui::IButton> m_colorTuneResetButton;
    korvo::P<korvo::gui::ILayoutGroup> m_toolParent, m_toolStandard, m_toolRedEyeRemover, m_toolEffects,
        m_toolAdvanced;
    korvo::P<korvo::gui::ISplitPanel> m_splitPanelLeftRight, m_splitPanelUpDown;
    bool m_saveDeclined = false;
    // No enabling table has reached the buttons and menu items yet.
    bool m_enablingUnapplied = true;
    korvo::P<CThumbnailLoader> m_thumbnailLoader;
    korvo::P<korvo::ITimer> m_thumbnailTimer;
    korvo::P<CLargeBufferRelease> m_largeBufferRelease;
    bool m_checkingSelection = false;
    korvo::P<korvo::gui::ISubMenu> m_editMenu, m_effectsMenu;
    // The items updateState changes, by command id (null: none).
    std::array<korvo::P<korvo::gui::IMenuItem>, commandCount> m_commandItems;
    korvo::P<korvo::gui::IImage> m_borderImage, m_areaBackgroundImage;
    CScaledPicture m_scaledAreaBackground;
    CScaledBorder m_scaledBorder;
    korvo::P<CImageListView> m_fileList;
    korvo::TSimpleHashTable<korvo::String, int32_t> m_rowIndex;
    // By the listed file's URI text: the stamp its file had when the
    // thumbnail shown was read (nothing when it had none).
    korvo::TSimpleHashTable<korvo::String, std::optional<SFileStamp>> m_thumbnailStamps;
    bool m_maximized = false;
    double m_savedSplitUpDown = -1.0;
    double m_savedSplitLeftRight = -1.0;
    korvo::P<CPlacesListController> m_placesList;
    korvo::P<IFolderTreeController> m_folderTree;
    bool m_treeChange = false;
    korvo::P<CImageProcessor> m_imageProcessor;
    bool m_showUntouched = false;
    // A batch runs and hides the picture area.
    bool m_pictureAreaHidden = false;
    int32_t m_toolMode = toolModeStandard;
    // The frame as the general GUI library's parent of the print dialogs;
    // null while the library does not run.
    korvo::P<CWXMainWindowWrapper> m_libraryFrame;
    korvo::P<IPrintController> m_printController;
    korvo::P<CGlobalMessageWindow> m_instanceWindow, m_handOverWindow;
    // The command line of a second start that waits to be carried out
    // (empty when it was not read); nothing while none waits.
    std::optional<std::string> m_pendingHandOver;
    korvo::P<CMessageRelay> m_messageRelay;
    korvo::P<CFrameMessageRelay> m_frameMessageRelay;
    korvo::P<CRedEyeReactorRelay> m_redEyeRelay;
    korvo::P<CEffectsReactorRelay> m_effectsRelay;
    korvo::P<CAdvancedReactorRelay> m_advancedRelay;
};

}
