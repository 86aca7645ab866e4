// The progress window of long file work, over an owner window, with a
// cancel button. The window system that shows such windows sets
// progressWindowFactory while it runs; without a window from it, work goes
// on unseen and is never cancelled. Releasing the last reference closes the
// window.
// GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"

namespace korvo::gui {
class IWindow;
}

namespace lvx {

class IProgressWindow : public virtual korvo::IBase {
public:
    // True shows it centred over the owner.
    virtual void setVisible(bool visible) = 0;
    // A fraction from 0 to 1.
    virtual void setProgress(double fraction) = 0;
    // The user pressed the cancel button.
    virtual bool isCancelRequested() = 0;
};

class IProgressWindowFactory : public virtual korvo::IBase {
public:
    // The owner may be null; secondBar asks for an additional progress bar.
    virtual korvo::P<IProgressWindow> createProgressWindow(const korvo::String& title, const korvo::String& text,
                                                           bool secondBar, korvo::gui::IWindow* owner) = 0;
};

extern korvo::P<IProgressWindowFactory> progressWindowFactory;

// A window of progressWindowFactory, or one that shows nothing.
korvo::P<IProgressWindow> createProgressWindow(const korvo::String& title, const korvo::String& text, bool secondBar,
                                               korvo::gui::IWindow* owner);

}
