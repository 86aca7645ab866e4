// A slider: a bar with a knob whose position runs from 0 to a maximum,
// optionally in steps and with tick marks. The front keeps all six settings
// and hands each to its core; the core owns the live position while it
// exists and reports every move of the knob through the front's
// setSliderPosition, then runs the front's callbacks. GUI thread only.
//
// The knob's position is named apart from the window's own position
// (setPosition and getPosition of a layout item).
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/window/CoreWindow.h"
#include "korvo/gui/window/Window.h"

#include <cstdint>

namespace korvo::gui {

// The orientations of a slider.
enum ESliderOrientation : int32_t {
    sliderHorizontal = 0,
    sliderVertical = 1,
};

class ICoreSliderBar : public virtual ICoreWindow {
public:
    // An ESliderOrientation.
    virtual void setOrientation(int32_t orientation) = 0;
    // The control's height in font heights, for the core's size limits.
    virtual void setBarHeightFactor(double factor) = 0;
    // A core may ignore a position it already shows.
    virtual void setSliderPosition(double position) = 0;
    // The position the control shows now.
    virtual double getSliderPosition() const = 0;
    virtual void setMaxPosition(double maxPosition) = 0;
    virtual void setStepSize(double stepSize) = 0;
    virtual void setTickMarkDelta(double delta) = 0;
};

// Setters pass the value to the core when there is one, then store it; none
// compares or limits the value.
class ISliderBar : public virtual IWindow {
public:
    virtual void setOrientation(int32_t orientation) = 0;
    virtual int32_t getOrientation() const = 0;
    virtual void setBarHeightFactor(double factor) = 0;
    virtual double getBarHeightFactor() const = 0;
    virtual void setSliderPosition(double position) = 0;
    // The core's position while there is a core, else the stored one.
    virtual double getSliderPosition() const = 0;
    virtual void setMaxPosition(double maxPosition) = 0;
    virtual double getMaxPosition() const = 0;
    virtual void setStepSize(double stepSize) = 0;
    virtual double getStepSize() const = 0;
    virtual void setTickMarkDelta(double delta) = 0;
    virtual double getTickMarkDelta() const = 0;
    // Called by the core after each move of the knob by the user, newest
    // first, with the slider.
    virtual CCallbackRecord*& getCallbacks() = 0;
};

// Registered under "korvo.gui.CoreSliderBarFactory". The new core reads the
// six settings from the front.
class ICoreSliderBarFactory : public virtual IBase {
public:
    virtual P<ICoreSliderBar> create(ISliderBar* front, const IValueList* properties) = 0;
};

}
