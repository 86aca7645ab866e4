// The slider core of the fake window system: a recording core
// (RecordingCoreWindow.h) that reads the slider's six settings when it is
// made, logs every slider call ("<name> setMaxPosition 10") and plays the
// user's moves of the knob with userMoveTo.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/gui/widgets/SliderBar.h"
#include "support/gui/RecordingCoreWindow.h"
#include "support/gui/RecordingNumber.h"

#include <string>
#include <utility>

namespace testsupport {

class CRecordingSliderBarCore : public CRecordingCoreWindow, public virtual korvo::gui::ICoreSliderBar {
public:
    CRecordingSliderBarCore(korvo::gui::ISliderBar* window, const korvo::IValueList* properties,
                            korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingCoreWindow(window, properties, madeBy, std::move(systemName), std::move(callLog))
        , slider(window)
        , orientation(window->getOrientation())
        , barHeightFactor(window->getBarHeightFactor())
        , position(window->getSliderPosition())
        , maxPosition(window->getMaxPosition())
        , stepSize(window->getStepSize())
        , tickMarkDelta(window->getTickMarkDelta())
    {
    }

    // The front, not owned.
    korvo::gui::ISliderBar* const slider;
    int32_t orientation;
    double barHeightFactor;
    double position;
    double maxPosition;
    double stepSize;
    double tickMarkDelta;

    // The user drags the knob: the front learns the position, then its
    // callbacks run.
    void userMoveTo(double newPosition)
    {
        record("userMoveTo " + recording::number(newPosition));
        position = newPosition;
        slider->setSliderPosition(newPosition);
        korvo::callCallbacks(slider->getCallbacks(), slider);
    }

    // ICoreSliderBar
    void setOrientation(int32_t value) override
    {
        record("setOrientation " + std::to_string(value));
        orientation = value;
    }
    void setBarHeightFactor(double factor) override
    {
        record("setBarHeightFactor " + recording::number(factor));
        barHeightFactor = factor;
    }
    // An unchanged position is ignored, as a control would.
    void setSliderPosition(double value) override
    {
        if (value == position)
            return;
        record("setSliderPosition " + recording::number(value));
        position = value;
    }
    double getSliderPosition() const override { return query("getSliderPosition", position); }
    void setMaxPosition(double value) override
    {
        record("setMaxPosition " + recording::number(value));
        maxPosition = value;
    }
    void setStepSize(double value) override
    {
        record("setStepSize " + recording::number(value));
        stepSize = value;
    }
    void setTickMarkDelta(double value) override
    {
        record("setTickMarkDelta " + recording::number(value));
        tickMarkDelta = value;
    }
};

}
