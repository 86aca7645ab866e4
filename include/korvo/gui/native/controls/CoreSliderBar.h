// The native core of a slider bar: a "msctls_trackbar32" control with
// automatic tick marks (and TBS_VERT for a vertical front). The front's
// double values map onto the control's whole steps: the range is the number
// of steps in the maximum (32767 for a step size of 0 or less), the tick
// frequency the steps per tick-mark delta, and the thumb's step the share
// of the position in the maximum. Every step count and step is held within
// 0 to 32767, whatever the front's values. Each scroll message of the
// control turns the thumb's step back into a position for the front and
// runs the front's callbacks. The minimum and preferred heights are the
// font height times the bar height factor; the width is left to the layout.
// The front is not retained. GUI thread only.
#pragma once

#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/widgets/SliderBar.h"

namespace korvo::gui::win32 {

// What the control shows for a slider's values.
struct SSliderSteps {
    // The range's maximum: 0 to maxSteps.
    int32_t count = 0;
    // The thumb's step: 0 to count.
    int32_t thumb = 0;
    // Steps per tick mark: 0 to count.
    int32_t tickFrequency = 0;

    static constexpr int32_t maxSteps = 32767;

    static SSliderSteps of(double position, double maximum, double stepSize, double tickMarkDelta);
};

class CCoreSliderBar : public CCoreWindow, public virtual ICoreSliderBar {
public:
    static P<CCoreSliderBar> create(ISliderBar* front, IWin32WindowSystem* windowSystem);

    CCoreSliderBar(ISliderBar* front, IWin32WindowSystem* windowSystem, HWND window);

    // ICoreSliderBar.
    void setOrientation(int32_t orientation) override;
    void setBarHeightFactor(double factor) override;
    // Nothing for the position already stored.
    void setSliderPosition(double position) override;
    double getSliderPosition() const override;
    void setMaxPosition(double maxPosition) override;
    void setStepSize(double stepSize) override;
    void setTickMarkDelta(double delta) override;

    SLayoutSize getSizeLimit(int32_t type) override;

protected:
    bool onScrollReflected(LRESULT& result, UINT message, UINT code, HWND control) override;

private:
    void updateControl();

    ISliderBar* m_slider;
    int32_t m_orientation;
    double m_barHeightFactor;
    double m_position;
    double m_maxPosition;
    double m_stepSize;
    double m_tickMarkDelta;
    int32_t m_stepCount = 0;
};

using CCoreSliderBarFactory = TControlCoreFactory<ICoreSliderBarFactory, CCoreSliderBar>;

}
