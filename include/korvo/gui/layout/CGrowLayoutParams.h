// The grow-layout parameters of an item: alignment, grow factors and the
// size links, which the parameters keep.
#pragma once

#include "korvo/CleaningSimpleArray.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/layout/GrowLayoutParams.h"
#include "korvo/gui/layout/LayoutParams.h"

#include <cstdint>

namespace korvo::gui {

class CGrowLayoutParams : public CLayoutParams, public virtual IGrowLayoutParams {
public:
    // A grow factor that is not finite or is below 0 throws CInvalidArgError.
    CGrowLayoutParams(double horzGrow, double vertGrow, double horzAlign, double vertAlign);
    // The alignments of the given parameters, no grow and no links.
    explicit CGrowLayoutParams(const ILayoutParams& alignment);

    void setHorzGrow(double grow) override;
    double getHorzGrow() const override;
    void setVertGrow(double grow) override;
    double getVertGrow() const override;
    void setGrow(double horizontal, double vertical) override;
    void addSizeLink(IGrowLayoutSizeLink* link) override;
    bool removeSizeLink(IGrowLayoutSizeLink* link) override;
    void removeSizeLinksOf(const ILayoutItem* item) override;
    void removeAllSizeLinks() override;
    int32_t getSizeLinkCount() const override;
    PC<IGrowLayoutSizeLink> getSizeLinkConst(int32_t index) const override;
    P<IGrowLayoutSizeLink> getSizeLink(int32_t index) override;

private:
    using Links = TCleaningSimpleArray<P<IGrowLayoutSizeLink>>;

    double m_horzGrow;
    double m_vertGrow;
    P<Links> m_links;
};

// Both alignments 0.
P<IGrowLayoutParams> createGrowLayoutParams(int32_t horzGrow, int32_t vertGrow);

}
