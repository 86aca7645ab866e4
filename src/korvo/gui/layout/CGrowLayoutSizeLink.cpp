/*
 * Ties the size of one layout item to that of another and builds rings of such ties. A link holds
 * its target by plain pointer and registers as a destruct listener, so the pointer turns null when
 * a watched target dies. linkGrowLayoutSizes stores the links in the grow parameters of each item,
 * creating those parameters where needed.
 */
#include "korvo/gui/layout/CGrowLayoutSizeLink.h"

#include "korvo/Array.h"
#include "korvo/Cast.h"
#include "korvo/gui/layout/CGrowLayoutParams.h"
#include "korvo/gui/layout/CLayoutGroup.h"
#include "korvo/gui/layout/CLayoutSpace.h"
#include "korvo/gui/layout/LayoutItem.h"
#include "korvo/gui/window/Window.h"

namespace korvo::gui {

CGrowLayoutSizeLink::CGrowLayoutSizeLink(ILayoutItem* target, int32_t dimensions, int32_t sizeTypes)
    : m_target(target)
    , m_dimensions(dimensions)
    , m_sizeTypes(sizeTypes)
{
    watchTarget(true);
}

CGrowLayoutSizeLink::~CGrowLayoutSizeLink()
{
    watchTarget(false);
}

int32_t CGrowLayoutSizeLink::getSizeTypes() const
{
    return m_sizeTypes;
}

int32_t CGrowLayoutSizeLink::getDimensions() const
{
    return m_dimensions;
}

P<ILayoutItem> CGrowLayoutSizeLink::getTarget()
{
    return P<ILayoutItem>(m_target);
}

// The listener interface hands over an IBase, so the object is cast to the type of m_target before
// the pointers are compared. Once cleared, the destructor has no listener left to remove.
void CGrowLayoutSizeLink::objectDestroyed(IBase* object)
{
    if (cast<ILayoutItem>(object) == m_target)
        m_target = nullptr;
}

// Adding and removing go through the same type tests, so a link leaves the same list it joined. A
// null target, given at the start or cleared later, makes this a no-op.
void CGrowLayoutSizeLink::watchTarget(bool watch)
{
    if (!m_target)
        return;
    if (IWindow* window = cast<IWindow>(m_target)) {
        if (watch)
            window->addDestructListener(this);
        else
            window->removeDestructListener(this);
    } else if (CLayoutSpace* space = dynamic_cast<CLayoutSpace*>(m_target)) {
        if (watch)
            space->addDestructListener(this);
        else
            space->removeDestructListener(this);
    } else if (CLayoutGroup* group = dynamic_cast<CLayoutGroup*>(m_target)) {
        if (watch)
            group->addGroupDestructListener(this);
        else
            group->removeGroupDestructListener(this);
    }
}

namespace {

P<IGrowLayoutParams> growParamsOf(ILayoutItem& item)
{
    const P<ILayoutParams> params = item.getLayoutParams();
    if (const P<IGrowLayoutParams> growParams{cast<IGrowLayoutParams>(params.get())})
        return growParams;
    // Plain parameters are replaced by grow parameters with the same alignment: an item aligned at
    // 0.5 keeps 0.5 and gets growth 0.
    const P<IGrowLayoutParams> made =
        params ? adopt(new CGrowLayoutParams(*params)) : adopt(new CGrowLayoutParams(0, 0, 0, 0));
    // The new object must become the item's own, or links added by the caller would be lost with
    // it.
    item.setLayoutParams(made.get());
    return made;
}

}

void linkGrowLayoutSizes(IArray* items, int32_t dimensions)
{
    const int32_t count = items->getSize();
    // A single item would only link to itself.
    if (count < 2)
        return;
    // Each item links to the next, the last to the first; each is cast once.
    ILayoutItem* const first = mustCast<ILayoutItem>(items->getAt(0));
    ILayoutItem* item = first;
    for (int32_t i = 0; i < count; ++i) {
        // For items A, B and C the links are A to B, B to C and C to A. A second call on the same
        // items adds a second set, as addSizeLink does not look for duplicates.
        ILayoutItem* const next = i + 1 < count ? mustCast<ILayoutItem>(items->getAt(i + 1)) : first;
        const P<IGrowLayoutSizeLink> link =
            adopt(new CGrowLayoutSizeLink(next, dimensions, sizeLinkMinimum | sizeLinkPreferred));
        growParamsOf(*item)->addSizeLink(link.get());
        item = next;
    }
}

}
