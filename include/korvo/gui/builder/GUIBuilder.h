// The GUI builder: makes window trees from the skin's XML layout files. The
// application loads every layout file once at start and then builds the
// entries it needs by ID; CGUIBuilder.h is the implementation.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/ValueList.h"
#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/window/Window.h"

namespace korvo::gui {

class IGUIBuilder : public virtual IBase {
public:
    // The builder keeps a copy; null means no base.
    virtual void setBaseURI(IURI* uri) = 0;
    virtual P<IURI> getBaseURI() const = 0;
    // Parses the file (resolved against the base) and every file it includes.
    virtual void loadFile(IURI* uri) = 0;
    // Builds the entry with the ID, added to the parent when one is given.
    // The properties go to the entry's own window only. A layout entry is
    // built into the parent and gives null.
    virtual P<IWindow> buildComponent(const String& id, IWindow* parent, const PFrail<IValueList>& properties) = 0;
    // Forgets every loaded file; built windows stay.
    virtual void clear() = 0;
};

// Adds the callback to the front of the press callbacks of the descendant
// button with the ID; false, with nothing changed, when there is no such
// descendant or it is no button.
bool connectButtonByID(IWindow* window, const String& id, const CCallbackRecord& callback);

// Gives every window below the group, at any depth, the visibility:
// children before their parents, each group's items from the last to the
// first.
void setGroupVisible(ILayoutGroup* group, bool visible);

}
