#include "lumivex/shell/CenteringGrowLayout.h"

#include "korvo/gui/layout/CGrowLayoutParams.h"
#include "korvo/gui/layout/CLayoutGroup.h"
#include "korvo/gui/layout/CLayoutSpace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using korvo::P;

struct SCenteringCase {
    const char* name;
    int32_t areaWidth;
    std::vector<int32_t> itemWidths;
    int32_t startOffset;
    std::vector<int32_t> itemLefts;
};

TEST(CenteringGrowLayout, placesTheItemsAsABlockInTheHorizontalMiddle)
{
    const std::vector<SCenteringCase> cases = {
        {"odd room, offset truncated", 301, {40, 60}, 100, {100, 140}},
        {"block wider than the area starts left of it", 100, {80, 70}, -25, {-25, 55}},
        {"odd overflow truncates toward zero", 100, {101}, 0, {0}},
        {"no items: half the width", 200, {}, 100, {}},
    };
    for (const SCenteringCase& each : cases) {
        SCOPED_TRACE(each.name);
        const P<lvx::CCenteringGrowLayout> layout = korvo::adopt(new lvx::CCenteringGrowLayout);
        const P<korvo::gui::CLayoutGroup> group = korvo::adopt(new korvo::gui::CLayoutGroup(
            korvo::PFrail<korvo::gui::ILayoutGroup>(), korvo::PFrail<korvo::gui::ILayout>(layout.get(), false),
            korvo::PFrail<korvo::gui::ILayoutParams>()));
        std::vector<P<korvo::gui::CLayoutSpace>> items;
        for (const int32_t width : each.itemWidths) {
            // Aligned to the bottom, so the vertical placing shows too.
            const P<korvo::gui::CGrowLayoutParams> params =
                korvo::adopt(new korvo::gui::CGrowLayoutParams(0, 0, 0, 1));
            items.push_back(korvo::adopt(new korvo::gui::CLayoutSpace(width, 10, params.get())));
            group->addItem(items.back().get(), nullptr);
        }

        layout->layout({7, 3, each.areaWidth, 30});

        EXPECT_EQ(layout->getStartOffset(), each.startOffset);
        for (size_t index = 0; index < items.size(); ++index) {
            EXPECT_EQ(items[index]->getRect(),
                      (korvo::CRect{7 + each.itemLefts[index], 23, each.itemWidths[index], 10}))
                << "item " << index;
        }
    }
}

}
