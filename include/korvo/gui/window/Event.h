// The input events of the toolkit. A window system builds one event object
// for each input message it handles on a window, with the front window as
// its source, and hands it to the listeners and callback lists the front
// registered. Listeners keep no reference to an event after the call.
//
// CEventBase holds the source for the event classes: it keeps a reference
// to it for the event's life.
#pragma once

#include "korvo/IBase.h"
#include "korvo/Object.h"
#include "korvo/P.h"

namespace korvo::gui {

class IEvent : public virtual IBase {
public:
    // The front window the event happened on, never its core.
    virtual P<IBase> getSource() const = 0;
};

class CEventBase : public CObject, public virtual IEvent {
public:
    P<IBase> getSource() const override;

protected:
    explicit CEventBase(IBase* source);

private:
    P<IBase> m_source;
};

}
