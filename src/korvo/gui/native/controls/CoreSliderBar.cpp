/*
 * Maps a slider that works in doubles onto the native trackbar, which counts whole steps. A change
 * to the position, maximum, step size or tick distance recomputes the step count, thumb and tick
 * frequency together, since the latter two depend on the first. In the other direction, a scroll
 * message reads the thumb's step, turns it back into a position and gives it to the front, then to
 * the callbacks. m_stepCount ties both directions together and has to match the range last sent to
 * the control.
 */
#include "korvo/gui/native/controls/CoreSliderBar.h"

#include "korvo/Callbacks.h"
#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/gui/native/controls/ControlMeasures.h"

#include "winapi/comctl32.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo::gui::win32 {

namespace {

// value + 0.5 with the fraction dropped toward zero, held within
// low..high first (NaN gives low), so that no value overflows an int.
int32_t roundedWithin(double value, int32_t low, int32_t high)
{
    if (std::isnan(value))
        return low;
    // 2.4 becomes 2.9 and gives 2, while 2.5 becomes 3.0 and gives 3.
    return static_cast<int32_t>(std::clamp(value + 0.5, static_cast<double>(low), static_cast<double>(high)));
}

DWORD orientationStyle(int32_t orientation)
{
    return orientation == sliderVertical ? TBS_VERT : 0;
}

}

// Position 2.5, maximum 10, step size 0.5 and tick distance 2 give 10 / 0.5 = 20 steps, the thumb
// at 20 / 10 * 2.5 = 5 and a tick every 20 / (10 / 2) = 4 steps, provided maxSteps is at least 20.
SSliderSteps SSliderSteps::of(double position, double maximum, double stepSize, double tickMarkDelta)
{
    SSliderSteps steps;
    // Without a positive step size the slider moves as finely as maxSteps allows.
    steps.count = stepSize > 0.0 ? roundedWithin(maximum / stepSize, 0, maxSteps) : maxSteps;
    if (position != 0.0 && maximum != 0.0)
        steps.thumb = roundedWithin(steps.count / maximum * position, 0, steps.count);
    // Without a usable tick distance the frequency spans the whole range, which leaves no ticks
    // between the ends.
    if (tickMarkDelta > 0.0 && steps.count != 0 && maximum != 0.0)
        steps.tickFrequency = roundedWithin(steps.count / (maximum / tickMarkDelta), 0, steps.count);
    else
        steps.tickFrequency = steps.count;
    return steps;
}

P<CCoreSliderBar> CCoreSliderBar::create(ISliderBar* front, IWin32WindowSystem* windowSystem)
{
    // TBS_AUTOTICKS is needed for the tick frequency sent later to have an effect.
    return createControlCore<CCoreSliderBar>(
        front, windowSystem,
        SControlClass{TRACKBAR_CLASSW, TBS_AUTOTICKS | orientationStyle(front->getOrientation())});
}

CCoreSliderBar::CCoreSliderBar(ISliderBar* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
    , m_slider(front)
    , m_orientation(front->getOrientation())
    , m_barHeightFactor(front->getBarHeightFactor())
    , m_position(front->getSliderPosition())
    , m_maxPosition(front->getMaxPosition())
    , m_stepSize(front->getStepSize())
    , m_tickMarkDelta(front->getTickMarkDelta())
{
    updateControl();
}

void CCoreSliderBar::setOrientation(int32_t orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_STYLE));
    SetWindowLongPtrW(m_window, GWL_STYLE,
                      static_cast<LONG_PTR>((style & ~DWORD{TBS_VERT}) | orientationStyle(orientation)));
    // Makes the control take up the changed style; the flags keep its place, size, stacking and
    // activation as they were.
    SetWindowPos(m_window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CCoreSliderBar::setBarHeightFactor(double factor)
{
    m_barHeightFactor = factor;
}

void CCoreSliderBar::setSliderPosition(double position)
{
    // Also ends the round trip of a user's move: onScrollReflected stores the position before it
    // tells the front, so the same value coming back sends nothing.
    if (position == m_position)
        return;
    m_position = position;
    updateControl();
}

double CCoreSliderBar::getSliderPosition() const
{
    return m_position;
}

void CCoreSliderBar::setMaxPosition(double maxPosition)
{
    m_maxPosition = maxPosition;
    updateControl();
}

void CCoreSliderBar::setStepSize(double stepSize)
{
    m_stepSize = stepSize;
    updateControl();
}

void CCoreSliderBar::setTickMarkDelta(double delta)
{
    m_tickMarkDelta = delta;
    updateControl();
}

void CCoreSliderBar::updateControl()
{
    const SSliderSteps steps = SSliderSteps::of(m_position, m_maxPosition, m_stepSize, m_tickMarkDelta);
    m_stepCount = steps.count;
    // The range goes first, because the control holds the thumb within its current range and would
    // cut a position meant for a larger one. FALSE puts off the redraw, which the TRUE of the last
    // message then brings.
    SendMessageW(m_window, TBM_SETRANGEMAX, FALSE, steps.count);
    SendMessageW(m_window, TBM_SETTICFREQ, static_cast<WPARAM>(steps.tickFrequency), 0);
    SendMessageW(m_window, TBM_SETPOS, TRUE, steps.thumb);
}

bool CCoreSliderBar::onScrollReflected(LRESULT&, UINT, UINT, HWND)
{
    // Without steps there is no position to work out, and the division below would be by zero.
    if (m_stepCount == 0)
        return false;
    const auto step = static_cast<int32_t>(SendMessageW(m_window, TBM_GETPOS, 0, 0));
    // Step 5 of 20 with a maximum of 10 gives 2.5; the cast keeps the fraction that integer
    // division would drop.
    m_position = static_cast<double>(step) / m_stepCount * m_maxPosition;
    // Keeps the front alive through its listeners.
    const P<ISliderBar> slider(m_slider);
    // The front is updated before its callbacks run, so that they find the new position.
    slider->setSliderPosition(m_position);
    callCallbacks(slider->getCallbacks(), slider.get());
    return false;
}

SLayoutSize CCoreSliderBar::getSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return unlimitedSize();
    const int32_t fontHeight = getTextExtent(String::emptyUTF8(), PFrail<IFont>(), 0).height;
    // A factor from a GUI description may be anything: a height that no
    // int holds is cut to one that does.
    const double height = fontHeight * m_barHeightFactor;
    const double kept =
        std::isnan(height) ? 0.0 : std::clamp(height, 0.0, double{std::numeric_limits<int32_t>::max()});
    return sizeLimitOf(CSize{0, static_cast<int32_t>(kept)});
}

}
