// Files dropped on a window from another program, all of them in one event,
// at a client position ((-1, -1) when the platform cannot tell it). The
// window system makes the event without a first URI and adds every file with
// addURI, in the platform's order. The event owns its list.
#pragma once

#include "korvo/Array.h"
#include "korvo/Enumerations.h"
#include "korvo/Geometry.h"
#include "korvo/URI.h"
#include "korvo/gui/window/Event.h"

namespace korvo::gui {

class IFileDropEvent : public virtual IEvent {
public:
    virtual CPoint getPosition() const = 0;
    // The files' URIs (IURI), in the order they were added.
    virtual P<IEnum> enumURIs() const = 0;
};

class CFileDropEvent : public CEventBase, public virtual IFileDropEvent {
public:
    // The first URI may be null: the list starts empty then.
    CFileDropEvent(IBase* source, CPoint position, IURI* firstURI);

    CPoint getPosition() const override;
    P<IEnum> enumURIs() const override;

    void addURI(IURI* uri);

private:
    CPoint m_position;
    P<CArray> m_uris;
};

}
