/*
 * Keeps an ordered list of layout items and acts as a layout item itself, so groups can nest. When
 * a layout object is set, the group passes invalidation, updates, sizing and positioning to it and
 * serves as its client; otherwise it walks its items directly. Sizes and positions are converted
 * between window and client terms on the way in and out. The list owns the items, and each item's
 * parent link has to be kept in step with it. On destruction the group tells its listeners, lets
 * go of its items and then detaches the layout.
 */
#include "korvo/gui/layout/CLayoutGroup.h"

#include "korvo/Cast.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace korvo::gui {

CLayoutGroup::CLayoutGroup(const PFrail<ILayoutGroup>& parentGroup, const PFrail<ILayout>& layout,
                           const PFrail<ILayoutParams>& layoutParams)
    : m_parentGroup(parentGroup.get())
    , m_layoutParams(layoutParams.get())
    , m_items(adopt(new Items))
{
    setLayout(layout.get());
}

CLayoutGroup::~CLayoutGroup()
{
    // A listener may remove itself while it is told.
    const std::vector<IObjectDestructListener*> listeners = std::exchange(m_destructListeners, {});
    // The member list is already empty here, so a listener that removes itself gets false and the
    // loop over the local copy is not disturbed. The group is passed as an ILayoutItem, which is
    // what a size link compares its target with.
    for (IObjectDestructListener* listener : listeners)
        listener->objectDestroyed(static_cast<ILayoutItem*>(this));
    CLayoutGroup::dispose();
    // The layout may be held elsewhere and outlive the group, so it must not keep this client.
    if (m_layout)
        m_layout->setClient(nullptr);
}

void CLayoutGroup::setID(const String& id)
{
    m_id = id;
}

String CLayoutGroup::getID() const
{
    return m_id;
}

void CLayoutGroup::setPosition(CPoint position)
{
    m_rect.x = position.x;
    m_rect.y = position.y;
}

CPoint CLayoutGroup::getPosition() const
{
    return {m_rect.x, m_rect.y};
}

void CLayoutGroup::setSize(CSize size)
{
    m_rect.width = size.width;
    m_rect.height = size.height;
}

CSize CLayoutGroup::getSize() const
{
    return {m_rect.width, m_rect.height};
}

void CLayoutGroup::setRect(const CRect& rect)
{
    m_rect = rect;
}

CRect CLayoutGroup::getRect() const
{
    return m_rect;
}

void CLayoutGroup::invalidateLayout()
{
    if (m_layout) {
        m_layout->invalidate();
    } else {
        for (int32_t i = 0; i < m_items->m_array.m_nSize; ++i)
            P<ILayoutItem>(m_items->m_array.getAt(i))->invalidateLayout();
    }
    m_layoutSize.widthSet = false;
    m_layoutSize.heightSet = false;
}

bool CLayoutGroup::updateLayout(bool force)
{
    if (m_layout)
        return m_layout->update(force);
    bool changed = false;
    for (int32_t i = 0; i < m_items->m_array.m_nSize; ++i) {
        // Each item is updated even after one has reported a change; the result only says whether
        // another pass is needed.
        if (P<ILayoutItem>(m_items->m_array.getAt(i))->updateLayout(force))
            changed = true;
    }
    return changed;
}

void CLayoutGroup::resetLayout()
{
    if (m_layout) {
        m_layout->reset();
        return;
    }
    for (int32_t i = 0; i < m_items->m_array.m_nSize; ++i)
        P<ILayoutItem>(m_items->m_array.getAt(i))->resetLayout();
}

void CLayoutGroup::setLayoutPosition(CPoint position)
{
    // The rectangle takes its size from m_layoutSize, so setLayoutSize has to run before this.
    m_rect = {position.x, position.y, m_layoutSize.width, m_layoutSize.height};
    if (m_layout) {
        m_layout->setPosition(doGetClientOffset(position));
        return;
    }
    for (int32_t i = 0; i < m_items->m_array.m_nSize; ++i) {
        const P<ILayoutItem> item = m_items->m_array.getAt(i);
        // With no layout to place them, the items are told to stay where they are, and the group's
        // position is not added.
        item->setLayoutPosition(item->getPosition());
    }
}

void CLayoutGroup::setLayoutSize(const SLayoutSize& size)
{
    // The layout gets the client part of the size, while the group keeps the window size as given.
    if (m_layout)
        m_layout->setSize(toClientLayoutSize(size));
    m_layoutSize = size;
}

