// The core life cycle and the choice of window system: a window has a core
// exactly while it is connected, through parents with cores, to a frame
// window that has one.
#include "korvo/gui/window/CWindow.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

#include <cassert>
#include <utility>

namespace korvo::gui {

PC<ICoreWindow> CWindow::getHostCoreConst() const
{
    return m_core ? PC<ICoreWindow>(m_core->getHostCore()) : PC<ICoreWindow>();
}

P<ICoreWindow> CWindow::getHostCore()
{
    return m_core ? m_core->getHostCore() : P<ICoreWindow>();
}

PC<ICoreWindow> CWindow::getPlatformCoreConst() const
{
    return m_core ? PC<ICoreWindow>(m_core->getPlatformCore()) : PC<ICoreWindow>();
}

P<ICoreWindow> CWindow::getPlatformCore()
{
    return m_core ? m_core->getPlatformCore() : P<ICoreWindow>();
}

bool CWindow::hasCore() const
{
    return bool(m_core);
}

void CWindow::releaseCore()
{
    doReleaseCore();
}

void CWindow::ensureCore()
{
    doEnsureCore();
}

void CWindow::detachCore()
{
    doReleaseCore();
}

void CWindow::recreateCore()
{
    // A window that runs on the system set for it alone does not depend on its parent's choice, so
    // it keeps its core. One that inherited its system has a null m_windowSystem and goes on to be
    // rebuilt.
    if (!m_core || m_effectiveWindowSystem == m_windowSystem)
        return;
    doReleaseCore();
    doEnsureCore();
}

void CWindow::doEnsureCore()
{
    // Calling this again is harmless: an existing core is kept, and without a parent that has a
    // core nothing happens until that parent reaches this window through createChildCores.
    if (m_core || !m_parent || !m_parent->hasCore())
        return;
    const P<IWindowSystem> windowSystem = m_windowSystem ? m_windowSystem : m_parent->getChildrenWindowSystem();
    createCoreFrom(windowSystem.get());
}

void CWindow::createCoreFrom(IWindowSystem* windowSystem)
{
    if (m_core)
        return;
    const P<IWindow> self(this);
    // The new system is stored before createCore runs because getCoreWindowFactory reads it from
    // m_effectiveWindowSystem. The old value is kept for the case that createCore throws.
    P<IWindowSystem> previousEffective = std::exchange(m_effectiveWindowSystem, P<IWindowSystem>(windowSystem));
    try {
        createCore();
    } catch (...) {
        // No core was made: the window system stays as it was.
        m_effectiveWindowSystem = std::move(previousEffective);
        throw;
    }
    assert(m_core && "createCore: the kind made no core");
    // Children can only follow now: their doEnsureCore asks this window for hasCore and would
    // return early before m_core is set.
    createChildCores();
}

void CWindow::createChildCores()
{
    const P<IWindow> self(this);
    callOnChildrenLastFirst(&IWindow::ensureCore);
    if (const P<IWindowMenu> menu = m_menu)
        menu->ensureCore();
    // Listeners hear of the link when the children and the menu have had their turn.
    // releaseChildCores goes the other way and tells them first, while the cores still exist.
    notifyDisplayLinkListeners(&IWindowDisplayLinkListener::windowLinked);
}

void CWindow::doReleaseCore()
{
    if (!m_core)
        return;
    const P<IWindow> self(this);
    releaseChildCores();
    deleteCore();
}

void CWindow::releaseChildCores()
{
    const P<IWindow> self(this);
    notifyDisplayLinkListeners(&IWindowDisplayLinkListener::windowUnlinked);
    callOnChildrenLastFirst(&IWindow::releaseCore);
    if (const P<IWindowMenu> menu = m_menu)
        menu->releaseCore();
}

void CWindow::callOnChildrenLastFirst(void (IWindow::*call)())
{
    // A call may take children away; each is held while it runs.
    for (int32_t i = m_children->getSize() - 1; i >= 0; --i) {
        // The size is read again because a call may have removed several children. With five
        // children, if the call for index 4 leaves two, indexes 3 and 2 are skipped and the walk
        // goes on at 1.
        if (i < m_children->getSize()) {
            const P<IWindow> child(childAt(i));
            (child.get()->*call)();
        }
    }
}

void CWindow::deleteCore()
{
    if (!m_core)
        return;
    // What the user typed into the core outlives it.
    m_text = m_core->getText();
    // The core leaves the member first and is let go at the end of the scope, so code that runs
    // during its release already finds the window without a core.
    const P<ICoreWindow> core = std::move(m_core);
}

void CWindow::setCore(ICoreWindow* core)
{
    m_core = core;
}

// Needs an effective window system, which createCoreFrom sets before it calls createCore; without
// one it throws instead of returning null.
P<IBase> CWindow::getCoreWindowFactory(const char* key) const
{
    if (!m_effectiveWindowSystem)
        throw CNoSuchObjectError(
            localize(String::fromLatin1Literal("korvo.gui.CWindow.noWindowSystem"),
                     String::fromLatin1Literal("No window system is available for this window.")));
    return m_effectiveWindowSystem->getCoreWindowFactory(String::fromLatin1Literal(key));
}

void CWindow::setWindowSystem(IWindowSystem* windowSystem)
{
    if (windowSystem == m_windowSystem.get())
        return;
    const P<IWindow> self(this);
    // The old core has to go before the new system is stored, since doEnsureCore does nothing
    // while a core exists. Without a connected parent the choice is just remembered for the next
    // core.
    doReleaseCore();
    m_windowSystem = windowSystem;
    doEnsureCore();
}

P<IWindowSystem> CWindow::getWindowSystem() const
{
    return m_windowSystem;
}

P<IWindowSystem> CWindow::getEffectiveWindowSystem() const
{
    return m_effectiveWindowSystem;
}

void CWindow::setChildWindowSystem(IWindowSystem* windowSystem)
{
    if (windowSystem == m_childWindowSystem.get())
        return;
    m_childWindowSystem = windowSystem;
    if (!m_core)
        return;
    const P<IWindow> self(this);
    // This window's own core stays. Only the children are asked to rebuild, and those with a
    // system of their own in use ignore the call.
    callOnChildrenLastFirst(&IWindow::recreateCore);
}

P<IWindowSystem> CWindow::getChildWindowSystem() const
{
    return m_childWindowSystem;
}

P<IWindowSystem> CWindow::getChildrenWindowSystem() const
{
    return doGetChildrenWindowSystem();
}

P<IWindowSystem> CWindow::doGetChildrenWindowSystem() const
{
    // The choice passes down the tree: a child without its own system takes this answer as its
    // effective system and hands it on to its children, unless a window on the way sets another
    // one for them.
    return m_childWindowSystem ? m_childWindowSystem : m_effectiveWindowSystem;
}

}
