/*
 * Drives red-eye correction as a state machine fed by the panel's mouse events and three buttons.
 * The first drag marks a rectangle, which is zoomed to and scanned for eyes; later drags mark
 * circles that are corrected one at a time. Each correction writes its redo and undo data to
 * streams, is applied to the working picture and then joins the run's history. setState brings
 * texts, buttons and reactor in line with each step. Init starts a run and supplies the histories
 * that the corrections need; finish or cancel ends it.
 */
#include "lumivex/mainwindow/toolpanels/ImageEditRedEyeModule.h"

#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/history/operations/OperationFactories.h"
#include "lumivex/history/operations/OperationRedEye.h"
#include "lumivex/image/WorkingImage.h"
#include "lumivex/mainwindow/picture/CommandErrors.h"
#include "lumivex/mainwindow/toolpanels/RedEyeDataFiles.h"
#include "lumivex/mainwindow/toolpanels/RedEyePainting.h"
#include "lumivex/shell/App.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/Callbacks.h"
#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/gui/window/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace lvx {

using korvo::P;
using korvo::String;

namespace {

constexpr double zoomFillFactor = 0.95;

struct SStateText {
    const char* key;
    const char* defaultText;
};

// The state text of states 0 to 3.
constexpr SStateText stateTexts[] = {
    {"lvx.CImageEditRedEyeModule.State01_Rectangle", "Please roughly select the red eyes. \n\nPress F1 for Help."},
    {"lvx.CImageEditRedEyeModule.State02_AutodetectFound",
     "Red eyes were found and have been corrected. To remove additional red eyes select them by clicking in the "
     "center and (while holding down the mouse button) adjusting the size of the selection circle."},
    {"lvx.CImageEditRedEyeModule.State02_AutodetectNotFound",
     "No red eyes were found. To remove a red eye select it by clicking in the center and (while holding down the "
     "mouse button) adjusting the size of the selection circle."},
    {"lvx.CImageEditRedEyeModule.State03_CircleBegin",
     "To remove an additional red eye select it by clicking in the center and (while holding down the mouse "
     "button) adjusting the size of the selection circle."},
};

String progressTitle()
{
    return korvo::localize(String("lvx.RedEyeRemove.RedEyeProgressTitle"), String("Correcting red eyes"));
}

// The scan, the circles and the painting of found eyes share this one remover. Eye numbers kept by
// the module refer to its last scan.
imgu::IRedEyeRemover& remover()
{
    return *CToolManager::getInstance()->redEyeRemover;
}

IImageHistoryDataBase& database()
{
    return *CToolManager::getInstance()->historyManager->getDataBase();
}

P<korvo::gui::IImage> workingPicture()
{
    return CWorkingImage::getInstance()->getImage();
}

String decimal(int32_t value)
{
    return String::fromInt(value);
}

String decimal(double value)
{
    return String::fromDouble(value);
}

String joined(std::initializer_list<String> parts)
{
    String text = String::emptyUTF8();
    for (const String& part : parts)
        text = korvo::concat(text, part);
    return text;
}

// Throws instead of answering null, so the controls kept by the constructor can be used later
// without a check.
template <class T>
P<T> requireControl(korvo::gui::IWindow& toolWindow, const char* id)
{
    const P<korvo::gui::ILayoutItem> item = toolWindow.findItemByID(String(id), true);
    T* control = korvo::cast<T>(item.get());
    if (!control)
        throw korvo::CNoSuchObjectError(korvo::concatLatin1(String("No red-eye tool control with the id "), id));
    return P<T>(control);
}

// Shows the progress window over the parent and disables the parent while
// the scan runs; hides the window and enables the parent however it ends.
class CShownProgress {
public:
    // Either pointer may be null. Without a progress window the guard does nothing, and the parent
    // stays enabled, as it does for a scan of a small area.
    CShownProgress(CProgressWindow* progress, korvo::gui::IWindow* parent) : m_progress(progress), m_parent(parent)
    {
        if (!m_progress)
            return;
        m_progress->setVisible(true);
        if (m_parent)
            m_parent->setEnabled(false);
    }
    ~CShownProgress()
    {
        if (!m_progress)
            return;
        m_progress->setVisible(false);
        if (m_parent)
            m_parent->setEnabled(true);
    }
    // A copy would hide the window and enable the parent on its own destruction, while the scan
    // might still be running.
    CShownProgress(const CShownProgress&) = delete;
    CShownProgress& operator=(const CShownProgress&) = delete;

private:
    // Neither window is owned; both have to outlive the guard.
    CProgressWindow* m_progress;
    korvo::gui::IWindow* m_parent;
};

}

