// Children and parent: the children array (added order), the stacking-order
// array (topmost last), the parent pointer and the search by ID.
#include "korvo/gui/window/CWindow.h"

#include <cassert>

namespace korvo::gui {

IWindow* CWindow::childAt(int32_t index) const
{
    // Only windows come into the array (addChild).
    return dynamic_cast<IWindow*>(const_cast<CArray&>(*m_children).getAt(index));
}

// A null group means the window itself takes the child into its layout. The child goes to the end
// of both arrays, so it starts out topmost.
void CWindow::addChild(IWindow* child, ILayoutGroup* group)
{
    // Held through the move: the old parent's arrays may own the only references, and
    // removeFromParent drops them.
    const P<IWindow> keptChild(child);
    const bool alreadyChild = m_children->contains(child);
    assert(!alreadyChild && "addChild: the window is a child already");
    if (alreadyChild)
        return;
    // Out of the old parent and its group first: leaving them later would
    // take the child out of the new group instead.
    child->removeFromParent();
    m_children->add(keptChild);
    m_zOrder->add(keptChild);
    (group ? group : this)->addItem(child, nullptr);
    // Comes last because setParent may create the child's core at once, if this window has one. By
    // then the child has its place in both arrays and in its group.
    child->setParent(this);
}

bool CWindow::removeChild(IWindow* child)
{
    if (!child || !m_children->contains(child))
        return false;
    const P<IWindow> keptChild(child);
    const P<ILayoutGroup> group = child->getParentGroup();
    // The child gives up its core and parent pointer while it still stands in the arrays and in
    // its group.
    child->clearParent(this);
    if (group)
        group->removeItem(child);
    m_children->remove(child);
    m_zOrder->remove(child);
    return true;
}

void CWindow::removeAllChildren()
{
    const P<IWindow> self(this);
    // Index 0 is read anew each round because removeChild shortens the array: A, B, C leave as A,
    // then B, then C.
    while (m_children->getSize() > 0)
        removeChild(childAt(0));
}

P<IWindow> CWindow::findChildByID(const String& id, bool recursive)
{
    return P<IWindow>(const_cast<IWindow*>(findChildIn(id, recursive)));
}

PC<IWindow> CWindow::findChildByIDConst(const String& id, bool recursive) const
{
    return PC<IWindow>(findChildIn(id, recursive));
}

// Direct children are checked before any subtree. If the children are A and X, and A holds another
// X, the direct X is found although A comes first. The result is a bare pointer, which the public
// methods wrap in a counted one.
const IWindow* CWindow::findChildIn(const String& id, bool recursive) const
{
    const int32_t count = m_children->getSize();
    for (int32_t i = 0; i < count; ++i) {
        const IWindow* child = childAt(i);
        if (child->getID().equals(id))
            return child;
    }
    if (!recursive)
        return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        if (const PC<IWindow> found = childAt(i)->findChildByIDConst(id, true))
            return found.get();
    }
    return nullptr;
}

P<IConstEnum> CWindow::enumChildrenConst() const
{
    return m_children->getConstEnum();
}

P<IEnum> CWindow::enumChildren()
{
    return m_children->getEnum();
}

P<IConstEnum> CWindow::enumZOrderConst() const
{
    return m_zOrder->getConstEnum();
}

P<IEnum> CWindow::enumZOrder()
{
    return m_zOrder->getEnum();
}

P<IArray> CWindow::enumZOrderArray()
{
    return m_zOrder;
}

PC<IArray> CWindow::enumZOrderArrayConst() const
{
    return PC<IArray>(m_zOrder.get());
}

PC<IWindow> CWindow::getParentConst() const
{
    return PC<IWindow>(m_parent);
}

P<IWindow> CWindow::getParent()
{
    return P<IWindow>(m_parent);
}

void CWindow::removeFromParent()
{
    // The parent's arrays may hold the last reference.
    const P<IWindow> self(this);
    removeFromGroup();
    // A local copy is needed because removeChild calls back into clearParent, which empties
    // m_parent.
    if (IWindow* parent = m_parent) {
        parent->removeChild(this);
        m_parent = nullptr;
    }
}

void CWindow::setParent(IWindow* parent)
{
    const P<IWindow> self(this);
    if (m_parent && m_parent != parent)
        removeFromParent();
    m_parent = parent;
    doEnsureCore();
}

void CWindow::clearParent(IWindow* parent)
{
    // Only the current parent can cut the link; a call for another window changes nothing.
    if (parent != m_parent)
        return;
    doReleaseCore();
    m_parent = nullptr;
}

// Moves the child to the end of the stacking order: A, B, C becomes B, C, A when A is raised. The
// children array keeps its added order. The answer is false for a window that is not in the
// stacking order.
bool CWindow::raiseChild(IWindow* child)
{
    const int32_t index = m_zOrder->indexOf(child);
    if (index < 0)
        return false;
    const P<IBase> raised(child);
    m_zOrder->removeAt(index);
    m_zOrder->add(raised);
    return true;
}

}
