// The red-eye tool of the picture view. The user drags a rough rectangle
// around the eyes; the tool scans it with the red-eye remover (showing a
// progress window for large rectangles) and corrects every eye found. Then,
// or when none was found, the user corrects further eyes by hand: press on
// an eye's centre, drag out a circle, release. Each correction is a red-eye
// operation in the editing run's history, its redo and undo pixels in a
// pair of files in the picture's backup folder (RedEyeDataFiles.h).
//
//   state 0 rectangle --scan--> 1 eyes found / 2 none found
//   1, 2 --press--> 3 circles; 3 --release--> 3; Undo --> 3
//   Finish --> 4, Cancel --> 5: the main window ends the tool
//
// The image processor makes one module per picture it holds, installs it
// on the picture panel as painter and mouse listener and starts each run
// with Init (beginEdit); a module released during a run takes itself off
// the panel. The module keeps the panel; the main window (the reactor and
// the parent window) outlives it and is not retained. The panel's controls
// live in the reactor's tool window. GUI thread only.
#pragma once

#include "lumivex/history/ImageHistory.h"
#include "lumivex/history/operations/OperationHistory.h"
#include "lumivex/mainwindow/picture/EditToolModule.h"
#include "lumivex/mainwindow/picture/ImagePanel.h"
#include "lumivex/mainwindow/picture/RedEyeReactor.h"
#include "lumivex/mainwindow/toolpanels/RedEyeSelection.h"
#include "lumivex/shell/dialogs/ProgressWindow.h"

#include "korvo/Errors.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/layout/LayoutItem.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/window/Window.h"
#include "redeye/ProgressReactor.h"

#include <cstdint>
#include <vector>

namespace lvx {

class CImageEditRedEyeModule : public korvo::CObject, public IEditToolModule, public imgu::IProgressReactor {
public:
    enum EState : int32_t {
        stateRectangle = 0,
        stateEyesFound = 1,
        stateNoEyesFound = 2,
        stateCircle = 3,
        stateFinished = 4,
        stateCancelled = 5,
    };

    // Finds the controls in the reactor's tool window (CNoSuchObjectError
    // when one is missing), hides both sketches and connects the buttons.
    CImageEditRedEyeModule(IImagePanel& panel, korvo::gui::IWindow* parentWindow, IRedEyeReactor* reactor);
    ~CImageEditRedEyeModule() override;
    CImageEditRedEyeModule(const CImageEditRedEyeModule&) = delete;
    CImageEditRedEyeModule& operator=(const CImageEditRedEyeModule&) = delete;

    // Starts a run on the current working picture: the run's history and
    // the picture's history are kept, the remover is prepared (its error is
    // logged) and the state becomes 0.
    void Init(korvo::P<COperationHistory> operations, korvo::P<CImageHistory> imageHistory);
    void beginEdit(korvo::P<COperationHistory> run, korvo::P<CImageHistory> pictureHistory) override;

    IImagePanel& getImagePanel() const { return *m_panel; }
    int32_t getState() const { return m_state; }
    int32_t getFoundCount() const { return m_foundCount; }
    // The progress window while a large scan runs, else null.
    CProgressWindow* getProgressWindow() const { return m_progressWindow.get(); }

    // Draws the picture, then the corrected eyes' markers (state 1) or the
    // shape being dragged (states 0 and 3).
    void paint(korvo::gui::ICanvasWindow* canvas, korvo::gui::IDraw* draw) override;
    void mouseButton(korvo::gui::IMouseButtonEvent* event) override;
    void mouseMoved(korvo::gui::IMouseMoveEvent* event) override;

    // The scan's progress, shown in the progress window of a large scan.
    void setRange(int32_t stepCount) override;
    void reset() override;
    void step() override;
    bool isAborted() override;

    // Scans the rectangle (picture coordinates) and records a correction
    // per eye found; a failed scan is told in the usual box, a cancelled
    // one logged, and either finds none.
    // Eyes are found for the user only when one of them is corrected.
    void findRedEyesInRectangle(double left, double top, double right, double bottom, bool large);
    // Corrects the circle around (x, y) as one operation of the run; a
    // failure is told in the usual box, the picture and run as they were.
    void removeRedEyesInCircle(double x, double y, double radius);
    void setState(int32_t state);

private:
    void createAutoDetectRedEyeHistory();
    void onUndo(korvo::IBase* sender);
    void onFinish(korvo::IBase* sender);
    void onCancel(korvo::IBase* sender);
    void connectButtons(bool connect);
    void updateControls();
    void showStateText(const char* key, const char* defaultText);
    void beginDrag(korvo::CPoint position);
    void endDrag();
    void endRectangle();
    void endCircle();
    void discardRedo();
    void paintFoundEyes(korvo::gui::IDraw& draw);
    void paintRectangle(korvo::gui::IDraw& draw);
    void paintCircle(korvo::gui::IDraw& draw);
    void logError(const korvo::CException& error, const korvo::String& label);

    korvo::P<IImagePanel> m_panel;
    IRedEyeReactor* m_reactor;
    korvo::gui::IWindow* m_parentWindow;
    int32_t m_state = stateRectangle;
    bool m_dragging = false;
    bool m_zoomed = false;
    // From Init until Finish or Cancel.
    bool m_runOpen = false;
    CImagePoint m_pressPoint{-1.0, -1.0};
    CImagePoint m_currentPoint{-1.0, -1.0};
    SRedEyeSelection m_selection{-1.0, -1.0, -1.0, -1.0};
    int32_t m_foundCount = 0;
    std::vector<int32_t> m_correctedEyes;
    int32_t m_progressRange = 0;
    int32_t m_progressCount = 0;
    korvo::P<CProgressWindow> m_progressWindow;
    korvo::P<COperationHistory> m_operations;
    korvo::P<CImageHistory> m_imageHistory;

    korvo::P<korvo::gui::ILayoutItem> m_infoGroup;
    korvo::P<korvo::gui::IButton> m_undoButton;
    korvo::P<korvo::gui::IButton> m_finishButton;
    korvo::P<korvo::gui::IButton> m_cancelButton;
    korvo::P<korvo::gui::IWindow> m_stateText;
    korvo::P<korvo::gui::IWindow> m_rectangleSketch;
    korvo::P<korvo::gui::IWindow> m_circleSketch;
    korvo::P<korvo::gui::IImage> m_selectionImage;
};

// The image processor's way to make the module.
korvo::P<IEditToolModule> createRedEyeModule(IImagePanel& panel, korvo::gui::IWindow* mainFrame,
                                             IRedEyeReactor* reactor);

}