// Finds every control before it connects the buttons in the last step. The destructor does not run
// after a constructor has thrown, so an exception on the way must not leave connected callbacks
// behind.
CImageEditRedEyeModule::CImageEditRedEyeModule(IImagePanel& panel, korvo::gui::IWindow* parentWindow,
                                               IRedEyeReactor* reactor)
    : m_panel(&panel)
    , m_reactor(reactor)
    , m_parentWindow(parentWindow)
{
    if (!m_reactor)
        throw korvo::CInvalidArgError(String("no reactor"), String("CImageEditRedEyeModule"));
    const P<korvo::gui::IWindow> toolWindow = m_reactor->getToolWindow();
    if (!toolWindow)
        throw korvo::CNoSuchObjectError(String("No red-eye tool window"));
    korvo::gui::IWindow& tool = *toolWindow;
    m_infoGroup = requireControl<korvo::gui::ILayoutItem>(tool, "redEyeInfoGroup");
    // The result is dropped: the tool window only has to contain the item.
    requireControl<korvo::gui::ILayoutItem>(tool, "space1");
    m_undoButton = requireControl<korvo::gui::IButton>(tool, "redEyeUndoButton");
    m_finishButton = requireControl<korvo::gui::IButton>(tool, "redEyeFinishButton");
    m_cancelButton = requireControl<korvo::gui::IButton>(tool, "redEyeCancelButton");
    m_stateText = requireControl<korvo::gui::IWindow>(tool, "redEyeStateText");
    m_rectangleSketch = requireControl<korvo::gui::IWindow>(tool, "red_eye_sketch_01");
    m_circleSketch = requireControl<korvo::gui::IWindow>(tool, "red_eye_sketch_02");
    // Without an application object the image stays null, and paintFoundEyes passes it on as null.
    if (IApp::global)
        m_selectionImage = IApp::global->findImage(String("images/selection"));
    m_rectangleSketch->setVisible(false);
    m_circleSketch->setVisible(false);
    connectButtons(true);
}

CImageEditRedEyeModule::~CImageEditRedEyeModule()
{
    connectButtons(false);
    // A run that never ended may leave the module on the panel, which does
    // not hold it.
    if (m_runOpen)
        m_panel->setEditListener(nullptr);
}

// One table serves both directions, so a button added here is connected and disconnected alike.
void CImageEditRedEyeModule::connectButtons(bool connect)
{
    using Handler = void (CImageEditRedEyeModule::*)(korvo::IBase*);
    const std::pair<korvo::gui::IButton*, Handler> buttons[] = {
        {m_undoButton.get(), &CImageEditRedEyeModule::onUndo},
        {m_finishButton.get(), &CImageEditRedEyeModule::onFinish},
        {m_cancelButton.get(), &CImageEditRedEyeModule::onCancel},
    };
    for (const auto& [button, handler] : buttons) {
        if (connect)
            korvo::addCallback(button->getCallbacks(), korvo::makeMethodCallback(this, handler));
        else
            korvo::removeCallback(button->getCallbacks(), this, korvo::CCallbackMethod(handler));
    }
}

// Resets what an earlier run left behind and prepares the remover with the working picture. A
// failure of the remover is reported, and the run still opens in the rectangle state.
void CImageEditRedEyeModule::Init(P<COperationHistory> operations, P<CImageHistory> imageHistory)
{
    m_operations = std::move(operations);
    m_imageHistory = std::move(imageHistory);
    m_zoomed = false;
    m_dragging = false;
    // A negative x in the press point means that there is no selection; paint draws a rectangle or
    // circle only from 0 upwards.
    m_pressPoint = m_currentPoint = {-1.0, -1.0};
    m_foundCount = 0;
    m_correctedEyes.clear();
    m_runOpen = true;
    runReportingErrors(String(), [&] {
        runPictureEdit("CImageEditRedEyeModule::Init", [&] { remover().init(workingPicture().get()); });
    });
    setState(stateRectangle);
}

void CImageEditRedEyeModule::beginEdit(P<COperationHistory> run, P<CImageHistory> pictureHistory)
{
    Init(std::move(run), std::move(pictureHistory));
}

