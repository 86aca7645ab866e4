/*
 * Lays out items in a row or a column and shares the spare room among them by grow factor.
 * layout() shows the order of calls: invalidate() collects the client's items, setSize() stores
 * the room offered, update() runs passes until nothing changes, and setPosition() places the items
 * and forgets them. Within a pass, each width and height goes from its minimum to final (decided
 * here) and then to set (told to the item). A minimum can stay unknown for some passes, which is
 * why the work is repeated.
 */
#include "korvo/gui/layout/CGrowLayout.h"

#include "korvo/Cast.h"
#include "korvo/gui/layout/GrowLayoutParams.h"
#include "korvo/gui/layout/LayoutGroup.h"

#include <algorithm>
#include <cassert>

namespace korvo::gui {

namespace {

// Turns a flag on; tells whether it was off.
bool turnOn(bool& flag)
{
    // The callers report a change only when a flag really turns, so each flag counts once and the
    // passes come to an end.
    return !std::exchange(flag, true);
}

int32_t sizeLinkBitOf(int32_t type)
{
    switch (type) {
    case sizeTypeMinimum:
        return sizeLinkMinimum;
    case sizeTypePreferred:
        return sizeLinkPreferred;
    default:
        return 0;
    }
}

// Raises an item's limit to that of the items it links to, following their links in turn. An own
// width of 40 with a link to a width of 60 gives 60; the target itself is not changed. `visiting`
// holds the items on the current path.
SLayoutSize linkedSizeLimit(ILayoutItem& item, int32_t type, std::vector<const ILayoutItem*>& visiting)
{
    SLayoutSize limit = item.getSizeLimit(type);
    const int32_t linkBit = sizeLinkBitOf(type);
    if (linkBit == 0)
        return limit;
    const P<ILayoutParams> params = item.getLayoutParams();
    IGrowLayoutParams* const growParams = cast<IGrowLayoutParams>(params.get());
    // An item already on the path answers with its own limit alone, which ends circular links.
    if (!growParams || std::find(visiting.begin(), visiting.end(), &item) != visiting.end())
        return limit;
    visiting.push_back(&item);
    for (int32_t i = 0; i < growParams->getSizeLinkCount(); ++i) {
        const P<IGrowLayoutSizeLink> link = growParams->getSizeLink(i);
        const P<ILayoutItem> target = link->getTarget();
        if (!target || (link->getSizeTypes() & linkBit) == 0)
            continue;
        const SLayoutSize linked = linkedSizeLimit(*target, type, visiting);
        if (link->getDimensions() & sizeLinkWidth) {
            limit.width = std::max(limit.width, linked.width);
            // The result is known only when each linked limit that went into it is known.
            limit.widthSet = limit.widthSet && linked.widthSet;
        }
        if (link->getDimensions() & sizeLinkHeight) {
            limit.height = std::max(limit.height, linked.height);
            limit.heightSet = limit.heightSet && linked.heightSet;
        }
    }
    // Taken off again, so that an item reached by two separate paths is followed on both.
    visiting.pop_back();
    return limit;
}

// Gives a reference, so callers can also write the size along the layout direction.
int32_t& mainOf(SLayoutSize& size, bool horizontal)
{
    return horizontal ? size.width : size.height;
}

bool& mainSetOf(SLayoutSize& size, bool horizontal)
{
    return horizontal ? size.widthSet : size.heightSet;
}

}

CGrowLayout::CGrowLayout(int32_t direction) : m_direction(direction)
{
}

SLayoutSize CGrowLayout::getLinkedSizeLimit(ILayoutItem& item, int32_t type)
{
    std::vector<const ILayoutItem*> visiting;
    return linkedSizeLimit(item, type, visiting);
}

void CGrowLayout::setClient(ILayoutClient* client)
{
    m_client = client;
}

PC<ILayoutClient> CGrowLayout::getClientConst() const
{
    return PC<ILayoutClient>(m_client);
}

P<ILayoutClient> CGrowLayout::getClient()
{
    return P<ILayoutClient>(m_client);
}

void CGrowLayout::invalidate()
{
    // The cached totals rest on the items' limits, which may differ after the invalidation below.
    dropCachedLimits();
    m_items.clear();
    const int32_t count = m_client ? m_client->getItemCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        SLayoutData data;
        data.item = m_client->getItem(i);
        m_items.push_back(data);
    }
    for (SLayoutData& data : m_items)
        data.item->invalidateLayout();
    for (SLayoutData& data : m_items) {
        const P<ILayoutParams> params = data.item->getLayoutParams();
        if (const IGrowLayoutParams* growParams = cast<IGrowLayoutParams>(params.get())) {
            data.horzGrow = growParams->getHorzGrow();
            data.vertGrow = growParams->getVertGrow();
        }
        data.flexible = data.item->isFlexible();
        data.mainGrow = isHorizontal() ? data.horzGrow : data.vertGrow;
        // Alignment works across the layout direction, so a row uses the vertical one. It is read
        // from any layout params, while grow factors need IGrowLayoutParams.
        if (params)
            data.crossAlign = isHorizontal() ? params->getVertAlign() : params->getHorzAlign();
    }
    if (count > 0)
        m_prepared = false;
    m_allDone = false;
    // Makes the passes of the next update() force the items' own layouts to update.
    m_pendingForce = true;
}

