/*
 * Takes up room in a layout without showing anything. Its size limit is either a fixed size or is
 * worked out by a size object against the nearest window above it. It has no children and never
 * adapts, so updating, fitting and raising do nothing, and a layout only gives it a size and then
 * a position. Listeners are told when it is destroyed, which lets size links drop their pointer to
 * it.
 */
#include "korvo/gui/layout/CLayoutSpace.h"

#include "korvo/Cast.h"
#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/window/Window.h"

#include <algorithm>
#include <utility>

namespace korvo::gui {

CLayoutSpace::CLayoutSpace(int32_t width, int32_t height, ILayoutParams* params)
    : m_fixedSize{width, height, true, true}
    , m_layoutParams(params)
{
}

CLayoutSpace::CLayoutSpace(IGUISize* guiSize) : m_guiSize(guiSize)
{
}

CLayoutSpace::~CLayoutSpace()
{
    // A listener may remove itself while it is told.
    const std::vector<IObjectDestructListener*> listeners = std::exchange(m_destructListeners, {});
    // The loop runs over a local copy and the member list is empty, so a removal made from a
    // listener returns false without harm to the loop.
    for (IObjectDestructListener* listener : listeners)
        listener->objectDestroyed(static_cast<ILayoutItem*>(this));
}

void CLayoutSpace::setID(const String& id)
{
    m_id = id;
}

String CLayoutSpace::getID() const
{
    return m_id;
}

void CLayoutSpace::setPosition(CPoint position)
{
    m_rect.x = position.x;
    m_rect.y = position.y;
}

CPoint CLayoutSpace::getPosition() const
{
    return {m_rect.x, m_rect.y};
}

void CLayoutSpace::setSize(CSize size)
{
    m_rect.width = size.width;
    m_rect.height = size.height;
}

CSize CLayoutSpace::getSize() const
{
    return {m_rect.width, m_rect.height};
}

void CLayoutSpace::setRect(const CRect& rect)
{
    m_rect = rect;
}

CRect CLayoutSpace::getRect() const
{
    return m_rect;
}

void CLayoutSpace::invalidateLayout()
{
    // This clears the stored size as well as the flags, but leaves m_rect alone until the next
    // setLayoutPosition.
    m_layoutSize = {0, 0, false, false};
}

bool CLayoutSpace::updateLayout(bool)
{
    // A space has nothing to settle, so it never causes another pass in a layout loop.
    return false;
}

void CLayoutSpace::resetLayout()
{
}

void CLayoutSpace::setLayoutPosition(CPoint position)
{
    // Uses the size from the last setLayoutSize: with 40 by 10 stored, position 5, 5 gives the
    // rectangle 5, 5, 40, 10.
    m_rect = {position.x, position.y, m_layoutSize.width, m_layoutSize.height};
}

void CLayoutSpace::setLayoutSize(const SLayoutSize& size)
{
    m_layoutSize = size;
}

SLayoutSize CLayoutSpace::getLayoutSize() const
{
    return m_layoutSize;
}

SLayoutSize CLayoutSpace::getSizeLimit(int32_t)
{
    // The limit type is ignored, so minimum, preferred and other limits are all the same size.
    if (!m_guiSize)
        return m_fixedSize;
    // Climbs from parent to parent until one is a window, as the size object needs a window to
    // measure with. A space two groups deep in a window takes two steps up through the groups
    // before it gets there.
    for (P<ILayoutGroup> group = getParentGroup(); group;) {
        if (IWindow* window = cast<IWindow>(group.get())) {
            const CSize size = m_guiSize->getSize(window);
            return {size.width, size.height, true, true};
        }
        ILayoutItem* const item = cast<ILayoutItem>(group.get());
        // A group that is not a layout item has no parent to ask, which ends the climb.
        group = item ? item->getParentGroup() : P<ILayoutGroup>();
    }
    // Outside a window there is nothing to measure against, so the space asks for no room.
    return {0, 0, true, true};
}

bool CLayoutSpace::isFlexible()
{
    return false;
}

void CLayoutSpace::fitSize(SLayoutSize&)
{
}

void CLayoutSpace::doLayout()
{
}

void CLayoutSpace::raise()
{
}

void CLayoutSpace::setLayoutParams(ILayoutParams* params)
{
    m_layoutParams = params;
}

PC<ILayoutParams> CLayoutSpace::getLayoutParamsConst() const
{
    return m_layoutParams;
}

P<ILayoutParams> CLayoutSpace::getLayoutParams()
{
    return m_layoutParams;
}

PC<ILayoutGroup> CLayoutSpace::getParentGroupConst() const
{
    return PC<ILayoutGroup>(m_parentGroup);
}

P<ILayoutGroup> CLayoutSpace::getParentGroup()
{
    return P<ILayoutGroup>(m_parentGroup);
}

void CLayoutSpace::removeFromGroup()
{
    if (m_parentGroup)
        m_parentGroup->removeItem(this);
}

void CLayoutSpace::setParentGroup(ILayoutGroup* group)
{
    m_parentGroup = group;
}

void CLayoutSpace::clearParentGroup(ILayoutGroup* group)
{
    // A group that is no longer the parent cannot clear the link, so a space already moved
    // elsewhere keeps its new parent.
    if (m_parentGroup == group)
        m_parentGroup = nullptr;
}

void CLayoutSpace::addDestructListener(IObjectDestructListener* listener)
{
    m_destructListeners.push_back(listener);
}

bool CLayoutSpace::removeDestructListener(IObjectDestructListener* listener)
{
    // Only the first match goes, so each add needs its own remove.
    const auto found = std::find(m_destructListeners.begin(), m_destructListeners.end(), listener);
    if (found == m_destructListeners.end())
        return false;
    m_destructListeners.erase(found);
    return true;
}

}
