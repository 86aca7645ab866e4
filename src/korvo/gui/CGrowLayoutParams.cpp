/*
 * Holds the layout parameters of an item that can grow: a factor for each direction, the alignment
 * kept by the base class, and a list of size links. The links sit in an object of their own,
 * created empty by the main constructor, to which the other one delegates. The factors are stored
 * as given, without a range check.
 */
#include "korvo/gui/CGrowLayoutParams.h"

#include "korvo/gui/LayoutItem.h"

namespace korvo::gui {

CGrowLayoutParams::CGrowLayoutParams(double horzGrow, double vertGrow, double horzAlign, double vertAlign)
    : CLayoutParams(horzAlign, vertAlign)
    , m_horzGrow(horzGrow)
    , m_vertGrow(vertGrow)
    , m_links(adopt(new Links))
{
}

// Takes over the alignment only: both factors start at 0 and there are no links.
CGrowLayoutParams::CGrowLayoutParams(const ILayoutParams& alignment)
    : CGrowLayoutParams(0, 0, alignment.getHorzAlign(), alignment.getVertAlign())
{
}

void CGrowLayoutParams::setHorzGrow(double grow)
{
    m_horzGrow = grow;
}

double CGrowLayoutParams::getHorzGrow() const
{
    return m_horzGrow;
}

void CGrowLayoutParams::setVertGrow(double grow)
{
    m_vertGrow = grow;
}

double CGrowLayoutParams::getVertGrow() const
{
    return m_vertGrow;
}

void CGrowLayoutParams::setGrow(double horizontal, double vertical)
{
    m_horzGrow = horizontal;
    m_vertGrow = vertical;
}

void CGrowLayoutParams::addSizeLink(IGrowLayoutSizeLink* link)
{
    m_links->m_array.add(P<IGrowLayoutSizeLink>(link));
}

bool CGrowLayoutParams::removeSizeLink(IGrowLayoutSizeLink* link)
{
    return m_links->remove(P<IGrowLayoutSizeLink>(link));
}

// Removes every link whose target is this very item, compared by address. Going from the end keeps
// a removal from shifting links not yet visited.
void CGrowLayoutParams::removeSizeLinksOf(const ILayoutItem* item)
{
    for (int32_t i = m_links->m_array.m_nSize - 1; i >= 0; --i) {
        // The list may have become shorter by more than one since the last round.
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

// The index goes to the array unchecked here; valid ones run from 0 to getSizeLinkCount() - 1.
PC<IGrowLayoutSizeLink> CGrowLayoutParams::getSizeLinkConst(int32_t index) const
{
    return m_links->m_array.getAt(index);
}

P<IGrowLayoutSizeLink> CGrowLayoutParams::getSizeLink(int32_t index)
{
    return m_links->m_array.getAt(index);
}

// Takes whole factors, unlike the constructor, and sets both alignments to 0.
P<IGrowLayoutParams> createGrowLayoutParams(int32_t horzGrow, int32_t vertGrow)
{
    return adopt(new CGrowLayoutParams(horzGrow, vertGrow, 0, 0));
}

}
