/*
 * Centres a row of items by shifting the origin before the base class places them.
 */
#include "lumivex/shell/CenteringGrowLayout.h"

#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/layout/LayoutItem.h"

namespace lvx {

CCenteringGrowLayout::CCenteringGrowLayout() : CGrowLayout(korvo::gui::growHorizontal)
{
}

void CCenteringGrowLayout::setPosition(korvo::CPoint position)
{
    int32_t itemsWidth = 0;
    if (const korvo::P<korvo::gui::ILayoutClient> client = getClient()) {
        for (int32_t index = 0; index < client->getItemCount(); ++index)
            itemsWidth += client->getItem(index)->getLayoutSize().width;
    }
    // An area of 300 with items of 100 and 80 starts at 60; an area of 100 starts them at -40.
    setOriginOffset({(getSize().width - itemsWidth) / 2, 0});
    CGrowLayout::setPosition(position);
}

}
