/*
 * A menu that belongs to a window instead of a parent menu, so its core can be made only once the
 * window has one. setWindow and clearWindow set and cut the link; setParentMenu always throws.
 */
#include "korvo/gui/menu/CWindowMenu.h"

#include "korvo/StringLocalizer.h"
#include "korvo/gui/window/Window.h"

namespace korvo::gui {

CWindowMenu::CWindowMenu() : CMenuBase(String())
{
}

void CWindowMenu::setParentMenu(IMenu*)
{
    throw cannotBeSubmenuError(this);
}

PC<IWindow> CWindowMenu::getWindowConst() const
{
    return PC<IWindow>(m_window);
}

P<IWindow> CWindowMenu::getWindow()
{
    return P<IWindow>(m_window);
}

void CWindowMenu::removeFromWindow()
{
    if (!m_window)
        return;
    const P<IWindow> window(m_window);
    // While the window still names this menu, the window has to let go of it; otherwise only the
    // link on this side is left to drop.
    if (window->getMenuConst().get() == static_cast<IWindowMenu*>(this))
        window->setMenu(nullptr);
    else
        m_window = nullptr;
}

void CWindowMenu::setWindow(IWindow* window)
{
    if (m_window)
        removeFromWindow();
    m_window = window;
    ensureCore();
}

void CWindowMenu::clearWindow(IWindow* window)
{
    if (window != m_window)
        return;
    // The core is released before the link to its window is cut.
    doReleaseCore();
    m_window = nullptr;
}

void CWindowMenu::createCore()
{
    const P<ICoreWindowMenu> core =
        getCoreFactory<ICoreWindowMenuFactory>("korvo.gui.CoreWindowMenuFactory")->createCore(this);
    setMenuCore(core.get());
}

bool CWindowMenu::canCreateCore() const
{
    return m_window && m_window->hasCore();
}

CObjectError cannotBeSubmenuError(IWindowMenu* menu)
{
    return CObjectError(menu,
                        localize(String::fromLatin1Literal("korvo.gui.CWindowMenu.CannotBeSubmenu"),
                                 String::fromLatin1Literal("A window menu cannot be a submenu of another menu.")));
}

}