void CImageEditRedEyeModule::mouseButton(korvo::gui::IMouseButtonEvent* event)
{
    if (!event)
        return;
    // Comes before the test for the left button, so the panel gets the events of the other buttons
    // too.
    m_panel->captureMouse(event);
    if (event->getButton() != korvo::gui::mouseButtonLeft)
        return;
    runReportingErrors(String(), [&] {
        if (event->getAction() == korvo::gui::mouseButtonDown)
            beginDrag(event->getPosition());
        else if (event->getAction() == korvo::gui::mouseButtonUp)
            endDrag();
    });
    m_panel->repaint();
}

void CImageEditRedEyeModule::mouseMoved(korvo::gui::IMouseMoveEvent* event)
{
    // The panel's hook gets each move first, also those outside a drag.
    m_panel->mouseMoveHook(event);
    if (!event || !m_dragging)
        return;
    const korvo::CPoint position = event->getPosition();
    m_currentPoint = m_panel->windowToImage(position.x, position.y);
    m_panel->repaint();
}

void CImageEditRedEyeModule::beginDrag(korvo::CPoint position)
{
    // The first press after a scan already begins a circle; its release
    // brings the texts of the circle state.
    if (m_state == stateEyesFound || m_state == stateNoEyesFound)
        m_state = stateCircle;
    // A press after finish or cancel starts no drag.
    if (m_state != stateRectangle && m_state != stateCircle)
        return;
    // Both points are kept in image coordinates, so the selection stays on the same part of the
    // picture when the view is zoomed. They start out equal, which makes a click without a move an
    // empty selection.
    m_pressPoint = m_currentPoint = m_panel->windowToImage(position.x, position.y);
    m_dragging = true;
}

void CImageEditRedEyeModule::endDrag()
{
    if (!m_dragging)
        return;
    if (m_state == stateRectangle) {
        endRectangle();
    } else if (m_state == stateCircle) {
        endCircle();
    } else {
        // The state left rectangle and circle after the press, so the drag is dropped without a
        // correction.
        m_dragging = false;
        m_pressPoint.x = -1.0;
    }
}

// Turns the dragged rectangle into a scan. A selection that is too small changes no state, so the
// user can drag again; a declined question also leads back to the rectangle state. Otherwise the
// next state depends on the eyes that were corrected, not on the number found.
void CImageEditRedEyeModule::endRectangle()
{
    m_dragging = false;
    m_zoomed = true;
    m_selection = selectionBetween(m_pressPoint, m_currentPoint, m_panel->getImageSize());
    if (isTooSmallToScan(m_selection)) {
        m_pressPoint = {-1.0, -1.0};
        return;
    }
    m_foundCount = 0;
    m_correctedEyes.clear();
    // The answer is used twice: it decides whether the user is asked first, and whether the scan
    // gets a progress window.
    const bool large = needsLargeAreaQuestion(m_selection);
    bool declined = false;
    if (large) {
        const String text = korvo::localize(String("lvx.RedEyeRemove.LargeAreaSelected"),
                                            String("You've selected a large region. Autodetection of red eyes "
                                                   "could take some time. Do you wish to continue?"));
        declined = korvo::gui::showMessageBox(m_parentWindow, progressTitle(), text, korvo::gui::messageBoxWarning,
                                              korvo::gui::messageBoxYesNo)
            != korvo::gui::messageBoxAnswerYes;
    }
    if (!declined) {
        m_panel->zoomToRect(m_selection.left, m_selection.top, m_selection.right, m_selection.bottom,
                            zoomFillFactor);
        findRedEyesInRectangle(m_selection.left, m_selection.top, m_selection.right, m_selection.bottom, large);
    }
    // Cleared only now, so a repaint during the question or the scan still draws the rectangle.
    m_pressPoint.x = -1.0;
    if (declined) {
        discardRedo();
        setState(stateRectangle);
    } else if (!m_correctedEyes.empty()) {
        setState(stateEyesFound);
    } else {
        discardRedo();
        setState(stateNoEyesFound);
    }
}

void CImageEditRedEyeModule::endCircle()
{
    m_dragging = false;
    // The press point is the centre of the circle, so it is cleared only after the correction has
    // used it.
    removeRedEyesInCircle(m_pressPoint.x, m_pressPoint.y, circleRadius(m_pressPoint, m_currentPoint));
    m_pressPoint.x = -1.0;
    // The state is the same as before; the call is made for its effects, which are the text, the
    // Undo button and the reactor's notice of the changed picture.
    setState(stateCircle);
}

