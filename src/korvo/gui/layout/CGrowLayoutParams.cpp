/*
 * Holds the growth factors and size links that a layout reads for one item, on top of the
 * alignment kept by the base class. Growth values pass through one check on their way in, from the
 * constructor and the setters alike, so a stored factor is finite and not negative. The links sit
 * in a shared holder object that owns them, and they can be dropped singly, by target or all at
 * once.
 */
#include "korvo/gui/layout/CGrowLayoutParams.h"

#include "korvo/Errors.h"
#include "korvo/gui/layout/LayoutItem.h"

#include <cmath>

namespace korvo::gui {

namespace {

// A factor shares out room: a finite value of 0 or more.
double checkedGrow(double grow, const char* method)
{
    // The finite test has to be there for NaN, since NaN < 0 is false and would pass the second
    // test. Zero is allowed and means no growth.
    if (!std::isfinite(grow) || grow < 0)
        throw CInvalidArgError(String::fromLatin1Literal("grow factor not finite or below 0"),
                               String::fromLatin1(method));
    return grow;
}

}

CGrowLayoutParams::CGrowLayoutParams(double horzGrow, double vertGrow, double horzAlign, double vertAlign)
    : CLayoutParams(horzAlign, vertAlign)
    , m_horzGrow(checkedGrow(horzGrow, "korvo::gui::CGrowLayoutParams::CGrowLayoutParams"))
    , m_vertGrow(checkedGrow(vertGrow, "korvo::gui::CGrowLayoutParams::CGrowLayoutParams"))
    , m_links(adopt(new Links))
{
}

// Takes only the alignment from the argument; both growth factors start at 0 and the link list
// starts empty.
CGrowLayoutParams::CGrowLayoutParams(const ILayoutParams& alignment)
    : CGrowLayoutParams(0, 0, alignment.getHorzAlign(), alignment.getVertAlign())
{
}

void CGrowLayoutParams::setHorzGrow(double grow)
{
    m_horzGrow = checkedGrow(grow, "korvo::gui::CGrowLayoutParams::setHorzGrow");
}

double CGrowLayoutParams::getHorzGrow() const
{
    return m_horzGrow;
}

void CGrowLayoutParams::setVertGrow(double grow)
{
    m_vertGrow = checkedGrow(grow, "korvo::gui::CGrowLayoutParams::setVertGrow");
}

double CGrowLayoutParams::getVertGrow() const
{
    return m_vertGrow;
}

void CGrowLayoutParams::setGrow(double horizontal, double vertical)
{
    // Both are checked before either changes.
    const double horzGrow = checkedGrow(horizontal, "korvo::gui::CGrowLayoutParams::setGrow");
    // With factors 1 and 1, setGrow(2, -1) throws here while m_horzGrow is still 1, so a failed
    // call leaves the old pair.
    m_vertGrow = checkedGrow(vertical, "korvo::gui::CGrowLayoutParams::setGrow");
    m_horzGrow = horzGrow;
}

void CGrowLayoutParams::addSizeLink(IGrowLayoutSizeLink* link)
{
    m_links->m_array.add(P<IGrowLayoutSizeLink>(link));
}

bool CGrowLayoutParams::removeSizeLink(IGrowLayoutSizeLink* link)
{
    return m_links->remove(P<IGrowLayoutSizeLink>(link));
}

void CGrowLayoutParams::removeSizeLinksOf(const ILayoutItem* item)
{
    // Walks from the end so that taking an entry out does not shift those still to be looked at. A
    // null item matches links whose target has been destroyed, as their getTarget gives null.
    for (int32_t i = m_links->m_array.m_nSize - 1; i >= 0; --i) {
        // Letting go of a link at the end of a pass can run other code that shortens the list, so
        // the index is tested again.
        if (i >= m_links->m_array.m_nSize)
            continue;
        const P<IGrowLayoutSizeLink> link = m_links->m_array.getAt(i);
        if (link->getTarget().get() == item) {
            const P<IGrowLayoutSizeLink> removed = m_links->m_array.takeAt(i);
            m_links->releaseTail(1);
        }
    }
}

void CGrowLayoutParams::removeAllSizeLinks()
{
    m_links->removeAll();
}

int32_t CGrowLayoutParams::getSizeLinkCount() const
{
    return m_links->m_array.m_nSize;
}

PC<IGrowLayoutSizeLink> CGrowLayoutParams::getSizeLinkConst(int32_t index) const
{
    return m_links->m_array.getAt(index);
}

P<IGrowLayoutSizeLink> CGrowLayoutParams::getSizeLink(int32_t index)
{
    return m_links->m_array.getAt(index);
}

P<IGrowLayoutParams> createGrowLayoutParams(int32_t horzGrow, int32_t vertGrow)
{
    return adopt(new CGrowLayoutParams(horzGrow, vertGrow, 0, 0));
}

}
