// The native core of a progress bar: a "msctls_progress32" control whose
// range is always 0 to 65535; the front's position is shown as its share
// of the maximum on that range: empty for a maximum of 0, full for a
// position above the maximum, and never outside the range. A new core shows
// the front's position at once. The minimum and preferred heights are the
// font height times the bar height factor; the width is left to the
// layout. The front is not kept. GUI thread only.
#pragma once

#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/widgets/ProgressBar.h"

namespace korvo::gui::win32 {

class CCoreProgressBar : public CCoreWindow, public virtual ICoreProgressBar {
public:
    // The control's range.
    static constexpr int32_t controlRange = 65535;

    static P<CCoreProgressBar> create(IProgressBar* front, IWin32WindowSystem* windowSystem);

    CCoreProgressBar(IProgressBar* front, IWin32WindowSystem* windowSystem, HWND window);

    // ICoreProgressBar. Both values are shown again even when unchanged.
    void setBarHeightFactor(double factor) override;
    void setProgressPosition(double position) override;
    void setMaximum(double maximum) override;

    SLayoutSize getSizeLimit(int32_t type) override;

    // The control position that shows `position` against `maximum`.
    static int32_t controlPosition(double position, double maximum);

private:
    void showPosition();

    double m_barHeightFactor;
    double m_position;
    double m_maximum;
};

using CCoreProgressBarFactory = TControlCoreFactory<ICoreProgressBarFactory, CCoreProgressBar>;

}