void CImageEditRedEyeModule::discardRedo()
{
    if (m_operations)
        m_operations->discardRedo();
}

// Scans the rectangle, given in image coordinates, and records the corrections in the same picture
// edit. A scan that fails or is cancelled leaves m_foundCount at 0.
void CImageEditRedEyeModule::findRedEyesInRectangle(double left, double top, double right, double bottom, bool large)
{
    // Rounds to the nearest whole pixel, halves upwards: 10.4 gives 10 and 10.5 gives 11.
    const auto sx = static_cast<int32_t>(std::floor(left + 0.5));
    const auto sy = static_cast<int32_t>(std::floor(top + 0.5));
    const auto ex = static_cast<int32_t>(std::floor(right + 0.5));
    const auto ey = static_cast<int32_t>(std::floor(bottom + 0.5));
    // Skips a rectangle that rounding has left without width or height: edges at 10.6 and 11.4
    // both become 11.
    if (std::abs(sx - ex) < 1 || std::abs(sy - ey) < 1)
        return;
    // With a range of 0, step leaves the progress window alone until setRange has given a step
    // count.
    m_progressRange = 0;
    m_progressCount = 0;
    // Only a large area gets the window, and with it a way to cancel.
    if (large) {
        m_progressWindow = createProgressWindow(
            m_parentWindow, progressTitle(),
            korvo::localize(String("lvx.RedEyeRemove.RedEyeProgressText"), String("Detecting red eyes...")), false);
    }
    const String label =
        joined({String("CImageEditRedEyeModule::findRedEyesInRectangle - sx:"), decimal(sx), String(" ex:"),
                decimal(ex), String(" sy:"), decimal(sy), String(" ey:"), decimal(ey)});
    // The box comes once the progress window has gone; a scan the user
    // cancelled is only logged.
    const bool scanned = runReportingErrors(String(), [&] {
        runPictureEdit(label, [&] {
            const CShownProgress shown(m_progressWindow.get(), m_parentWindow);
            try {
                // The smaller coordinate is the origin and the difference the size, whichever way
                // the corners lie: sx 30 and ex 10 give 10 and a width of 20. A small area is
                // scanned without a listener, so it reports no progress and cannot be aborted.
                m_foundCount = remover().doRedEyeScan(std::min(sx, ex), std::min(sy, ey), std::abs(ex - sx),
                                                      std::abs(ey - sy), large ? this : nullptr);
                createAutoDetectRedEyeHistory();
            } catch (const korvo::CException& error) {
                // The exception counts as the user's cancel only when the progress window says so;
                // others go on to runReportingErrors.
                if (!isAborted())
                    throw;
                m_foundCount = 0;
                logError(error, label);
            }
        });
    });
    if (!scanned)
        m_foundCount = 0;
    // Released only after the scan, because the handler above still asks isAborted and the guard
    // holds a plain pointer to the window.
    m_progressWindow = nullptr;
}

// Records the corrections of one scan in a history of their own, which makes the scan a single
// entry of the run. An eye that fails is logged and skipped, and the rest are still corrected. It
// runs inside the caller's picture edit and needs both histories set.
void CImageEditRedEyeModule::createAutoDetectRedEyeHistory()
{
    const P<COperationHistory> found = createOperationHistory();
    // The run gets the entry while it is still empty; the corrections below are added to it
    // through the same pointer.
    m_operations->addOperation(found);
    for (int32_t eye = 0; eye < m_foundCount; ++eye) {
        try {
            const SRedEyeDataFiles files = createRedEyeDataFiles(*m_imageHistory, database());
            // An eye without a corrected area gives no streams: no operation
            // that would only fail at every replay.
            if (remover().writeRedEyeUndoRedo(eye, files.redo.get(), files.undo.get()) < 0) {
                // The files are created before the remover can tell that there is nothing to
                // write, so they have to be removed again here.
                deleteRedEyeDataFiles(files);
                continue;
            }
            const P<IOperation> correction = korvo::adopt(new COperationRedEye(files.redo, files.undo));
            // Recorded only once it has changed the picture.
            correction->redo();
            found->addOperation(correction);
            // Keeps the eye's number in the scan, not its place among the corrected ones. If eye 1
            // of three is skipped, the list holds 0 and 2, and getRedEyeInfo is asked about
            // exactly these.
            m_correctedEyes.push_back(eye);
        } catch (const korvo::CException& error) {
            logError(
                error,
                korvo::concat(String("CImageEditRedEyeModule::createAutoDetectRedEyeHistory - i: "), decimal(eye)));
        }
    }
}

