// The listeners of a window's state: focus (told by the core), rectangle
// (told by the front and the core), visibility (told by the front) and
// display link (told by the front when its cores are made, linked, and
// before they are released, unlinked). Each gets the window as IWindow;
// lists are walked from the last added listener to the first.
#pragma once

#include "korvo/IBase.h"

namespace korvo::gui {

class IWindow;

class IWindowFocusListener : public virtual IBase {
public:
    virtual void focusChanged(IWindow* window) = 0;
};

class IWindowRectListener : public virtual IBase {
public:
    virtual void rectChanged(IWindow* window) = 0;
};

class IWindowVisibilityListener : public virtual IBase {
public:
    virtual void visibilityChanged(IWindow* window) = 0;
};

class IWindowDisplayLinkListener : public virtual IBase {
public:
    virtual void windowLinked(IWindow* window) = 0;
    virtual void windowUnlinked(IWindow* window) = 0;
};

}
