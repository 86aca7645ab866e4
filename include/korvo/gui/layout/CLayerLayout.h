// The layer layout: stacks every item of its group on the group's whole
// area, places flexible items inside it by their alignment and raises the
// items in order, so that the last lies on top.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/layout/Layout.h"

#include <cstdint>

namespace korvo::gui {

class CLayerLayout : public CObject, public virtual ILayout {
public:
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

    // How many updates one layout runs at most, and how many restarts per
    // item the fitting walk makes, before giving up on restless items.
    static constexpr int32_t maxPasses = 100;

private:
    int32_t itemCount() const;

    ILayoutClient* m_client = nullptr;
    SLayoutSize m_size{0, 0, true, true};
};

P<ILayout> createLayerLayout();

}
