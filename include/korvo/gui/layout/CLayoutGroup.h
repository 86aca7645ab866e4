// The layout group: a layout item that holds further items and may arrange
// them with a layout. Windows derive from it, so a window is a group of its
// children and an item of its parent's group; the protected operations are
// the ones windows override.
//
// The group owns its items (the list retains them), its layout and its
// layout parameters; it points at its holding group without a reference.
// GUI thread only.
#pragma once

#include "korvo/CleaningSimpleArray.h"
#include "korvo/Geometry.h"
#include "korvo/Object.h"
#include "korvo/ObjectDestructListener.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"
#include "korvo/String.h"
#include "korvo/gui/layout/Layout.h"
#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/layout/LayoutItem.h"
#include "korvo/gui/layout/LayoutParams.h"

#include <cstdint>
#include <vector>

namespace korvo::gui {

class CLayoutGroup : public CObject,
                     public virtual ILayoutGroup,
                     public virtual ILayoutItem,
                     public virtual ILayoutClient {
public:
    // Held by the parent group, which is not retained; the layout and the
    // parameters are.
    CLayoutGroup(const PFrail<ILayoutGroup>& parentGroup, const PFrail<ILayout>& layout,
                 const PFrail<ILayoutParams>& layoutParams);
    ~CLayoutGroup() override;
    CLayoutGroup(const CLayoutGroup&) = delete;
    CLayoutGroup& operator=(const CLayoutGroup&) = delete;

    // ILayoutItem
    void setID(const String& id) override;
    String getID() const override;
    void setPosition(CPoint position) override;
    CPoint getPosition() const override;
    void setSize(CSize size) override;
    CSize getSize() const override;
    void setRect(const CRect& rect) override;
    CRect getRect() const override;
    void invalidateLayout() override;
    bool updateLayout(bool force) override;
    void resetLayout() override;
    void setLayoutPosition(CPoint position) override;
    void setLayoutSize(const SLayoutSize& size) override;
    SLayoutSize getLayoutSize() const override;
    SLayoutSize getSizeLimit(int32_t type) override;
    bool isFlexible() override;
    void fitSize(SLayoutSize& size) override;
    void doLayout() override;
    void raise() override;
    void setLayoutParams(ILayoutParams* params) override;
    PC<ILayoutParams> getLayoutParamsConst() const override;
    P<ILayoutParams> getLayoutParams() override;
    PC<ILayoutGroup> getParentGroupConst() const override;
    P<ILayoutGroup> getParentGroup() override;
    void removeFromGroup() override;
    void setParentGroup(ILayoutGroup* group) override;
    void clearParentGroup(ILayoutGroup* group) override;

    // ILayoutGroup and ILayoutClient
    void setLayout(ILayout* layout) override;
    PC<ILayout> getLayoutConst() const override;
    P<ILayout> getLayout() override;
    P<ILayoutGroup> addGroup(ILayout* layout, ILayoutParams* params, ILayoutItem* before) override;
    bool dissolveGroup(ILayoutGroup* group, ILayoutGroup* target) override;
    void addItem(ILayoutItem* item, ILayoutItem* before) override;
    bool removeItem(ILayoutItem* item) override;
    void removeAllItems() override;
    int32_t getItemCount() const override;
    PC<ILayoutItem> getItemConst(int32_t index) const override;
    P<ILayoutItem> getItem(int32_t index) override;
    P<ILayoutItem> findItemByID(const String& id, bool recursive) override;
    PC<ILayoutItem> findItemByIDConst(const String& id, bool recursive) const override;

    // Drops every item, once; also run by the destructor.
    virtual void dispose();

    // Told once, from the destructor, with the group as its ILayoutItem; not
    // retained. Windows tell theirs through IWindow's destruct listeners.
    void addGroupDestructListener(IObjectDestructListener* listener);
    bool removeGroupDestructListener(IObjectDestructListener* listener);

    // How many update passes doLayout runs at most without a layout before
    // it gives up on an item that keeps changing.
    static constexpr int32_t maxLayoutPasses = 100;

protected:
    // Between the outer size of the item and the size of the area its items
    // are placed in; a plain group has no frame, so both copy the record.
    virtual SLayoutSize toClientLayoutSize(const SLayoutSize& size) const;
    virtual SLayoutSize toWindowLayoutSize(const SLayoutSize& size) const;
    // The origin of the area the items are placed in, given the item's
    // position; a plain group places them at that position.
    virtual CPoint doGetClientOffset(CPoint position) const;

private:
    using Items = TCleaningSimpleArray<P<ILayoutItem>>;

    const ILayoutItem* findItemByIDIn(const String& id, bool recursive) const;

    String m_id;
    CRect m_rect;
    SLayoutSize m_layoutSize;
    ILayoutGroup* m_parentGroup;
    P<ILayout> m_layout;
    P<ILayoutParams> m_layoutParams;
    P<Items> m_items;
    bool m_bDisposed = false;
    std::vector<IObjectDestructListener*> m_destructListeners;
};

}
