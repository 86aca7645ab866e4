// A size link of the grow layout. It holds its target weakly: a window
// target tells the link when it is disposed of, a spacer or a plain layout
// group when it is destroyed, and the link forgets it then. Other targets must outlive the
// link.
#pragma once

#include "korvo/Object.h"
#include "korvo/ObjectDestructListener.h"
#include "korvo/P.h"
#include "korvo/gui/layout/GrowLayoutParams.h"

#include <cstdint>

namespace korvo {
class IArray;
}

namespace korvo::gui {

class CGrowLayoutSizeLink : public CObject,
                            public virtual IGrowLayoutSizeLink,
                            public virtual IObjectDestructListener {
public:
    CGrowLayoutSizeLink(ILayoutItem* target, int32_t dimensions, int32_t sizeTypes);
    ~CGrowLayoutSizeLink() override;
    CGrowLayoutSizeLink(const CGrowLayoutSizeLink&) = delete;
    CGrowLayoutSizeLink& operator=(const CGrowLayoutSizeLink&) = delete;

    int32_t getSizeTypes() const override;
    int32_t getDimensions() const override;
    P<ILayoutItem> getTarget() override;

    void objectDestroyed(IBase* object) override;

private:
    void watchTarget(bool watch);

    ILayoutItem* m_target;
    int32_t m_dimensions;
    int32_t m_sizeTypes;
};

// Joins the items of the array (ILayoutItem each) into a ring of links over
// the given dimensions, for minimum and preferred sizes; an item without
// grow-layout parameters gets some. Fewer than two items: nothing.
void linkGrowLayoutSizes(IArray* items, int32_t dimensions);

}
