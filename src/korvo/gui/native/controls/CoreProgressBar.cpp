/*
 * Shows progress, given as a position and a maximum in doubles, on the native progress control.
 * Both values are kept here, and a change of either recomputes their ratio on a fixed scale from 0
 * to controlRange and sends it on. The control's own range is therefore set just once, at
 * construction, ahead of the first position. The height asked of the layout is the font height
 * times a factor.
 */
#include "korvo/gui/native/controls/CoreProgressBar.h"

#include "korvo/Cast.h"
#include "korvo/System.h"
#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/gui/native/controls/ControlMeasures.h"
#include "korvo/windows/Win32System.h"

#include "winapi/comctl32.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo::gui::win32 {

namespace {

// Composited drawing where the system has it; a system that is no Win32
// one has none.
DWORD progressExStyle()
{
    const P<korvo::win32::IWin32System> system = cast<korvo::win32::IWin32System>(requireSystem().get());
    return system && system->isVistaOrLater() ? WS_EX_COMPOSITED : 0;
}

}

P<CCoreProgressBar> CCoreProgressBar::create(IProgressBar* front, IWin32WindowSystem* windowSystem)
{
    return createControlCore<CCoreProgressBar>(front, windowSystem,
                                               SControlClass{PROGRESS_CLASSW, 0, progressExStyle()});
}

CCoreProgressBar::CCoreProgressBar(IProgressBar* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
    , m_barHeightFactor(front->getBarHeightFactor())
    , m_position(front->getProgressPosition())
    , m_maximum(front->getMaximum())
{
    // Both limits are packed into 16 bits each, so controlRange has to stay within 65535.
    SendMessageW(m_window, PBM_SETRANGE, 0, MAKELPARAM(0, controlRange));
    showPosition();
}

void CCoreProgressBar::setBarHeightFactor(double factor)
{
    m_barHeightFactor = factor;
}

void CCoreProgressBar::setProgressPosition(double position)
{
    m_position = position;
    showPosition();
}

void CCoreProgressBar::setMaximum(double maximum)
{
    m_maximum = maximum;
    showPosition();
}

SLayoutSize CCoreProgressBar::getSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return unlimitedSize();
    const int32_t fontHeight = getTextExtent(String::emptyUTF8(), PFrail<IFont>(), 0).height;
    // A factor from a GUI description may be anything: a height that no
    // int holds is cut to one that does.
    const double height = fontHeight * m_barHeightFactor;
    // NaN is sorted out first, because clamp would hand it on and its conversion to an integer is
    // undefined. A font height of 16 and a factor of 1.5 give 24.
    const double kept =
        std::isnan(height) ? 0.0 : std::clamp(height, 0.0, double{std::numeric_limits<int32_t>::max()});
    return sizeLimitOf(CSize{0, static_cast<int32_t>(kept)});
}

int32_t CCoreProgressBar::controlPosition(double position, double maximum)
{
    // A maximum of 0 shows an empty bar instead of dividing by it.
    if (maximum == 0.0 || std::isnan(position) || std::isnan(maximum))
        return 0;
    if (maximum < position)
        return controlRange;
    // A negative position or maximum would fall outside the control's range.
    const double shown = std::floor(position / maximum * controlRange + 0.5);
    return static_cast<int32_t>(std::clamp(shown, 0.0, static_cast<double>(controlRange)));
}

void CCoreProgressBar::showPosition()
{
    if (m_window)
        SendMessageW(m_window, PBM_SETPOS, static_cast<WPARAM>(controlPosition(m_position, m_maximum)), 0);
}

}
