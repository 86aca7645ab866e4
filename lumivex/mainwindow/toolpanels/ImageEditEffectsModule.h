// The effects tool: the panel behind the group "toolEffects". Its buttons
// apply sepia ("effectsSepiaButton"), inverted colours
// ("effectsInverseButton") and grey scale ("effectsGreyScaleButton") to the
// working picture, take the last effect back ("effectsUndoButton", enabled
// while there is one), keep the effects ("effectsFinishButton") or drop all
// of them ("effectsCancelButton").
//
// Each run of the tool records its effects in a history that the image
// processor nested in the picture's history; each effect is one entry of it,
// a history holding the effect's operation, so saving and the history file
// see the effects like any other operation. The processor makes the module
// for the picture panel and ends its runs; the reactor (the main window) is
// told of every change of the picture and of the tool's end, and is not
// kept. GUI thread only.
#pragma once

#include "lumivex/mainwindow/toolpanels/PanelToolModule.h"

#include "korvo/gui/widgets/Button.h"

namespace lvx {

class CImageEditEffectsModule : public CPanelToolModule {
public:
    // Looks the six buttons up in the reactor's tool window (CCastError when
    // one is missing or no button) and connects them; Undo starts disabled.
    CImageEditEffectsModule(IEffectsReactor* reactor, IImagePanel& panel);
    ~CImageEditEffectsModule() override;

    // The run's history and the picture's history that holds it (either may
    // be null); Undo is enabled when the run can undo.
    void setOperationHistory(korvo::P<COperationHistory> operationHistory, korvo::P<CImageHistory> imageHistory);

    // Each applies its effect to the working picture as a new entry of the
    // run (dropping any undone ones); nothing outside a run. These and the
    // other buttons' handlers tell a failure in the usual box, the picture
    // and the run staying as they were.
    void applySepia(korvo::IBase* sender);
    void applyInverse(korvo::IBase* sender);
    void applyGreyScale(korvo::IBase* sender);
    // Takes the last applied effect back.
    void undo(korvo::IBase* sender);
    // Ends the tool; the effects stay in the history.
    void finish(korvo::IBase* sender);
    // The working picture as it was when the run began, then the tool ends;
    // the processor's end of the run drops the effects from the history.
    void cancel(korvo::IBase* sender);

    void beginEdit(korvo::P<COperationHistory> run, korvo::P<CImageHistory> pictureHistory) override;

    const korvo::P<COperationHistory>& getOperationHistory() const { return m_operationHistory; }

private:
    void applyEffect(const char* name, korvo::P<IOperation> (*createEffect)());
    void enableUndo();

    IEffectsReactor* const m_reactor;
    korvo::P<korvo::gui::IWindow> m_toolWindow;
    korvo::P<korvo::gui::IButton> m_undoButton;
    korvo::P<korvo::gui::IButton> m_finishButton;
    korvo::P<korvo::gui::IButton> m_sepiaButton;
    korvo::P<korvo::gui::IButton> m_inverseButton;
    korvo::P<korvo::gui::IButton> m_greyScaleButton;
    korvo::P<korvo::gui::IButton> m_cancelButton;
    korvo::P<COperationHistory> m_operationHistory;
    korvo::P<CImageHistory> m_imageHistory;
};

}
