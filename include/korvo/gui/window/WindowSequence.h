// An ordered ring of windows: from any member the next and the previous
// member can be asked for, and the ends wrap around. Windows cycle the focus
// through their sequence; select fields of one group share one. Members
// compare by identity; the first occurrence counts. A sequence holds no
// reference to its members.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"

namespace korvo::gui {

class IWindow;

class IWindowSequence : public virtual IBase {
public:
    // Null when the sequence is empty.
    virtual P<IWindow> getFirst() = 0;
    // The member after the window (the first after the last); null when the
    // window is no member.
    virtual PC<IWindow> getNextConst(const IWindow* window) const = 0;
    virtual P<IWindow> getNext(IWindow* window) = 0;
    // The member before the window (the last before the first); null when
    // the window is no member.
    virtual PC<IWindow> getPreviousConst(const IWindow* window) const = 0;
    virtual P<IWindow> getPrevious(IWindow* window) = 0;
    virtual bool contains(const IWindow* window) const = 0;
};

}