void CGrowLayout::prepare()
{
    for (SLayoutData& data : m_items) {
        data.minimum = getLinkedSizeLimit(*data.item, sizeTypeMinimum);
        // Items start at their minimum with neither dimension set, so the first pass has a size to
        // work from even where the minimum is not yet known.
        data.size = {data.minimum.width, data.minimum.height, false, false};
        data.item->setLayoutSize(data.size);
    }
    m_prepared = true;
}

// Runs passes until one changes nothing and tells whether any did. A forced pass without a change,
// when nothing changed earlier in this call either, is followed by an unforced one before giving
// up. maxPasses bounds the loop if the items never settle.
bool CGrowLayout::update(bool force)
{
    if (!m_prepared)
        prepare();
    // Once all items are set, a new offered size has no effect until invalidate() clears this
    // flag.
    if (m_allDone)
        return false;
    bool result = false;
    for (int32_t passes = 0;; ++passes) {
        const bool settling = passes < maxPasses;
        assert(settling && "update: the grow layout did not settle");
        if (!settling)
            break;
        if (runPass(force)) {
            m_pendingForce = true;
            result = true;
            continue;
        }
        if (force || m_allDone || result || !m_pendingForce)
            break;
        m_pendingForce = false;
    }
    // The items' limits may have become known or changed during the passes.
    dropCachedLimits();
    return result;
}

// One pass: update the items' own layouts, settle what their minimums decide, share out the room,
// then hand the sizes to the items. The order matters, as an item's update can make its minimum
// known for the steps after it.
bool CGrowLayout::runPass(bool force)
{
    bool changed = false;
    for (SLayoutData& data : m_items) {
        if (data.item->updateLayout(force || m_pendingForce))
            changed = true;
    }
    bool allWidthsKnown = true;
    bool allHeightsKnown = true;
    for (SLayoutData& data : m_items) {
        if ((!data.size.widthSet || !data.size.heightSet) && settleItem(data))
            changed = true;
        // Read after settleItem(), which may just have fetched a newer minimum.
        allWidthsKnown = allWidthsKnown && data.minimum.widthSet;
        allHeightsKnown = allHeightsKnown && data.minimum.heightSet;
    }
    // Sharing waits until each minimum along the direction is known, since one unknown minimum
    // would make the free room wrong.
    if (isHorizontal() ? allWidthsKnown : (m_direction == growVertical && allHeightsKnown)) {
        for (int32_t rounds = 0;; ++rounds) {
            if (distribute())
                changed = true;
            const bool settling = rounds < maxPasses;
            assert(settling && "update: flexible items did not settle");
            // A fitted item enters the next distribute() with its new size, which can alter the
            // shares of growing items that are not final yet.
            if (!settling || !fitFlexibleItems())
                break;
            changed = true;
        }
        for (SLayoutData& data : m_items) {
            const bool mainFinal = isHorizontal() ? data.widthFinal : data.heightFinal;
            if (mainFinal && turnOn(mainSetOf(data.size, isHorizontal())))
                changed = true;
        }
    }
    // Assumed done until an item with an unset dimension is found; with no items it stays true.
    m_allDone = true;
    for (SLayoutData& data : m_items) {
        data.item->setLayoutSize(data.size);
        if (!data.size.widthSet || !data.size.heightSet)
            m_allDone = false;
    }
    return changed;
}