// Corrects one circle, given in image coordinates, and adds it to the run as an operation of its
// own. A failure is reported but not passed back, so endCircle enters the circle state either way.
void CImageEditRedEyeModule::removeRedEyesInCircle(double x, double y, double radius)
{
    const String label = joined({String("CImageEditRedEyeModule::removeRedEyesInCircle - x:"), decimal(x),
                                 String(" y:"), decimal(y), String(" radius:"), decimal(radius)});
    runReportingErrors(String(), [&] {
        runPictureEdit(label, [&] {
            // The streams are taken from the picture as it stands, earlier
            // corrections included, so that undoing this one keeps them.
            remover().init(workingPicture().get());
            const SRedEyeDataFiles files = createRedEyeDataFiles(*m_imageHistory, database());
            remover().writeCircleUndoRedo(x, y, radius, files.redo.get(), files.undo.get());
            const P<IOperation> correction = korvo::adopt(new COperationRedEye(files.redo, files.undo));
            // Recorded only once it has changed the picture.
            correction->redo();
            m_operations->addOperation(correction);
        });
    });
}

void CImageEditRedEyeModule::setRange(int32_t stepCount)
{
    m_progressRange = stepCount;
}

void CImageEditRedEyeModule::reset()
{
    m_progressCount = 0;
}

// Called by the scan of a large area. The fraction shown runs one step ahead of the count and is
// capped at 1: with a range of 10, the fourth step shows 0.5, and the tenth would give 1.1 and
// shows 1.
void CImageEditRedEyeModule::step()
{
    ++m_progressCount;
    if (m_progressWindow && m_progressRange > 0)
        m_progressWindow->setProgress(std::min(1.0, double(m_progressCount + 1) / double(m_progressRange)));
    korvo::requireSystem()->work();
}

bool CImageEditRedEyeModule::isAborted()
{
    // Answers false without a progress window, so an error in the scan of a small area is not
    // mistaken for a cancel.
    return m_progressWindow && m_progressWindow->isCancelled();
}

void CImageEditRedEyeModule::onUndo(korvo::IBase*)
{
    runReportingErrors(String(), [&] {
        runPictureEdit("CImageEditRedEyeModule::onUndo", [&] {
            if (m_operations)
                m_operations->undo();
        });
        // Undo leads to the circle state from whichever state it was pressed in, which also takes
        // the markers of the scanned eyes off the picture. When the undo throws, this is skipped
        // and the state stays.
        setState(stateCircle);
    });
}

void CImageEditRedEyeModule::onFinish(korvo::IBase*)
{
    runReportingErrors(String(), [&] { setState(stateFinished); });
}

void CImageEditRedEyeModule::onCancel(korvo::IBase*)
{
    runReportingErrors(String(), [&] { setState(stateCancelled); });
}

// Enters a state and does what belongs to it. The four working states set their text, while
// finished and cancelled end the run and tell the reactor. It can throw, since it calls the
// reactor and the history, so the button handlers wrap it in runReportingErrors.
void CImageEditRedEyeModule::setState(int32_t state)
{
    m_state = state;
    // Runs before and after the switch: first so that the controls match the new state while the
    // reactor is called, then again to pick up what the switch changed, such as a history that has
    // been reverted.
    updateControls();
    switch (state) {
    case stateRectangle:
    case stateEyesFound:
    case stateNoEyesFound:
    case stateCircle: {
        // The state number is the index, so the texts have to stay in the order rectangle, eyes
        // found, no eyes found, circle.
        const SStateText& text = stateTexts[state];
        m_stateText->setText(korvo::localize(String(text.key), String(text.defaultText)));
        // Entering the rectangle state does not change the picture, so the reactor has nothing to
        // show again.
        if (state != stateRectangle)
            m_reactor->onImageChanged();
        break;
    }
    case stateFinished:
        if (m_zoomed)
            m_reactor->zoomAll();
        // Cleared before the reactor hears of the end; from here on the destructor leaves the
        // panel's listener alone.
        m_runOpen = false;
        m_reactor->onToolFinished(1);
        m_stateText->setText(String::emptyUTF8());
        break;
    case stateCancelled:
        if (m_zoomed)
            m_reactor->zoomAll();
        // Without a history or a picture there is nothing to take back, and the tool still ends.
        // An exception from revert skips the rest of the ending, so the reactor is not told that
        // the tool has finished.
        if (const P<korvo::gui::IImage> picture = workingPicture(); m_operations && picture) {
            const P<korvo::gui::IImage> untouched = m_operations->revert(*picture);
            CWorkingImage::getInstance()->setImage(*untouched);
        }
        m_reactor->onImageChanged();
        m_runOpen = false;
        m_reactor->onToolFinished(0);
        m_stateText->setText(String::emptyUTF8());
        break;
    default:
        break;
    }
    updateControls();
}

