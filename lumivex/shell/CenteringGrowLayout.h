// A left-to-right grow layout that places its items as one block in the
// horizontal middle of its area. A block wider than the area starts left of
// it and stays centred. GUI thread only.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/gui/layout/CGrowLayout.h"

#include <cstdint>

namespace lvx {

class CCenteringGrowLayout : public korvo::gui::CGrowLayout {
public:
    CCenteringGrowLayout();

    // Places the items from the centred start offset.
    void setPosition(korvo::CPoint position) override;

    // The horizontal start offset of the last placing.
    int32_t getStartOffset() const { return getOriginOffset().x; }
};

}