// Moves one item on as far as its minimum and the offered size across the direction allow. The
// size along the direction of a growing item is left to distribute().
bool CGrowLayout::settleItem(SLayoutData& data)
{
    bool changed = false;
    // Asked again in each pass until both dimensions are known.
    if (!data.minimum.widthSet || !data.minimum.heightSet)
        data.minimum = getLinkedSizeLimit(*data.item, sizeTypeMinimum);
    if (data.size.widthSet && !data.minimum.widthSet) {
        assert(!"update: a set width has no known minimum");
        data.minimum.widthSet = true;
        changed = true;
    }
    if (data.size.heightSet && !data.minimum.heightSet) {
        assert(!"update: a set height has no known minimum");
        data.minimum.heightSet = true;
        changed = true;
    }
    if (!data.size.widthSet)
        data.size.width = data.minimum.width;
    if (!data.size.heightSet)
        data.size.height = data.minimum.height;
    // An item that does not grow in a dimension ends at its minimum there, so it is final as soon
    // as that is known.
    if (data.minimum.widthSet && data.horzGrow == 0 && turnOn(data.widthFinal))
        changed = true;
    if (data.minimum.heightSet && data.vertGrow == 0 && turnOn(data.heightFinal))
        changed = true;
    // Across the direction there is nothing to share: any grow factor other than 0 stretches to
    // the full offered size. With 200 offered, a minimum of 80 becomes 200, while 250 stays 250.
    if (!isHorizontal() && data.minimum.widthSet) {
        if (data.horzGrow != 0 && data.size.width < m_offered.width)
            data.size.width = m_offered.width;
        if (m_offered.widthSet && turnOn(data.widthFinal))
            changed = true;
    } else if (isHorizontal() && data.minimum.heightSet) {
        if (data.vertGrow != 0 && data.size.height < m_offered.height)
            data.size.height = m_offered.height;
        if (m_offered.heightSet && turnOn(data.heightFinal))
            changed = true;
    }
    // Other items can have one dimension set before the other. A flexible item waits until both
    // are final, because fitSize() is given the two together.
    if (!data.flexible || (data.widthFinal && data.heightFinal)) {
        if (data.widthFinal && turnOn(data.size.widthSet))
            changed = true;
        if (data.heightFinal && turnOn(data.size.heightSet))
            changed = true;
        if (data.flexible) {
            SLayoutSize fitted = data.size;
            data.item->fitSize(fitted);
            data.size = {fitted.width, fitted.height, true, true};
            changed = true;
        }
    }
    return changed;
}

// Shares the free room among the growing items that are not final and tells whether any became
// final. With 100 offered and three items of minimum 10 and factor 1, 70 are free: each share is
// 23, the pixel left over goes to the first, and the sizes are 34, 33 and 33.
bool CGrowLayout::distribute()
{
    const bool horizontal = isHorizontal();
    std::vector<SLayoutData*> growing;
    int64_t used = 0;
    for (SLayoutData& data : m_items) {
        const bool mainFinal = horizontal ? data.widthFinal : data.heightFinal;
        if (mainFinal) {
            data.mainSize = mainOf(data.size, horizontal);
        } else {
            // Starts from the minimum rather than from the size of an earlier round, so repeated
            // calls do not add the free room twice.
            data.mainSize = mainOf(data.minimum, horizontal);
            if (data.mainGrow > 0)
                growing.push_back(&data);
        }
        used += data.mainSize;
    }
    // Largest factor first; equal factors stay in item order.
    std::stable_sort(growing.begin(), growing.end(),
                     [](const SLayoutData* a, const SLayoutData* b) { return a->mainGrow > b->mainGrow; });
    // Negative when the minimums need more than is offered; the growing items then keep their
    // minimum.
    const int64_t free = int64_t{mainOf(m_offered, horizontal)} - used;
    double growSum = 0;
    for (const SLayoutData* data : growing)
        growSum += data->mainGrow;
    if (growSum > 0 && free > 0) {
        int64_t left = free;
        for (SLayoutData* data : growing) {
            // Cut to whole pixels and always taken from the full free room, so the order of the
            // items does not affect the shares.
            const auto share = static_cast<int32_t>(data->mainGrow / growSum * static_cast<double>(free));
            data->mainSize += share;
            left -= share;
        }
        assert(left >= 0 && "availSpace>=0");
        // Hands out what the cutting left over, one pixel at a time, beginning with the largest
        // factor.
        while (left > 0) {
            for (auto entry = growing.begin(); entry != growing.end() && left > 0; ++entry, --left)
                ++(*entry)->mainSize;
        }
    }
    bool turned = false;
    for (SLayoutData* data : growing) {
        mainOf(data->size, horizontal) = data->mainSize;
        // While the offered size is not set itself, the shares are provisional and are worked out
        // again later.
        if (mainSetOf(m_offered, horizontal) && turnOn(horizontal ? data->widthFinal : data->heightFinal))
            turned = true;
    }
    return turned;
}

