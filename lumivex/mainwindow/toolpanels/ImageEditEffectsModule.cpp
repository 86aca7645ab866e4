/*
 * Applies colour effects to the working picture and records each one in the run's history. The
 * three effect buttons share applyEffect, which works inside a picture edit, then tells the
 * reactor and refreshes Undo. beginEdit supplies the run; without one, effects and undo do
 * nothing, while finish and cancel still end the tool.
 */
#include "lumivex/mainwindow/toolpanels/ImageEditEffectsModule.h"

#include "lumivex/history/operations/OperationFactories.h"
#include "lumivex/image/WorkingImage.h"
#include "lumivex/mainwindow/picture/CommandErrors.h"
#include "lumivex/mainwindow/toolpanels/ToolControls.h"

namespace lvx {

using korvo::P;
using korvo::gui::IButton;

CImageEditEffectsModule::CImageEditEffectsModule(IEffectsReactor* reactor, IImagePanel& panel)
    : CPanelToolModule(panel)
    , m_reactor(reactor)
    , m_toolWindow(requireToolWindow(reactor))
    , m_undoButton(findToolControl<IButton>(*m_toolWindow, "effectsUndoButton"))
    , m_finishButton(findToolControl<IButton>(*m_toolWindow, "effectsFinishButton"))
    , m_sepiaButton(findToolControl<IButton>(*m_toolWindow, "effectsSepiaButton"))
    , m_inverseButton(findToolControl<IButton>(*m_toolWindow, "effectsInverseButton"))
    , m_greyScaleButton(findToolControl<IButton>(*m_toolWindow, "effectsGreyScaleButton"))
    , m_cancelButton(findToolControl<IButton>(*m_toolWindow, "effectsCancelButton"))
{
    connectToolControl(*m_undoButton, this, &CImageEditEffectsModule::undo);
    connectToolControl(*m_finishButton, this, &CImageEditEffectsModule::finish);
    connectToolControl(*m_sepiaButton, this, &CImageEditEffectsModule::applySepia);
    connectToolControl(*m_inverseButton, this, &CImageEditEffectsModule::applyInverse);
    connectToolControl(*m_greyScaleButton, this, &CImageEditEffectsModule::applyGreyScale);
    connectToolControl(*m_cancelButton, this, &CImageEditEffectsModule::cancel);
    enableUndo();
}

CImageEditEffectsModule::~CImageEditEffectsModule()
{
    disconnectToolControl(*m_undoButton, this, &CImageEditEffectsModule::undo);
    disconnectToolControl(*m_finishButton, this, &CImageEditEffectsModule::finish);
    disconnectToolControl(*m_sepiaButton, this, &CImageEditEffectsModule::applySepia);
    disconnectToolControl(*m_inverseButton, this, &CImageEditEffectsModule::applyInverse);
    disconnectToolControl(*m_greyScaleButton, this, &CImageEditEffectsModule::applyGreyScale);
    disconnectToolControl(*m_cancelButton, this, &CImageEditEffectsModule::cancel);
}

void CImageEditEffectsModule::setOperationHistory(P<COperationHistory> operationHistory,
                                                  P<CImageHistory> imageHistory)
{
    m_operationHistory = std::move(operationHistory);
    m_imageHistory = std::move(imageHistory);
    // The button has to follow the new history, whose undo state can differ from that of the old
    // one.
    enableUndo();
}

void CImageEditEffectsModule::beginEdit(P<COperationHistory> run, P<CImageHistory> pictureHistory)
{
    setOperationHistory(std::move(run), std::move(pictureHistory));
}

void CImageEditEffectsModule::enableUndo()
{
    // A missing history counts as nothing to undo. The button does not follow the history by
    // itself, so this is called after each change to the run.
    m_undoButton->setEnabled(m_operationHistory && m_operationHistory->canUndo());
}

// Runs one effect made by the given factory function, with the name as the label of the edit. An
// exception inside the edit skips the reactor call and the Undo refresh and ends up in
// runReportingErrors.
void CImageEditEffectsModule::applyEffect(const char* name, P<IOperation> (*createEffect)())
{
    runReportingErrors(korvo::String(), [&] {
        if (!m_operationHistory)
            return;
        // The entry copies the picture before the effect, and is recorded
        // only once the effect has changed the picture.
        runPictureEdit(name, [&] {
            const P<COperationHistory> entry = createOperationHistory();
            P<IOperation> effect = createEffect();
            // The first application goes through redo too, so applying an effect and redoing it
            // run the same code.
            effect->redo();
            // Moving gives the effect away, so the call to redo has to come before this line.
            entry->addOperation(std::move(effect));
            m_operationHistory->addOperation(entry);
        });
        m_reactor->onImageChanged();
        enableUndo();
    });
}

void CImageEditEffectsModule::applySepia(korvo::IBase*)
{
    applyEffect("sepia", createSepiaOperation);
}

void CImageEditEffectsModule::applyInverse(korvo::IBase*)
{
    applyEffect("invert", createInverseOperation);
}

void CImageEditEffectsModule::applyGreyScale(korvo::IBase*)
{
    applyEffect("greyScale", createGreyScaleOperation);
}

void CImageEditEffectsModule::undo(korvo::IBase*)
{
    runReportingErrors(korvo::String(), [&] {
        if (!m_operationHistory)
            return;
        // The picture edit encloses only the history's undo; the reactor and the button follow
        // once it has succeeded.
        runPictureEdit("effects undo", [&] { m_operationHistory->undo(); });
        m_reactor->onImageChanged();
        enableUndo();
    });
}

void CImageEditEffectsModule::finish(korvo::IBase*)
{
    runReportingErrors(korvo::String(), [&] { m_reactor->onToolFinished(1); });
}

void CImageEditEffectsModule::cancel(korvo::IBase*)
{
    runReportingErrors(korvo::String(), [&] {
        // The run's picture comes back before anything changes: when it
        // cannot, the tool stays open with its effects.
        if (m_operationHistory) {
            runPictureEdit("effects cancel", [&] {
                // revert hands back the picture to show, and the working image is replaced only
                // after it has returned without an exception.
                const P<korvo::gui::IImage> before = m_operationHistory->revert(*currentWorkingPicture());
                CWorkingImage::getInstance()->setImage(*before);
            });
            m_reactor->onImageChanged();
        }
        // Also reached without a run, so Cancel then simply closes the tool. The argument is 0
        // here and 1 in finish, which is how the reactor can tell the two endings apart.
        m_reactor->onToolFinished(0);
    });
}

}
