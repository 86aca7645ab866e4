// What the grow layout reads of an item: the alignment of ILayoutParams, a
// grow factor per axis that shares out the room left over, and size links
// that make the minimum and preferred sizes of several items equal.
// GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/layout/LayoutParams.h"

#include <cstdint>

namespace korvo::gui {

class ILayoutItem;

// Bits of a size link's dimension mask.
inline constexpr int32_t sizeLinkWidth = 1;
inline constexpr int32_t sizeLinkHeight = 2;
// Bits of a size link's size-type mask.
inline constexpr int32_t sizeLinkMinimum = 1;
inline constexpr int32_t sizeLinkPreferred = 2;

// A link from one item to another whose size it shares. The target is not
// kept alive; a target that goes away leaves the link without one.
class IGrowLayoutSizeLink : public virtual IBase {
public:
    virtual int32_t getSizeTypes() const = 0;
    virtual int32_t getDimensions() const = 0;
    // Null once the target has gone.
    virtual P<ILayoutItem> getTarget() = 0;
};

// A grow factor is finite and 0 or more; the setters throw
// korvo::CInvalidArgError for any other and keep the factors they had.
class IGrowLayoutParams : public virtual ILayoutParams {
public:
    virtual void setHorzGrow(double grow) = 0;
    virtual double getHorzGrow() const = 0;
    virtual void setVertGrow(double grow) = 0;
    virtual double getVertGrow() const = 0;
    virtual void setGrow(double horizontal, double vertical) = 0;
    virtual void addSizeLink(IGrowLayoutSizeLink* link) = 0;
    // Removes the first entry that is the link; false when there is none.
    virtual bool removeSizeLink(IGrowLayoutSizeLink* link) = 0;
    // Removes every link whose target is the item.
    virtual void removeSizeLinksOf(const ILayoutItem* item) = 0;
    virtual void removeAllSizeLinks() = 0;
    virtual int32_t getSizeLinkCount() const = 0;
    // 0 <= index < getSizeLinkCount().
    virtual PC<IGrowLayoutSizeLink> getSizeLinkConst(int32_t index) const = 0;
    virtual P<IGrowLayoutSizeLink> getSizeLink(int32_t index) = 0;
};

}
