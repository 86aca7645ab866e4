// Something a layout group holds and a layout arranges: a window, a spacer
// or a further group. The rectangle is in the coordinates of the window that
// contains the item. An item belongs to one holding group at a time; the
// group's item list owns it and the item points back without a reference.
// GUI thread only.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/layout/LayoutSize.h"

#include <cstdint>

namespace korvo::gui {

class ILayoutGroup;
class ILayoutParams;

class ILayoutItem : public virtual IBase {
public:
    // The ID layout files give the item; the null string without one.
    virtual void setID(const String& id) = 0;
    virtual String getID() const = 0;
    virtual void setPosition(CPoint position) = 0;
    virtual CPoint getPosition() const = 0;
    virtual void setSize(CSize size) = 0;
    virtual CSize getSize() const = 0;
    virtual void setRect(const CRect& rect) = 0;
    virtual CRect getRect() const = 0;

    // The layout steps, in the order a layout pass runs them.
    virtual void invalidateLayout() = 0;
    // True when something changed, so another pass is due.
    virtual bool updateLayout(bool force) = 0;
    virtual void resetLayout() = 0;
    virtual void setLayoutPosition(CPoint position) = 0;
    virtual void setLayoutSize(const SLayoutSize& size) = 0;
    virtual SLayoutSize getLayoutSize() const = 0;
    // An ESizeType.
    virtual SLayoutSize getSizeLimit(int32_t type) = 0;
    virtual bool isFlexible() = 0;
    // Adjusts the width and height of a proposed size.
    virtual void fitSize(SLayoutSize& size) = 0;
    // Lays the item out in its current rectangle.
    virtual void doLayout() = 0;
    virtual void raise() = 0;

    virtual void setLayoutParams(ILayoutParams* params) = 0;
    virtual PC<ILayoutParams> getLayoutParamsConst() const = 0;
    virtual P<ILayoutParams> getLayoutParams() = 0;
    virtual PC<ILayoutGroup> getParentGroupConst() const = 0;
    virtual P<ILayoutGroup> getParentGroup() = 0;
    // Asks the holding group to remove this item.
    virtual void removeFromGroup() = 0;
    // Records the holding group (not retained).
    virtual void setParentGroup(ILayoutGroup* group) = 0;
    // Forgets the holding group only when it is the given one.
    virtual void clearParentGroup(ILayoutGroup* group) = 0;
};

}