SLayoutSize CLayoutGroup::getLayoutSize() const
{
    return m_layoutSize;
}

SLayoutSize CLayoutGroup::getSizeLimit(int32_t type)
{
    return toWindowLayoutSize(m_layout ? m_layout->getSizeLimit(type) : SLayoutSize{});
}

bool CLayoutGroup::isFlexible()
{
    return m_layout && m_layout->isFlexible();
}

void CLayoutGroup::fitSize(SLayoutSize& size)
{
    // Only width and height are handed back; the set flags in the caller's size stay as they were.
    SLayoutSize client = toClientLayoutSize({size.width, size.height, true, true});
    if (m_layout)
        m_layout->fitSize(client);
    const SLayoutSize fitted = toWindowLayoutSize(client);
    size.width = fitted.width;
    size.height = fitted.height;
}

void CLayoutGroup::doLayout()
{
    const CSize size = getSize();
    if (m_layout) {
        const SLayoutSize inner = toClientLayoutSize({size.width, size.height, true, true});
        // The layout works in client terms, so both the origin and the size are converted before
        // it runs its whole pass.
        const CPoint origin = doGetClientOffset(getPosition());
        m_layout->layout({origin.x, origin.y, inner.width, inner.height});
        return;
    }
    // Invalidation clears the set flags and so has to precede setLayoutSize; the closing
    // setLayoutPosition then reads the size stored there.
    invalidateLayout();
    setLayoutSize({size.width, size.height, true, true});
    // An item that reports a change on every pass would keep this loop going
    // for ever; give up after a bounded number of passes.
    int32_t passes = 0;
    while (passes < maxLayoutPasses && updateLayout(false))
        ++passes;
    assert(passes < maxLayoutPasses && "doLayout: the layout did not settle");
    setLayoutPosition(getPosition());
}

void CLayoutGroup::raise()
{
    for (int32_t i = 0; i < m_items->m_array.m_nSize; ++i)
        P<ILayoutItem>(m_items->m_array.getAt(i))->raise();
}

void CLayoutGroup::setLayoutParams(ILayoutParams* params)
{
    m_layoutParams = params;
}

PC<ILayoutParams> CLayoutGroup::getLayoutParamsConst() const
{
    return m_layoutParams;
}

P<ILayoutParams> CLayoutGroup::getLayoutParams()
{
    return m_layoutParams;
}

PC<ILayoutGroup> CLayoutGroup::getParentGroupConst() const
{
    return PC<ILayoutGroup>(m_parentGroup);
}

P<ILayoutGroup> CLayoutGroup::getParentGroup()
{
    return P<ILayoutGroup>(m_parentGroup);
}

void CLayoutGroup::removeFromGroup()
{
    if (m_parentGroup)
        m_parentGroup->removeItem(this);
}

void CLayoutGroup::setParentGroup(ILayoutGroup* group)
{
    m_parentGroup = group;
}

void CLayoutGroup::clearParentGroup(ILayoutGroup* group)
{
    // Only the current parent can clear the link. An item that has moved to another group keeps
    // its new parent when the old group lets go of it.
    if (m_parentGroup == group)
        m_parentGroup = nullptr;
}

void CLayoutGroup::setLayout(ILayout* layout)
{
    const P<ILayout> old = std::exchange(m_layout, P<ILayout>(layout));
    // The old layout is detached before the new one is attached. If the same layout is set again,
    // the other order would leave it without a client.
    if (old)
        old->setClient(nullptr);
    if (m_layout)
        m_layout->setClient(this);
}

PC<ILayout> CLayoutGroup::getLayoutConst() const
{
    return m_layout;
}

P<ILayout> CLayoutGroup::getLayout()
{
    return m_layout;
}

P<ILayoutGroup> CLayoutGroup::addGroup(ILayout* layout, ILayoutParams* params, ILayoutItem* before)
{
    const P<CLayoutGroup> group = adopt(new CLayoutGroup(
        PFrail<ILayoutGroup>(this, false), PFrail<ILayout>(layout, false), PFrail<ILayoutParams>(params, false)));
    addItem(group.get(), before);
    return group;
}

bool CLayoutGroup::dissolveGroup(ILayoutGroup* group, ILayoutGroup* target)
{
    // The group may live only in this group's list.
    const P<ILayoutGroup> dissolved(group);
    // A group that is not in this list is left untouched, with its items still inside.
    if (!removeItem(cast<ILayoutItem>(group)))
        return false;
    ILayoutGroup* const receiver = target ? target : this;
    const int32_t count = dissolved->getItemCount();
    // The dissolved group's list does not shrink during the walk, so the count holds. Each item
    // now names the receiver as its parent, and the later clean-up of the dissolved group does not
    // clear that.
    for (int32_t i = 0; i < count; ++i)
        receiver->addItem(dissolved->getItem(i).get(), nullptr);
    return true;
}

