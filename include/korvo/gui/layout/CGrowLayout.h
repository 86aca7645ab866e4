// The grow layout: lines the items of its group up along one axis, gives each
// at least its minimum size, shares the room left over among the items with
// a grow factor on that axis and aligns every item across it. Sizes settle
// over repeated passes, since flexible items and nested groups size
// themselves from what they are given.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/layout/Layout.h"
#include "korvo/gui/layout/LayoutItem.h"

#include <array>
#include <cstdint>
#include <vector>

namespace korvo::gui {

enum EGrowDirection : int32_t {
    growVertical = 0,
    growHorizontal = 1,
};

class CGrowLayout : public CObject, public virtual ILayout {
public:
    explicit CGrowLayout(int32_t direction);

    // An EGrowDirection: the axis along which the items follow one another.
    int32_t getDirection() const { return m_direction; }

    void setClient(ILayoutClient* client) override;
    PC<ILayoutClient> getClientConst() const override;
    P<ILayoutClient> getClient() override;
    void invalidate() override;
    bool update(bool force) override;
    void reset() override;
    void setPosition(CPoint position) override;
    void setSize(const SLayoutSize& size) override;
    SLayoutSize getSize() const override;
    SLayoutSize getSizeLimit(int32_t type) override;
    bool isFlexible() override;
    void fitSize(SLayoutSize& size) override;
    void layout(const CRect& rect) override;

    // How many passes one update, and how many updates one layout, run at
    // most before giving up on items that keep changing.
    static constexpr int32_t maxPasses = 100;

    // An item's size limit of the type with its size links followed.
    static SLayoutSize getLinkedSizeLimit(ILayoutItem& item, int32_t type);

protected:
    // Added to the point of setPosition; a derived layout sets it before.
    void setOriginOffset(CPoint offset) { m_originOffset = offset; }
    CPoint getOriginOffset() const { return m_originOffset; }

private:
    struct SLayoutData {
        P<ILayoutItem> item;
        SLayoutSize size;
        SLayoutSize minimum;
        bool flexible = false;
        int32_t mainSize = 0;
        double horzGrow = 0;
        double vertGrow = 0;
        double mainGrow = 0;
        double crossAlign = 0;
        bool widthFinal = false;
        bool heightFinal = false;
    };

    bool isHorizontal() const { return m_direction == growHorizontal; }
    void prepare();
    bool runPass(bool force);
    bool settleItem(SLayoutData& data);
    bool distribute();
    bool fitFlexibleItems();
    void dropCachedLimits();

    int32_t m_direction;
    ILayoutClient* m_client = nullptr;
    std::vector<SLayoutData> m_items;
    bool m_allDone = false;
    bool m_pendingForce = false;
    SLayoutSize m_offered{0, 0, true, true};
    CPoint m_originOffset;
    bool m_prepared = false;
    std::array<SLayoutSize, 3> m_cachedLimits{};
    std::array<bool, 3> m_cachedLimitValid{};
};

P<ILayout> createGrowLayout(int32_t direction);

}
