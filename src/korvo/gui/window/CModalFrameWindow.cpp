/*
 * Runs a frame window modally by handing the loop to a core object made by a factory. createCore
 * keeps that core in m_modalCore and also passes it to the frame layer, and deleteCore lets go of
 * both. The result and the default button are stored here and can be read without a core, while
 * runModal and endModal work through the core.
 */
#include "korvo/gui/window/CModalFrameWindow.h"

#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/window/FocusCycle.h"

namespace korvo::gui {

CModalFrameWindow::CModalFrameWindow(int32_t style, const String& title, IAction* closeAction,
                                     const IValueList* properties, IWindowSystem* windowSystem)
    : CFrameWindow(properties, windowSystem)
{
    init(style, title, closeAction);
}

CModalFrameWindow::~CModalFrameWindow() = default;

void CModalFrameWindow::setModalResult(int32_t result)
{
    if (m_modalCore)
        m_modalCore->setModalResult(result);
    m_modalResult = result;
}

int32_t CModalFrameWindow::getModalResult() const
{
    return m_modalResult;
}

int32_t CModalFrameWindow::runModal()
{
    // A listener called from the loop may drop the last other reference.
    const P<IModalFrameWindow> self(this);
    const bool wasVisible = isVisible();
    setVisible(true);
    focusFirstMember(this);
    // Held locally, since deleteCore may clear m_modalCore while the loop runs. With no core, no
    // loop starts and the result is 0.
    const P<ICoreModalFrameWindow> core = m_modalCore;
    const int32_t result = core ? core->runModal() : 0;
    // Only a window that was hidden before the call is hidden again.
    if (!wasVisible)
        setVisible(false);
    return result;
}

void CModalFrameWindow::endModal(int32_t result)
{
    if (m_modalCore)
        m_modalCore->endModal(result);
}

void CModalFrameWindow::setDefaultButton(IButton* button)
{
    m_defaultButton = button;
}

P<IButton> CModalFrameWindow::getDefaultButton() const
{
    return m_defaultButton;
}

void CModalFrameWindow::createCore()
{
    const P<ICoreModalFrameWindowFactory> factory =
        getCoreFactory<ICoreModalFrameWindowFactory>("korvo.gui.CoreModalFrameWindowFactory");
    const P<ICoreModalFrameWindow> core = factory->create(this, getProperties());
    m_modalCore = core;
    setFrameCore(core.get());
}

void CModalFrameWindow::deleteCore()
{
    // The rectangle stays the one last set or copied.
    CWindow::deleteCore();
    m_modalCore = nullptr;
    clearFrameCore();
}

}
