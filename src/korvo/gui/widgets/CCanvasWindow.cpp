/*
 * Implements a window whose content is drawn by a painter supplied from outside. The painter and
 * the double buffering setting are stored here and also passed to the core when there is one, so
 * the getters answer without a core. createCore and deleteCore fill and empty m_canvasCore.
 */
#include "korvo/gui/widgets/CCanvasWindow.h"

#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CCanvasWindow::CCanvasWindow(const IValueList* properties, IWindowSystem* windowSystem)
    : CWindow(properties, windowSystem)
{
}

CCanvasWindow::CCanvasWindow(IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                             const IValueList* properties, IWindowSystem* windowSystem)
    : CCanvasWindow(properties, windowSystem)
{
    setup(String::emptyUTF8(), parent, group, layoutParams, properties);
}

CCanvasWindow::~CCanvasWindow()
{
    CWindow::dispose();
    m_painter.reset();
    m_canvasCore = nullptr;
}

void CCanvasWindow::setDoubleBuffered(bool doubleBuffered)
{
    // An unchanged value stops here and does not reach the core.
    if (doubleBuffered == m_doubleBuffered)
        return;
    if (m_canvasCore)
        m_canvasCore->setDoubleBuffered(doubleBuffered);
    m_doubleBuffered = doubleBuffered;
}

bool CCanvasWindow::isDoubleBuffered() const
{
    return m_doubleBuffered;
}

void CCanvasWindow::setKeptPainter(ICanvasWindowPainter* painter)
{
    if (m_canvasCore)
        m_canvasCore->setKeptPainter(painter);
    // Kept and plain painters share this one field, so setting either kind replaces the other. The
    // flag is true for a kept painter and false for a plain one.
    m_painter = PFrail<ICanvasWindowPainter>(painter, true);
}

void CCanvasWindow::setPainter(ICanvasWindowPainter* painter)
{
    if (m_canvasCore)
        m_canvasCore->setPainter(painter);
    m_painter = PFrail<ICanvasWindowPainter>(painter, false);
}

PFrail<ICanvasWindowPainter> CCanvasWindow::getPainter() const
{
    return m_painter;
}

void CCanvasWindow::createCore()
{
    createKindCore<ICoreCanvasWindowFactory>(coreCanvasWindowFactoryKey, static_cast<ICanvasWindow*>(this),
                                             m_canvasCore);
}

void CCanvasWindow::deleteCore()
{
    deleteKindCore(m_canvasCore);
}

}