// Works everything out from the state and the run's history, so it can be called at any time after
// the constructor has found the controls.
void CImageEditRedEyeModule::updateControls()
{
    m_undoButton->setEnabled(m_operations && m_operations->canUndo());
    m_rectangleSketch->setVisible(m_state == stateRectangle);
    m_circleSketch->setVisible(m_state == stateEyesFound || m_state == stateNoEyesFound || m_state == stateCircle);
    // Comes last, because the sketches shown or hidden above change what the group has to arrange.
    m_infoGroup->doLayout();
}

// Draws the picture first and the marks over it. In the state with found eyes only their markers
// are drawn; otherwise a selection is drawn while the press point is set.
void CImageEditRedEyeModule::paint(korvo::gui::ICanvasWindow*, korvo::gui::IDraw* draw)
{
    if (!draw)
        return;
    m_panel->paintImage(draw);
    // Eye numbers are looked up in this state only. The next press leaves it before a circle
    // prepares the remover anew, so the markers belong to the scan that found them.
    if (m_state == stateEyesFound) {
        paintFoundEyes(*draw);
    } else if (m_pressPoint.x >= 0.0) {
        if (m_state == stateRectangle)
            paintRectangle(*draw);
        else if (m_state == stateCircle)
            paintCircle(*draw);
    }
    // The painting helpers may leave another opacity behind, so full opacity is set for whatever
    // is drawn next.
    draw->setOpacity(1.0);
}

void CImageEditRedEyeModule::paintFoundEyes(korvo::gui::IDraw& draw)
{
    for (const int32_t eye : m_correctedEyes) {
        double centreX = 0.0;
        double centreY = 0.0;
        double radius = 0.0;
        remover().getRedEyeInfo(eye, centreX, centreY, radius);
        const korvo::CPoint centre = m_panel->imageToWindow(centreX, centreY);
        // Measures the radius in the window by converting a point on the rim and taking the
        // distance along x: at double size, a radius of 8 becomes 16.
        const int32_t windowRadius = m_panel->imageToWindow(centreX + radius, centreY).x - centre.x;
        paintEyeMarker(draw, centre, windowRadius, m_selectionImage.get());
    }
}

void CImageEditRedEyeModule::paintRectangle(korvo::gui::IDraw& draw)
{
    paintSelectionRectangle(draw, m_panel->imageToWindow(m_pressPoint.x, m_pressPoint.y),
                            m_panel->imageToWindow(m_currentPoint.x, m_currentPoint.y));
}

void CImageEditRedEyeModule::paintCircle(korvo::gui::IDraw& draw)
{
    // The negated comparison turns away NaN as well as zero, so a press without a move draws no
    // circle.
    if (!(circleRadius(m_pressPoint, m_currentPoint) > 0.0))
        return;
    paintSelectionCircle(draw, m_panel->imageToWindow(m_pressPoint.x, m_pressPoint.y),
                         m_panel->imageToWindow(m_currentPoint.x, m_currentPoint.y));
}

void CImageEditRedEyeModule::logError(const korvo::CException& error, const String& label)
{
    // Writes to the log without a message box; with no application object the error is dropped.
    if (IApp::global)
        IApp::global->logException(error, label);
}

P<IEditToolModule> createRedEyeModule(IImagePanel& panel, korvo::gui::IWindow* mainFrame, IRedEyeReactor* reactor)
{
    // The main frame becomes the parent of the question and the progress window, and is the window
    // disabled during a large scan.
    return korvo::adopt(new CImageEditRedEyeModule(panel, mainFrame, reactor));
}

}
