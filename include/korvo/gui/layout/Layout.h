// The algorithm that arranges the items of a layout group (the grow and the
// layer layouts). A group owns its layout and hands it the group's client
// view; the layout sees the items only through that view and keeps no
// reference to it. GUI thread only.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/layout/LayoutSize.h"

#include <cstdint>

namespace korvo::gui {

class ILayoutClient;

class ILayout : public virtual IBase {
public:
    // The group whose items the layout arranges; null detaches it.
    virtual void setClient(ILayoutClient* client) = 0;
    virtual PC<ILayoutClient> getClientConst() const = 0;
    virtual P<ILayoutClient> getClient() = 0;
    // Forgets what the layout computed.
    virtual void invalidate() = 0;
    // One update pass; true when something changed, so another pass is due.
    virtual bool update(bool force) = 0;
    virtual void reset() = 0;
    // The origin of the area the items are placed in.
    virtual void setPosition(CPoint position) = 0;
    virtual void setSize(const SLayoutSize& size) = 0;
    virtual SLayoutSize getSize() const = 0;
    // An ESizeType.
    virtual SLayoutSize getSizeLimit(int32_t type) = 0;
    virtual bool isFlexible() = 0;
    // Adjusts a proposed size to one the layout can fill.
    virtual void fitSize(SLayoutSize& size) = 0;
    // Invalidates, sizes, updates until nothing changes and places the items
    // in the rectangle.
    virtual void layout(const CRect& rect) = 0;
};

}