void CLayoutGroup::addItem(ILayoutItem* item, ILayoutItem* before)
{
    // The index stays -1 both when no before is given and when it is not in this list, so the two
    // cases are treated alike.
    int32_t index = -1;
    if (before) {
        for (int32_t i = 0; i < m_items->m_array.m_nSize && index < 0; ++i) {
            if (m_items->m_array.getAt(i).get() == before)
                index = i;
        }
    }
    m_items->m_array.insertAt(index, P<ILayoutItem>(item));
    item->setParentGroup(this);
}

bool CLayoutGroup::removeItem(ILayoutItem* item)
{
    if (!item)
        return false;
    // This reference keeps the item alive through the removal, even if the list held the last one.
    const P<ILayoutItem> removed(item);
    removed->clearParentGroup(this);
    return m_items->remove(removed);
}

void CLayoutGroup::removeAllItems()
{
    // Parent links are cleared before the list is released, so an item held elsewhere does not
    // point at a group that may be going away. The index is tested on each step because code run
    // by an item may shorten the list.
    for (int32_t i = m_items->m_array.m_nSize - 1; i >= 0; --i) {
        if (i < m_items->m_array.m_nSize)
            P<ILayoutItem>(m_items->m_array.getAt(i))->clearParentGroup(this);
    }
    m_items->removeAll();
}

int32_t CLayoutGroup::getItemCount() const
{
    return m_items->m_array.m_nSize;
}

PC<ILayoutItem> CLayoutGroup::getItemConst(int32_t index) const
{
    return m_items->m_array.getAt(index);
}

P<ILayoutItem> CLayoutGroup::getItem(int32_t index)
{
    return m_items->m_array.getAt(index);
}

P<ILayoutItem> CLayoutGroup::findItemByID(const String& id, bool recursive)
{
    return P<ILayoutItem>(const_cast<ILayoutItem*>(findItemByIDIn(id, recursive)));
}

PC<ILayoutItem> CLayoutGroup::findItemByIDConst(const String& id, bool recursive) const
{
    return PC<ILayoutItem>(findItemByIDIn(id, recursive));
}

// Direct items win over nested ones: if the first item is a group containing "x" and the second is
// itself "x", the second is returned. Only then are the subgroups searched, in list order, each by
// the same rule.
const ILayoutItem* CLayoutGroup::findItemByIDIn(const String& id, bool recursive) const
{
    const TSimpleArray<P<ILayoutItem>>& items = m_items->m_array;
    for (int32_t i = 0; i < items.m_nSize; ++i) {
        if (items.getAt(i)->getID().equals(id))
            return items.getAt(i).get();
    }
    if (!recursive)
        return nullptr;
    for (int32_t i = 0; i < items.m_nSize; ++i) {
        if (const ILayoutGroup* group = cast<ILayoutGroup>(items.getAt(i).get())) {
            if (const PC<ILayoutItem> found = group->findItemByIDConst(id, true))
                return found.get();
        }
    }
    return nullptr;
}

// Here the client area equals the whole group, so both conversions and the offset give back their
// input. The two conversions have to undo each other, since fitSize applies one after the other.
SLayoutSize CLayoutGroup::toClientLayoutSize(const SLayoutSize& size) const
{
    return size;
}

SLayoutSize CLayoutGroup::toWindowLayoutSize(const SLayoutSize& size) const
{
    return size;
}

CPoint CLayoutGroup::doGetClientOffset(CPoint position) const
{
    return position;
}

void CLayoutGroup::dispose()
{
    // The destructor calls this again, so a group disposed of earlier must not repeat the work.
    if (m_bDisposed)
        return;
    m_bDisposed = true;
    removeAllItems();
}

void CLayoutGroup::addGroupDestructListener(IObjectDestructListener* listener)
{
    m_destructListeners.push_back(listener);
}

bool CLayoutGroup::removeGroupDestructListener(IObjectDestructListener* listener)
{
    // Removes one entry per call, so a listener added twice has to be removed twice.
    const auto found = std::find(m_destructListeners.begin(), m_destructListeners.end(), listener);
    if (found == m_destructListeners.end())
        return false;
    m_destructListeners.erase(found);
    return true;
}

}
