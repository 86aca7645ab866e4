// A frame window that can run modally: runModal shows it and runs a message
// loop of its core until endModal, and answers the code given there. A
// close by the user (the close box, or Escape in the frame) ends the loop
// with the window's modal result. Return in the frame presses its default
// button, when it has one that shows, unless Return went to another button
// (which it presses instead). The frame opens with the first member of its
// window sequence focused (FocusCycle.h).
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/window/FrameWindow.h"

#include <cstdint>

namespace korvo::gui {

class IButton;

class ICoreModalFrameWindow : public virtual ICoreFrameWindow {
public:
    // The code a close by the user ends the loop with.
    virtual void setModalResult(int32_t result) = 0;
    // Runs a message loop until endModal; answers its code.
    virtual int32_t runModal() = 0;
    virtual void endModal(int32_t result) = 0;
};

class IModalFrameWindow : public virtual IFrameWindow {
public:
    virtual void setModalResult(int32_t result) = 0;
    virtual int32_t getModalResult() const = 0;
    // 0 at once without a core.
    virtual int32_t runModal() = 0;
    // Nothing without a core; the front keeps nothing.
    virtual void endModal(int32_t result) = 0;
    // Kept; null for none.
    virtual void setDefaultButton(IButton* button) = 0;
    virtual P<IButton> getDefaultButton() const = 0;
};

// Registered under "korvo.gui.CoreModalFrameWindowFactory".
class ICoreModalFrameWindowFactory : public virtual IBase {
public:
    virtual P<ICoreModalFrameWindow> create(IModalFrameWindow* front, const IValueList* properties) = 0;
};

}
