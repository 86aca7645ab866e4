/*
 * Carries out the commands that edit, show, zoom, maximize and print the current picture, and
 * switches between the tool panels. Edits go to the image processor or its history and then
 * through afterEdit, which refreshes the controls with updateState and the view with
 * showCurrentImage. Three members steer that refresh: m_showUntouched picks the original or the
 * result, m_toolMode the panel, and m_saveDeclined hides the history from the controls. They have
 * to be set before the refresh, which reads them.
 */
#include "lumivex/mainwindow/MainWindow.h"

#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/mainwindow/MainWindowState.h"
#include "lumivex/mainwindow/MainWindowSupport.h"
#include "lumivex/shell/dialogs/JPEGQualityDialog.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/gui/builder/GUIBuilder.h"
#include "korvo/gui/window/MessageBox.h"

#include <utility>

namespace lvx {

using mainwindow::featureOn;
using mainwindow::latin1;
using mainwindow::localized;

namespace {

// The factors are not inverses: 1.3 times 0.7 is 0.91, so a step in followed by a step out does
// not multiply to 1.
constexpr double zoomInFactor = 1.3;
constexpr double zoomOutFactor = 0.7;

// Only a change reaches the window, unless `always`: enabling a native
// control costs a round through the display even when nothing changes.
template <class Element>
void setEnabled(const korvo::P<Element>& element, bool enabled, bool always)
{
    // A null element is skipped, which lets updateState name controls and menu items that were not
    // created.
    if (element && (always || element->isEnabled() != enabled))
        element->setEnabled(enabled);
}

void show(const korvo::P<korvo::gui::IButton>& button, bool visible)
{
    if (button)
        button->setVisible(visible);
}

void showGroup(const korvo::P<korvo::gui::ILayoutGroup>& group, bool visible)
{
    if (group)
        korvo::gui::setGroupVisible(group.get(), visible);
}

}

// An edit ends the untouched view. The first refresh still runs with the flag as it was; if the
// flag is set afterwards, it is cleared and the refresh is repeated with the result. The first
// refresh may have cleared it already, when the original could not be read. The zoom is not reset.
void CMainWindow::afterEdit()
{
    updateState();
    showCurrentImage(false);
    if (m_showUntouched) {
        m_showUntouched = false;
        updateState();
        showCurrentImage(false);
        updateOriginalResultButtons();
    }
}

// Takes the edit as a pointer to a member function, so that the plain edits share one sequence.
// Clearing m_saveDeclined comes first: while it is set, updateState reports neither changes nor
// undo. Errors of the edit are not caught here but pass to the caller.
void CMainWindow::editPicture(void (CImageProcessor::*edit)())
{
    m_saveDeclined = false;
    if (m_imageProcessor)
        (m_imageProcessor.get()->*edit)();
    updateState();
    afterEdit();
}

void CMainWindow::stepHistory(bool back)
{
    m_saveDeclined = false;
    if (m_imageProcessor) {
        CImageHistory& history = *m_imageProcessor->getHistory();
        // A step that cannot read the untouched picture again changes
        // nothing and says why; so does undo of a file changed by another
        // program since its last save, with nothing of its own to undo.
        try {
            if (back && (history.canUndo() || history.isFileReplacedSinceSave()))
                history.undo();
            else if (!back && history.canRedo())
                history.redo();
        } catch (const korvo::CException& error) {
            // The error ends here and the function goes on, so the result is marked dirty and the
            // window refreshed after a failed step too.
            reportError(error, back ? "undo" : "redo");
        }
        m_imageProcessor->setResultDirty();
    }
    updateState();
    afterEdit();
}

void CMainWindow::optimize(korvo::IBase*)
{
    editPicture(&CImageProcessor::optimize);
}

void CMainWindow::undo(korvo::IBase*)
{
    stepHistory(true);
}

void CMainWindow::redo()
{
    stepHistory(false);
}

void CMainWindow::rotateLeft(korvo::IBase*)
{
    rotate(-1);
}

void CMainWindow::rotateRight(korvo::IBase*)
{
    rotate(1);
}

// Turns quarter turns into degrees: -1 becomes -90 and 1 becomes 90. If the processor throws,
// m_saveDeclined keeps its value and the refresh is left out. The refresh lies inside the try as
// well, so an error from it is also reported as "rotate".
void CMainWindow::rotate(int32_t quarterTurns)
{
    try {
        if (m_imageProcessor)
            m_imageProcessor->rotate(quarterTurns * 90);
        m_saveDeclined = false;
        afterEdit();
    } catch (const korvo::CException& error) {
        reportError(error, "rotate");
    }
}

// The effect commands test the switch themselves, so one that arrives by another way than the menu
// does nothing while the effects are off.
void CMainWindow::applySepia()
{
    if (featureOn(feature::effectsTool))
        editPicture(&CImageProcessor::sepia);
}

void CMainWindow::applyInvert()
{
    if (featureOn(feature::effectsTool))
        editPicture(&CImageProcessor::invert);
}

void CMainWindow::applyGreyScale()
{
    if (featureOn(feature::effectsTool))
        editPicture(&CImageProcessor::greyScale);
}

void CMainWindow::showOriginal(korvo::IBase*)
{
    if (m_showUntouched)
        return;
    m_showUntouched = true;
    updateState();
    showCurrentImage(false);
    // Comes last because showCurrentImage clears the flag again when the original cannot be read;
    // the buttons then match what is really in view.
    updateOriginalResultButtons();
}

void CMainWindow::showResult(korvo::IBase*)
{
    if (!m_showUntouched)
        return;
    m_showUntouched = false;
    updateState();
    showCurrentImage(false);
    updateOriginalResultButtons();
}

void CMainWindow::zoomIn(korvo::IBase*)
{
    if (!featureOn(feature::zoomButtons))
        return;
    // Taken before the zoom, since redrawZoomed compares it with the frame afterwards. The zoom
    // commands use the picture view without a test, so it must exist by then.
    const korvo::CRect frame = pictureFrame();
    m_pictureView->zoomBy(zoomInFactor);
    updateState();
    redrawZoomed(frame);
}

void CMainWindow::zoomOut(korvo::IBase*)
{
    if (!featureOn(feature::zoomButtons))
        return;
    const korvo::CRect frame = pictureFrame();
    m_pictureView->zoomBy(zoomOutFactor);
    updateState();
    redrawZoomed(frame);
}

void CMainWindow::zoomAll()
{
    if (!featureOn(feature::zoomButtons))
        return;
    const korvo::CRect frame = pictureFrame();
    m_pictureView->zoomToFit();
    updateState();
    redrawZoomed(frame);
}

korvo::CRect CMainWindow::pictureFrame() const
{
    const korvo::P<korvo::gui::IWindow> parent = m_pictureView->getParent();
    // Without a parent the rectangle is a default one both before and after a zoom, so
    // redrawZoomed draws just the view.
    return parent ? parent->getRect() : korvo::CRect{};
}

void CMainWindow::redrawZoomed(const korvo::CRect& frameBefore)
{
    // The canvas frames the view: drawn again only when the frame moved.
    if (pictureFrame() == frameBefore)
        m_pictureView->redraw(nullptr, true);
    else
        m_imageCanvas->redraw(nullptr, true);
}

void CMainWindow::maximizeImage(korvo::IBase*)
{
    // A second call must not get further: it would save the positions of the collapsed bars, 0,
    // over those to be restored.
    if (m_maximized)
        return;
    if (m_splitPanelUpDown)
        m_savedSplitUpDown = m_splitPanelUpDown->getSplitPosition();
    if (m_splitPanelLeftRight)
        m_savedSplitLeftRight = m_splitPanelLeftRight->getSplitPosition();
    // The maximized flag is set first: moving the bars calls back.
    m_maximized = true;
    if (m_splitPanelUpDown)
        m_splitPanelUpDown->setSplitPosition(0);
    if (m_splitPanelLeftRight)
        m_splitPanelLeftRight->setSplitPosition(0);
    // Set again so that it holds whatever the calls back from the moving bars did to it.
    m_maximized = true;
    updateMaximizeButtons();
    m_frame->doLayout();
}

void CMainWindow::unMaximizeImage(bool restore)
{
    if (!m_maximized)
        return;
    // Cleared before the bars move, since moving them calls back and must find the window no
    // longer maximized.
    m_maximized = false;
    // Without restore the bars stay where they are and the saved positions go unused; the flag,
    // the buttons and the layout change all the same.
    if (restore) {
        if (m_splitPanelUpDown)
            m_splitPanelUpDown->setSplitPosition(m_savedSplitUpDown);
        if (m_splitPanelLeftRight)
            m_splitPanelLeftRight->setSplitPosition(m_savedSplitLeftRight);
    }
    updateMaximizeButtons();
    m_frame->doLayout();
}

void CMainWindow::updateMaximizeButtons()
{
    show(m_maximizeImageButton, !m_maximized);
    show(m_unMaximizeImageButton, m_maximized);
}

void CMainWindow::showToolPanel()
{
    if (featureOn(feature::undoMenuAndToolSwitching)) {
        // A mode outside this range leaves the groups as they are. Inside it, one group is shown
        // and the other three are hidden.
        if (m_toolMode >= toolModeStandard && m_toolMode <= toolModeColorCorrection) {
            showGroup(m_toolStandard, m_toolMode == toolModeStandard);
            showGroup(m_toolRedEyeRemover, m_toolMode == toolModeRedEye);
            showGroup(m_toolEffects, m_toolMode == toolModeEffects);
            showGroup(m_toolAdvanced, m_toolMode == toolModeColorCorrection);
        }
    }
    updateOriginalResultButtons();
}

void CMainWindow::updateOriginalResultButtons()
{
    // Outside the standard mode both buttons are hidden; within it exactly one shows, the one that
    // leads to the other view.
    show(m_showOriginalButton, !m_showUntouched && m_toolMode == toolModeStandard);
    show(m_showResultButton, m_showUntouched && m_toolMode == toolModeStandard);
}

void CMainWindow::startColorTuneTool(korvo::IBase*)
{
    if (!featureOn(feature::colorTuneTool))
        return;
    // The mode is set first because showToolPanel and updateState both read it. The panel is shown
    // before the processor begins the edit, and the picture view must exist when there is a
    // processor.
    m_toolMode = toolModeColorCorrection;
    showToolPanel();
    if (m_imageProcessor)
        m_imageProcessor->beginColorTuneEdit(*m_pictureView);
    updateState();
    showCurrentImage(false);
}

void CMainWindow::startEffectsTool(korvo::IBase*)
{
    if (!featureOn(feature::effectsTool))
        return;
    m_toolMode = toolModeEffects;
    showToolPanel();
    if (m_imageProcessor)
        m_imageProcessor->beginEffectsEdit(*m_pictureView);
    updateState();
    showCurrentImage(false);
}

void CMainWindow::startRedEyeTool(korvo::IBase*)
{
    if (!featureOn(feature::redEyeTool))
        return;
    // A file on a read-only medium is not edited in place. If the user agrees, a copy is saved and
    // opened, but the tool does not start: the command has to be given again for the copy. When
    // saveAs returns null, the current file stays open.
    if (m_currFile && isOnReadOnlyMedium()) {
        if (askCannotSave() != korvo::gui::messageBoxAnswerYes)
            return;
        if (const korvo::P<korvo::IURI> copy = saveAs()) {
            setCurrFolderURI(copy->getFolderURI().get());
            openFile(copy.get());
        }
        return;
    }
    m_toolMode = toolModeRedEye;
    showToolPanel();
    if (m_imageProcessor)
        m_imageProcessor->beginRedEyeEdit(*m_pictureView);
    updateState();
    showCurrentImage(false);
}

// Passes a null image without a processor and an empty name without a file, so the controller is
// not left with those of an earlier picture.
void CMainWindow::preparePrintout()
{
    if (m_printController)
        m_printController->setImage(
            m_imageProcessor ? korvo::P<korvo::gui::IImage>(m_imageProcessor->getResultImage()) : nullptr,
            m_currFile ? mainwindow::shownFileName(*m_currFile) : korvo::String());
}

void CMainWindow::print(korvo::IBase*)
{
    preparePrintout();
    if (m_printController)
        m_printController->print();
    // Runs whether or not there is a print controller; an error from printing skips it and goes to
    // the caller.
    showCurrentImage(false);
}

// A button has no command dispatcher around it: its errors are reported
// here, as the menu's are there.
void CMainWindow::onPrintButton(korvo::IBase*)
{
    try {
        print();
    } catch (const korvo::CException& error) {
        reportError(error, "print");
    }
}

// The setting holds whole percent and the callers work with a fraction: the default of 90 is
// returned as 0.9.
double CMainWindow::getJpegQuality()
{
    return IApp::global->getUserInt(latin1("jpegQuality"), 90) / 100.0;
}

void CMainWindow::setJpegQuality(double quality)
{
    // The setting and the image tools are updated together; storing the setting alone would leave
    // the tools with the earlier quality. The tools get the fraction itself, not the stored
    // percent.
    IApp::global->setUserInt(latin1("jpegQuality"), jpegQualityPercent(quality));
    CToolManager::getInstance()->imageTools->setJpegQuality(quality);
}

void CMainWindow::chooseJpegQuality()
{
    const korvo::P<CJPEGQualityDialog> dialog =
        korvo::adopt(new CJPEGQualityDialog(m_frame.get(), getJpegQuality()));
    if (dialog->showModal())
        setJpegQuality(dialog->getQuality());
}

void CMainWindow::showCurrentImage(bool resetZoom)
{
    korvo::P<korvo::gui::IImage> image;
    if (m_imageProcessor && m_showUntouched) {
        try {
            image = m_imageProcessor->getOriginalImage();
        } catch (const korvo::CException& error) {
            // Read again from a file that changed: the result stays in view,
            // and the commands the untouched view held back come back.
            reportError(error, "showCurrentImage");
            m_showUntouched = false;
            updateState();
            updateOriginalResultButtons();
        }
    }
    // Covers the result view as well as an original that failed to load or came back null. Without
    // a processor the image stays null and is passed on to the view as such.
    if (m_imageProcessor && !image)
        image = m_imageProcessor->getResultImage();
    if (!m_pictureView)
        return;
    m_pictureView->setImage(image.get(), resetZoom);
    showPictureView();
    // The canvas holds the view and paints the frame around it, which
    // follows the picture's new size: both are drawn again once.
    if (m_imageCanvas) {
        m_imageCanvas->doLayout();
        m_imageCanvas->redraw(nullptr, true);
    } else {
        m_pictureView->redraw(nullptr, true);
    }
}

// Collects the window's state, lets enablingOf decide what it permits, and applies the answer to
// the buttons and menu items. Nothing is decided from the controls themselves, so it can be called
// repeatedly and in the middle of a command.
void CMainWindow::updateState()
{
    SWindowState state;
    state.hasFile = m_currFile != nullptr;
    state.single = m_fileList && m_fileList->getItems()->getCount() == 1;
    // Without a processor, or after a declined save, the history fields keep the defaults of
    // SWindowState.
    if (m_imageProcessor && !m_saveDeclined) {
        const korvo::P<CImageHistory>& history = m_imageProcessor->getHistory();
        state.modified = history->isModified();
        // Undo of a file changed by another program since its last save
        // says why its backup is not put back.
        state.canUndo = history->canUndo() || history->isFileReplacedSinceSave();
        state.tuned = m_imageProcessor->hasColorTune();
        state.nonRotate = history->hasNonRotateOperations();
    }
    // With the folder commands off the folder counts as the default one, and the history manager
    // is not asked.
    state.defaultDatabaseFolder = !featureOn(feature::databaseFolderCommands)
        || CToolManager::getInstance()->historyManager->isDefaultFolder();
    state.showUntouched = m_showUntouched;
    state.toolMode = m_toolMode;
    state.zoom = m_pictureView ? m_pictureView->getZoom() : 1.0;
    const SEnabling on = enablingOf(state);
    // The first time the whole table is applied: the elements start enabled
    // whatever the state.
    const bool always = std::exchange(m_enablingUnapplied, false);
    const auto enable = [always](const auto& element, bool enabled) { setEnabled(element, enabled, always); };

    // The id is the index into the table, so it must be a real command id: menuSeparator, as -1,
    // would turn into a huge index.
    const auto& item = [this](int32_t id) -> const korvo::P<korvo::gui::IMenuItem>& {
        return m_commandItems[static_cast<size_t>(id)];
    };
    enable(m_saveButton, on.save);
    enable(item(commandSave), on.save);
    if (featureOn(feature::portalExport)) {
        enable(item(commandSaveProfilePicture), on.hasFile);
        enable(m_saveGillportButton, on.hasFile);
    }
    enable(item(commandSaveAs), on.hasFile);
    enable(m_editMenu, on.editMenu);
    if (featureOn(feature::effectsTool))
        enable(m_effectsMenu, on.toolCommands);
    enable(item(commandNextFile), on.browse);
    enable(item(commandPreviousFile), on.browse);
    enable(m_nextButton, on.browse);
    enable(m_prevButton, on.browse);
    if (featureOn(feature::redEyeTool)) {
        // The button follows the edit menu while the menu item follows the tool commands, so the
        // two can differ; the color correction and effects buttons are treated alike.
        enable(m_removeRedEyesButton, on.editMenu);
        enable(item(commandRedEyeTool), on.toolCommands);
    }
    if (featureOn(feature::colorTuneTool)) {
        enable(m_advancedButton, on.editMenu);
        enable(item(commandColorCorrection), on.toolCommands);
    }
    if (featureOn(feature::effectsTool))
        enable(m_effectsButton, on.editMenu);
    if (featureOn(feature::printButton))
        enable(m_printButton, on.editMenu);
    if (featureOn(feature::effectsTool))
        for (int32_t id : {41, 42, 43})
            enable(item(id), on.toolCommands);
    if (featureOn(feature::zoomButtons)) {
        enable(m_zoomPlusImageButton, on.zoomIn);
        enable(m_zoomMinusImageButton, on.zoomOut);
        enable(m_zoomAllImageButton, on.zoomAll);
    }
    // Page setup, print preview and print, by their command ids.
    for (int32_t id : {33, 32, 31})
        enable(item(id), on.hasFile);
    enable(m_barRotateLeftButton, on.editMenu);
    enable(m_barRotateRightButton, on.editMenu);
    enable(m_imageRotateLeftButton, on.toolCommands);
    enable(m_imageRotateRightButton, on.toolCommands);
    enable(item(commandRotateLeft), on.toolCommands);
    enable(item(commandRotateRight), on.toolCommands);
    enable(m_showOriginalButton, on.showOriginal);
    enable(m_showResultButton, on.hasFile);
    enable(m_enhanceButton, on.editMenu);
    enable(item(commandOptimize), on.editMenu);
    enable(m_undoEnhanceButton, on.undo);
    if (featureOn(feature::undoMenuAndToolSwitching))
        enable(item(commandUndo), on.undo);
    enable(item(commandOptimizeAll), on.standardMode);
    enable(item(commandUndoOptimizeAll), on.standardMode);
    if (featureOn(feature::databaseFolderCommands)) {
        enable(item(commandChangeDatabaseFolder), true);
        // Restoring the default folder is offered just while another one is in use.
        enable(item(commandDefaultDatabaseFolder), !state.defaultDatabaseFolder);
    }
}

void CMainWindow::onToolFinished(int32_t)
{
    finishTools();
}

void CMainWindow::onImageChanged()
{
    if (m_imageProcessor)
        m_imageProcessor->setResultDirty();
    showCurrentImage(false);
    updateState();
}

namespace {

// The group when it is a window, else the nearest window that holds it: the
// tools look their controls up below it.
korvo::P<korvo::gui::IWindow> windowOf(const korvo::P<korvo::gui::ILayoutGroup>& group)
{
    // Climbs from the group through its parent groups and stops at the first window. It ends with
    // null when the group is null, when an item is not a layout item, or when no parent is left.
    korvo::P<korvo::IBase> item = group;
    while (item) {
        if (auto* window = korvo::cast<korvo::gui::IWindow>(item.get()))
            return korvo::P<korvo::gui::IWindow>(window);
        auto* layoutItem = korvo::cast<korvo::gui::ILayoutItem>(item.get());
        item = layoutItem ? korvo::P<korvo::IBase>(layoutItem->getParentGroup()) : nullptr;
    }
    return nullptr;
}

}

// Like the two getters below, returns null when the panel's group was not found, so callers have
// to allow for that.
korvo::P<korvo::gui::IWindow> CMainWindow::getRedEyeToolWindow()
{
    return windowOf(m_toolRedEyeRemover);
}

korvo::P<korvo::gui::IWindow> CMainWindow::getEffectsToolWindow()
{
    return windowOf(m_toolEffects);
}

korvo::P<korvo::gui::IWindow> CMainWindow::getAdvancedToolWindow()
{
    return windowOf(m_toolAdvanced);
}

}