// Lets flexible items shrink within the size they were given. A size of 100 x 50 with the answer
// 80 x 60 becomes 80 x 50.
bool CGrowLayout::fitFlexibleItems()
{
    bool changed = false;
    for (SLayoutData& data : m_items) {
        if (!data.flexible || !data.widthFinal || !data.heightFinal)
            continue;
        SLayoutSize answer = data.size;
        data.item->fitSize(answer);
        // A dimension that is set is kept. As both are set below, a second call finds no
        // difference, which ends the rounds in runPass().
        answer.width = data.size.widthSet ? data.size.width : std::min(answer.width, data.size.width);
        answer.height = data.size.heightSet ? data.size.height : std::min(answer.height, data.size.height);
        if (answer.width != data.size.width || answer.height != data.size.height)
            changed = true;
        data.size = {answer.width, answer.height, true, true};
    }
    return changed;
}

void CGrowLayout::reset()
{
    for (SLayoutData& data : m_items)
        data.item->resetLayout();
    m_items.clear();
    dropCachedLimits();
}

void CGrowLayout::setPosition(CPoint position)
{
    const bool horizontal = isHorizontal();
    int32_t along = (horizontal ? position.x + m_originOffset.x : position.y + m_originOffset.y);
    const int32_t acrossStart = horizontal ? position.y + m_originOffset.y : position.x + m_originOffset.x;
    const int32_t room = horizontal ? m_offered.height : m_offered.width;
    for (SLayoutData& data : m_items) {
        const int32_t crossSize = horizontal ? data.size.height : data.size.width;
        // Alignment 0 is the start, 1 the end: room 100, size 40 and alignment 0.5 give an inset
        // of 30. An item larger than the room gets a negative inset if its alignment is above 0.
        const auto inset = static_cast<int32_t>(static_cast<double>(room - crossSize) * data.crossAlign);
        const int32_t across = acrossStart + inset;
        data.item->setLayoutPosition(horizontal ? CPoint{along, across} : CPoint{across, along});
        along += mainOf(data.size, horizontal);
    }
    // The items are needed for one placement only; placing again takes a new invalidate() and
    // update().
    m_items.clear();
    dropCachedLimits();
}

// Only stores the room; update() shares it out. The set flags matter too, as growing items become
// final only in a dimension that is set here.
void CGrowLayout::setSize(const SLayoutSize& size)
{
    m_offered = size;
}

SLayoutSize CGrowLayout::getSize() const
{
    return m_offered;
}

// Adds the items' limits along the direction and takes the largest across it: 30 x 10 and 50 x 20
// in a row give 80 x 20. Asks the client directly, so it also works when no items have been
// collected.
SLayoutSize CGrowLayout::getSizeLimit(int32_t type)
{
    if (!isSizeType(type))
        return {0, 0, true, true};
    const auto index = static_cast<size_t>(type);
    if (m_cachedLimitValid[index])
        return m_cachedLimits[index];
    SLayoutSize total{0, 0, true, true};
    const int32_t count = m_client ? m_client->getItemCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const SLayoutSize limit = getLinkedSizeLimit(*m_client->getItem(i), type);
        if (isHorizontal()) {
            total.width += limit.width;
            total.height = std::max(total.height, limit.height);
        } else {
            total.width = std::max(total.width, limit.width);
            total.height += limit.height;
        }
        // One unknown item limit makes the total unknown in that dimension.
        total.widthSet = total.widthSet && limit.widthSet;
        total.heightSet = total.heightSet && limit.heightSet;
    }
    m_cachedLimits[index] = total;
    m_cachedLimitValid[index] = true;
    return total;
}

// Inside another grow layout this one takes the size it is given, so fitSize() leaves its argument
// alone.
bool CGrowLayout::isFlexible()
{
    return false;
}

void CGrowLayout::fitSize(SLayoutSize&)
{
}

void CGrowLayout::layout(const CRect& rect)
{
    invalidate();
    setSize({rect.width, rect.height, true, true});
    int32_t updates = 0;
    // update() is called again after each change, until it reports none or maxPasses is reached.
    while (updates < maxPasses && update(false))
        ++updates;
    assert(updates < maxPasses && "layout: the grow layout did not settle");
    setPosition({rect.x, rect.y});
}

void CGrowLayout::dropCachedLimits()
{
    // Clears the flags only; the old totals remain but are not read until they are computed anew.
    m_cachedLimitValid = {};
}

P<ILayout> createGrowLayout(int32_t direction)
{
    return adopt(new CGrowLayout(direction));
}

}
