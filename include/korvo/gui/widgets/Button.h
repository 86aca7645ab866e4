// Push buttons. The front keeps the press listeners and callbacks; its core
// calls them when the user presses the button, or the program does in the
// user's place (press): the listeners newest first, then the callbacks from
// the head of the list. The GUI builder's
// connectButtonByID adds callbacks to a button found by its ID.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/FrailArray.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/widgets/TextDisplay.h"

namespace korvo::gui {

class IButton;

class IButtonListener : public virtual IBase {
public:
    virtual void buttonPressed(IButton* button) = 0;
};

class IButton : public virtual ITextDisplay {
public:
    // The callbacks called when the button is pressed, newest first.
    virtual CCallbackRecord*& getCallbacks() = 0;
    // Each registration goes to the core first (when there is one), then
    // into the front's list.
    virtual void addKeptButtonListener(IButtonListener* listener) = 0;
    virtual void addButtonListener(IButtonListener* listener) = 0;
    // The front list's answer: false when the listener was not registered.
    virtual bool removeButtonListener(IButtonListener* listener) = 0;
    virtual P<IFrailEnum> getButtonListeners() const = 0;
    // Presses the button as the user does, through its core; nothing while
    // it is disabled or has no core.
    virtual void press() = 0;
};

// A new core copies the front's listeners (getButtonListeners) into a list
// of its own and keeps it in step through these calls.
class ICoreButton : public virtual ICoreTextDisplay {
public:
    virtual void addKeptButtonListener(IButtonListener* listener) = 0;
    virtual void addButtonListener(IButtonListener* listener) = 0;
    virtual bool removeButtonListener(IButtonListener* listener) = 0;
    // What a press by the user does: the listeners newest first, then the
    // front's callbacks.
    virtual void press() = 0;
};

// Registered under "korvo.gui.CoreButtonFactory".
class ICoreButtonFactory : public virtual IBase {
public:
    virtual P<ICoreButton> create(IButton* front, const IValueList* properties) = 0;
};

}
