// How far a piece of work has come: a position against a maximum, both real
// numbers, and the bar's height in font heights. Nothing is checked against
// anything else; the core decides what it shows for a position beyond the
// maximum or a maximum of 0 or less. The front keeps the values and hands
// them to its core, which reads them from the front when it is made. GUI
// thread only.
//
// The position has its own name because a window's position is its place
// in the parent.
#pragma once

#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/window/CoreWindow.h"
#include "korvo/gui/window/Window.h"

namespace korvo::gui {

class IProgressBar : public virtual IWindow {
public:
    virtual void setBarHeightFactor(double factor) = 0;
    virtual double getBarHeightFactor() const = 0;
    virtual void setProgressPosition(double position) = 0;
    virtual double getProgressPosition() const = 0;
    virtual void setMaximum(double maximum) = 0;
    virtual double getMaximum() const = 0;
};

class ICoreProgressBar : public virtual ICoreWindow {
public:
    // The bar's height in font heights.
    virtual void setBarHeightFactor(double factor) = 0;
    // Shown against the maximum the core holds.
    virtual void setProgressPosition(double position) = 0;
    // Shows the held position against the new maximum.
    virtual void setMaximum(double maximum) = 0;
};

// Registered under "korvo.gui.CoreProgressBarFactory".
class ICoreProgressBarFactory : public virtual IBase {
public:
    virtual P<ICoreProgressBar> create(IProgressBar* front, const IValueList* properties) = 0;
};

}
