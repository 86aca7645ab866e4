// The elements of a menu tree (menu bar, sub menus, items, separators) and
// the part of their platform cores that every element has. Like windows,
// menu elements are fronts: an element has a core only while its whole chain
// up to a window with a core exists; cores are made from the top down and
// released from the bottom up. A menu owns its elements; an element points
// back at its menu without a reference. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"

namespace korvo::gui {

class IMenu;

class ICoreMenuElement : public virtual IBase {
public:
    virtual void setEnabled(bool enabled) = 0;
};

class IMenuElement : public virtual IBase {
public:
    // Passed to the core first, when there is one.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual PC<IMenu> getParentMenuConst() const = 0;
    virtual P<IMenu> getParentMenu() = 0;
    // Kept with a reference; the one before is released.
    virtual void setUserData(IBase* userData) = 0;
    virtual P<IBase> getUserData() const = 0;
    // Called by the menu that takes the element: it leaves the menu it was
    // in (losing its cores) and gets cores under the new one when it can.
    virtual void setParentMenu(IMenu* menu) = 0;
    // Called by the menu that gives the element up; only when it is the
    // element's menu, the cores are released and the menu forgotten.
    virtual void clearParentMenu(IMenu* menu) = 0;
    virtual void removeFromParentMenu() = 0;
    virtual bool hasCore() const = 0;
    // Releases the cores of the element and everything below it.
    virtual void releaseCore() = 0;
    // Makes the cores of the element and everything below it when the chain
    // up to a window with a core is complete.
    virtual void ensureCore() = 0;
    virtual PC<ICoreMenuElement> getCoreConst() const = 0;
    virtual P<ICoreMenuElement> getCore() = 0;
};

}
