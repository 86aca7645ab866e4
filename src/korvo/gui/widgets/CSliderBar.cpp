/*
 * Holds the settings of a slider and mirrors them to a native core while one exists. Each setter
 * passes its value on unchanged and stores it too, so a slider can be configured before its core
 * is created. The getters answer from the stored fields, except that the slider position is read
 * from a live core.
 */
#include "korvo/gui/widgets/CSliderBar.h"

#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CSliderBar::CSliderBar(const IValueList* properties, IWindowSystem* windowSystem) : CWindow(properties, windowSystem)
{
}

CSliderBar::~CSliderBar()
{
    // The window is disposed of before the callback records and the core reference are let go.
    CWindow::dispose();
    clearCallbacks(m_callbacks);
    m_sliderCore = nullptr;
}

void CSliderBar::setOrientation(int32_t orientation)
{
    if (m_sliderCore)
        m_sliderCore->setOrientation(orientation);
    m_orientation = orientation;
}

int32_t CSliderBar::getOrientation() const
{
    return m_orientation;
}

void CSliderBar::setBarHeightFactor(double factor)
{
    if (m_sliderCore)
        m_sliderCore->setBarHeightFactor(factor);
    m_barHeightFactor = factor;
}

double CSliderBar::getBarHeightFactor() const
{
    return m_barHeightFactor;
}

void CSliderBar::setSliderPosition(double position)
{
    // The position is not compared with m_maxPosition here; the core gets it as given.
    if (m_sliderCore)
        m_sliderCore->setSliderPosition(position);
    m_position = position;
}

double CSliderBar::getSliderPosition() const
{
    // m_position holds what the setter stored, so a live core's own position takes precedence over
    // it.
    return m_sliderCore ? m_sliderCore->getSliderPosition() : m_position;
}

void CSliderBar::setMaxPosition(double maxPosition)
{
    if (m_sliderCore)
        m_sliderCore->setMaxPosition(maxPosition);
    m_maxPosition = maxPosition;
}

double CSliderBar::getMaxPosition() const
{
    return m_maxPosition;
}

void CSliderBar::setStepSize(double stepSize)
{
    if (m_sliderCore)
        m_sliderCore->setStepSize(stepSize);
    m_stepSize = stepSize;
}

double CSliderBar::getStepSize() const
{
    return m_stepSize;
}

void CSliderBar::setTickMarkDelta(double delta)
{
    if (m_sliderCore)
        m_sliderCore->setTickMarkDelta(delta);
    m_tickMarkDelta = delta;
}

double CSliderBar::getTickMarkDelta() const
{
    return m_tickMarkDelta;
}

CCallbackRecord*& CSliderBar::getCallbacks()
{
    return m_callbacks;
}

void CSliderBar::createCore()
{
    createKindCore<ICoreSliderBarFactory>(coreSliderBarFactoryKey, static_cast<ISliderBar*>(this), m_sliderCore);
}

void CSliderBar::deleteCore()
{
    deleteKindCore(m_sliderCore);
}

}
