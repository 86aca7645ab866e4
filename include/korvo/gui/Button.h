// What the GUI builder needs of a push button: its list of press callbacks,
// to which connectButtonByID adds a record. The widgets' buttons implement
// it.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/IBase.h"

namespace korvo::gui {

class IButton : public virtual IBase {
public:
    // The callbacks called when the button is pressed, newest first.
    virtual CCallbackRecord*& getCallbacks() = 0;
};

}
