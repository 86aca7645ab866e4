/*
 * Gives a menu element its parent link and the life cycle of its core. Setting a parent leads to
 * doEnsureCore, which makes a core only if canCreateCore agrees; clearing the parent leads to
 * doReleaseCore. Both do nothing when the core is already there or already gone, so repeated calls
 * do no harm.
 */
#include "korvo/gui/menu/CMenuElementBase.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/window/WindowSystemTable.h"

namespace korvo::gui {

void CMenuElementBase::setEnabled(bool enabled)
{
    if (m_core)
        m_core->setEnabled(enabled);
    m_enabled = enabled;
}

bool CMenuElementBase::isEnabled() const
{
    return m_enabled;
}

PC<IMenu> CMenuElementBase::getParentMenuConst() const
{
    return PC<IMenu>(m_parentMenu);
}

P<IMenu> CMenuElementBase::getParentMenu()
{
    return P<IMenu>(m_parentMenu);
}

void CMenuElementBase::setUserData(IBase* userData)
{
    m_userData = userData;
}

P<IBase> CMenuElementBase::getUserData() const
{
    return m_userData;
}

void CMenuElementBase::setParentMenu(IMenu* menu)
{
    if (m_parentMenu) {
        // The old menu's list may hold the last reference, and the element is still used after its
        // removal. A CMenuBase calls clearParentMenu from removeElement, which releases the old
        // core before the new parent is set.
        const P<IMenuElement> self(this);
        P<IMenu>(m_parentMenu)->removeElement(this);
    }
    m_parentMenu = menu;
    doEnsureCore();
}

void CMenuElementBase::clearParentMenu(IMenu* menu)
{
    // A menu that is not the parent cannot cut the link to the one that is.
    if (menu != m_parentMenu)
        return;
    doReleaseCore();
    m_parentMenu = nullptr;
}

void CMenuElementBase::removeFromParentMenu()
{
    if (m_parentMenu)
        P<IMenu>(m_parentMenu)->removeElement(this);
}

bool CMenuElementBase::hasCore() const
{
    return static_cast<bool>(m_core);
}

void CMenuElementBase::releaseCore()
{
    doReleaseCore();
}

void CMenuElementBase::ensureCore()
{
    doEnsureCore();
}

PC<ICoreMenuElement> CMenuElementBase::getCoreConst() const
{
    return m_core;
}

P<ICoreMenuElement> CMenuElementBase::getCore()
{
    return m_core;
}

void CMenuElementBase::doEnsureCore()
{
    if (m_core || !canCreateCore())
        return;
    // The order matters: a child's canCreateCore asks whether this element has a core, so
    // createCore must have set it before the children try.
    createCore();
    createChildCores();
}

void CMenuElementBase::doReleaseCore()
{
    if (!m_core)
        return;
    // Children let go of their cores while the core they were made under still exists.
    releaseChildCores();
    destroyCore();
}

void CMenuElementBase::destroyCore()
{
    m_core = nullptr;
}

bool CMenuElementBase::canCreateCore() const
{
    return m_parentMenu && m_parentMenu->hasCore();
}

void CMenuElementBase::releaseChildCores()
{
}

void CMenuElementBase::createChildCores()
{
}

void CMenuElementBase::setCore(ICoreMenuElement* core)
{
    m_core = core;
}

P<IBase> CMenuElementBase::getCoreMenuFactory(const char* key)
{
    if (!defaultWindowSystem)
        throw CNoSuchObjectError(
            localize(String::fromLatin1Literal("korvo.gui.CWindow.noWindowSystem"),
                     String::fromLatin1Literal("No window system is available for this window.")));
    return defaultWindowSystem->getCoreWindowFactory(String::fromLatin1Literal(key));
}

}
