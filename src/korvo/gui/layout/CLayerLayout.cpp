/*
 * Lays out the client's items on top of each other, each within the same rectangle. A full pass
 * clears the old state, hands out the size, repeats updates until no item reports a change, and
 * then places the items by their alignment. The items are fetched from the client each time, and
 * the only geometry kept here is m_size, which setPosition needs from an earlier setSize.
 */
#include "korvo/gui/layout/CLayerLayout.h"

#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/layout/LayoutItem.h"
#include "korvo/gui/layout/LayoutParams.h"

#include <algorithm>
#include <cassert>

namespace korvo::gui {

void CLayerLayout::setClient(ILayoutClient* client)
{
    m_client = client;
}

PC<ILayoutClient> CLayerLayout::getClientConst() const
{
    return PC<ILayoutClient>(m_client);
}

P<ILayoutClient> CLayerLayout::getClient()
{
    return P<ILayoutClient>(m_client);
}

// Without a client the count is 0, so the loops here never reach m_client when it is null. They
// ask again on each step, which covers a list that shrinks during the walk.
int32_t CLayerLayout::itemCount() const
{
    return m_client ? m_client->getItemCount() : 0;
}

void CLayerLayout::invalidate()
{
    m_size.widthSet = false;
    m_size.heightSet = false;
    for (int32_t i = 0; i < itemCount(); ++i)
        m_client->getItem(i)->invalidateLayout();
}

bool CLayerLayout::update(bool force)
{
    bool changed = false;
    for (int32_t i = 0; i < itemCount(); ++i) {
        // There is no early exit: the items after a changed one must be updated in this pass too.
        if (m_client->getItem(i)->updateLayout(force))
            changed = true;
    }
    return changed;
}

void CLayerLayout::reset()
{
    m_size.widthSet = false;
    m_size.heightSet = false;
}

void CLayerLayout::setPosition(CPoint position)
{
    for (int32_t i = 0; i < itemCount(); ++i) {
        const P<ILayoutItem> item = m_client->getItem(i);
        const P<ILayoutParams> params = item->getLayoutParams();
        const double horzAlign = params ? params->getHorzAlign() : 0;
        const double vertAlign = params ? params->getVertAlign() : 0;
        // An item that is not flexible keeps the full layer size, so its offset is 0 whatever its
        // alignment.
        SLayoutSize itemSize{m_size.width, m_size.height, true, true};
        if (item->isFlexible())
            item->fitSize(itemSize);
        // The free room is split by the factor and cut to whole pixels: a layer 100 wide with an
        // item fitted to 65 at 0.5 gives 17.
        const auto x = static_cast<int32_t>(static_cast<double>(m_size.width - itemSize.width) * horzAlign);
        const auto y = static_cast<int32_t>(static_cast<double>(m_size.height - itemSize.height) * vertAlign);
        item->setLayoutPosition({position.x + x, position.y + y});
        // Raising in list order means the last item is raised last.
        item->raise();
    }
}

void CLayerLayout::setSize(const SLayoutSize& size)
{
    for (int32_t i = 0; i < itemCount(); ++i)
        m_client->getItem(i)->setLayoutSize(size);
    m_size = size;
}

SLayoutSize CLayerLayout::getSize() const
{
    return m_size;
}

SLayoutSize CLayerLayout::getSizeLimit(int32_t type)
{
    // With no items the limit is 0 by 0, with both dimensions marked as set.
    SLayoutSize total{0, 0, true, true};
    for (int32_t i = 0; i < itemCount(); ++i)
        total = mergeSizeLimits(total, m_client->getItem(i)->getSizeLimit(type));
    return total;
}

bool CLayerLayout::isFlexible()
{
    for (int32_t i = 0; i < itemCount(); ++i) {
        if (m_client->getItem(i)->isFlexible())
            return true;
    }
    return false;
}

void CLayerLayout::fitSize(SLayoutSize& size)
{
    SLayoutSize current = size;
    const SLayoutSize minimum = getSizeLimit(sizeTypeMinimum);
    // Items that keep changing each other's fitted size would restart the
    // walk for ever; it gives up after a bounded number of steps.
    const int64_t maxSteps = int64_t{maxPasses} * std::max(itemCount(), 1);
    int64_t steps = 0;
    for (int32_t i = 0; i < itemCount() && steps < maxSteps; ++steps) {
        const P<ILayoutItem> item = m_client->getItem(i);
        if (!item->isFlexible()) {
            ++i;
            continue;
        }
        SLayoutSize answer = current;
        item->fitSize(answer);
        const bool differs = answer.width != current.width || answer.height != current.height;
        // A new answer is taken only while the current size is at least the minimum in both
        // dimensions. The walk then starts over, because items already asked have not seen the new
        // size. With two items, a change from the second sends the walk back to the first.
        if (differs && current.width >= minimum.width && current.height >= minimum.height) {
            current = answer;
            i = 0;
        } else {
            ++i;
        }
    }
    assert(steps < maxSteps && "fitSize: the layer layout did not settle");
    size = current;
}

void CLayerLayout::layout(const CRect& rect)
{
    invalidate();
    // Sizes must follow the invalidation, which clears the set flags, and come before setPosition,
    // which computes offsets from m_size.
    setSize({rect.width, rect.height, true, true});
    int32_t updates = 0;
    while (updates < maxPasses && update(false))
        ++updates;
    assert(updates < maxPasses && "layout: the layer layout did not settle");
    setPosition({rect.x, rect.y});
}

P<ILayout> createLayerLayout()
{
    return adopt(new CLayerLayout);
}

}
