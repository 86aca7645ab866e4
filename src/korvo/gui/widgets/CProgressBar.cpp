/*
 * Implements a progress bar that stores a position, a maximum and a height factor for the bar.
 * Each setter passes its value to the core, if there is one, and then stores it; the getters read
 * the stored value. createCore and deleteCore fill and empty m_progressBarCore.
 */
#include "korvo/gui/widgets/CProgressBar.h"

#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CProgressBar::CProgressBar(const IValueList* properties, IWindowSystem* windowSystem)
    : CWindow(properties, windowSystem)
{
}

CProgressBar::CProgressBar(IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                           const IValueList* properties, IWindowSystem* windowSystem)
    : CProgressBar(properties, windowSystem)
{
    setup(String::emptyUTF8(), parent, group, layoutParams, properties);
}

CProgressBar::~CProgressBar()
{
    CWindow::dispose();
}

void CProgressBar::setBarHeightFactor(double factor)
{
    if (m_progressBarCore)
        m_progressBarCore->setBarHeightFactor(factor);
    m_barHeightFactor = factor;
}

double CProgressBar::getBarHeightFactor() const
{
    return m_barHeightFactor;
}

void CProgressBar::setProgressPosition(double position)
{
    // The position is passed on and stored as given, with no comparison with m_maximum, so the two
    // can be set in either order.
    if (m_progressBarCore)
        m_progressBarCore->setProgressPosition(position);
    m_position = position;
}

double CProgressBar::getProgressPosition() const
{
    return m_position;
}

void CProgressBar::setMaximum(double maximum)
{
    if (m_progressBarCore)
        m_progressBarCore->setMaximum(maximum);
    m_maximum = maximum;
}

double CProgressBar::getMaximum() const
{
    return m_maximum;
}

void CProgressBar::createCore()
{
    createKindCore<ICoreProgressBarFactory>(coreProgressBarFactoryKey, this, m_progressBarCore);
}

void CProgressBar::deleteCore()
{
    deleteKindCore(m_progressBarCore);
}

}
