/*
 * Passes each tool event straight to the picture panel, keeping no state but the panel reference.
 */
#include "lumivex/mainwindow/toolpanels/PanelToolModule.h"

namespace lvx {

CPanelToolModule::CPanelToolModule(IImagePanel& panel) : m_panel(&panel)
{
}

CPanelToolModule::~CPanelToolModule()
{
    // The listener goes first: members are released after this body, so the panel still exists
    // here.
    m_panel->setEditListener(nullptr);
}

void CPanelToolModule::paint(korvo::gui::ICanvasWindow*, korvo::gui::IDraw* draw)
{
    m_panel->paintImage(draw);
}

void CPanelToolModule::mouseButton(korvo::gui::IMouseButtonEvent* event)
{
    m_panel->captureMouse(event);
    m_panel->repaint();
}

void CPanelToolModule::mouseMoved(korvo::gui::IMouseMoveEvent* event)
{
    m_panel->mouseMoveHook(event);
}

}
