// Check boxes. Every change of the checked state, the program's and the
// user's alike, goes through the front's setChecked, which tells the state
// listeners newest first. The core shows the state and passes the user's
// clicks to setChecked; it is told of listener registrations but never
// calls the listeners.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/widgets/TextDisplay.h"

namespace korvo::gui {

class ICheckBox;

class ICheckBoxStateListener : public virtual IBase {
public:
    // After the checked state changed.
    virtual void checkBoxStateChanged(ICheckBox* checkBox) = 0;
};

class ICheckBox : public virtual ITextDisplay {
public:
    // Nothing happens when the state is unchanged.
    virtual void setChecked(bool checked) = 0;
    virtual bool isChecked() const = 0;
    // Each registration goes to the core first (when there is one), then
    // into the front's list.
    virtual void addKeptStateListener(ICheckBoxStateListener* listener) = 0;
    virtual void addStateListener(ICheckBoxStateListener* listener) = 0;
    // The front list's answer: false when the listener was not registered.
    virtual bool removeStateListener(ICheckBoxStateListener* listener) = 0;
    virtual P<IFrailEnum> getStateListeners() const = 0;
};

// A new core reads the front's state (isChecked).
class ICoreCheckBox : public virtual ICoreTextDisplay {
public:
    virtual void setChecked(bool checked) = 0;
    virtual bool isChecked() const = 0;
    virtual void addKeptStateListener(ICheckBoxStateListener* listener) = 0;
    virtual void addStateListener(ICheckBoxStateListener* listener) = 0;
    virtual bool removeStateListener(ICheckBoxStateListener* listener) = 0;
};

// Registered under "korvo.gui.CoreCheckBoxFactory".
class ICoreCheckBoxFactory : public virtual IBase {
public:
    virtual P<ICoreCheckBox> create(ICheckBox* front, const IValueList* properties) = 0;
};

}
