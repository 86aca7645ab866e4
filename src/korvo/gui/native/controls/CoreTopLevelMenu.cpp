// Menu bars and context menus: the command ids of every item below them
// and the enabling of their direct entries.
#include "korvo/gui/native/controls/CoreMenus.h"

#include "korvo/Cast.h"
#include "korvo/gui/window/Window.h"

namespace korvo::gui::win32 {

CCoreTopLevelMenu::CCoreTopLevelMenu(IMenu* front, HMENU menu) : CCoreMenu(front, menu)
{
}

// The counter only goes up, so an id given back by releaseCommandId is not handed to another item.
int32_t CCoreTopLevelMenu::allocateCommandId(IMenuItem* item)
{
    const int32_t id = m_nextCommandId++;
    m_items.add(ItemRecord{item, id});
    return id;
}

// True means the item had a command id, which is now free of it. An item without one is taken out
// of the direct children instead.
bool CCoreTopLevelMenu::releaseCommandId(IMenuItem* item)
{
    for (int32_t i = 0; i < m_items.m_nSize; ++i) {
        if (m_items.getAt(i).item == item) {
            m_items.takeAt(i);
            return true;
        }
    }
    removeChild(item);
    return false;
}

void CCoreTopLevelMenu::addChild(IMenuElement* element)
{
    m_children.add(ChildRecord{element, false});
    // Calls the base version directly: while the front is disabled, this class's doSetItemEnabled
    // would only make a note and leave the native entry enabled.
    if (!getFront()->isEnabled())
        CCoreMenu::doSetItemEnabled(element, false);
}

void CCoreTopLevelMenu::removeChild(IMenuElement* element)
{
    const int32_t index = childIndexOf(element);
    if (index >= 0)
        m_children.takeAt(index);
}

void CCoreTopLevelMenu::commandChosen(int32_t id)
{
    for (int32_t i = 0; i < m_items.m_nSize; ++i) {
        if (m_items.getAt(i).id == id) {
            // The item is held for the length of the call, as whatever fireChosen sets off may
            // release it. The loop is left right after, since m_items may have changed as well.
            const P<IMenuItem> item(m_items.getAt(i).item);
            item->fireChosen();
            return;
        }
    }
}

void CCoreTopLevelMenu::setItemEnabled(IMenuElement* element, bool enabled)
{
    doSetItemEnabled(element, enabled);
}

// Disabling notes in reenable which children were enabled, and enabling brings back only those.
// With A enabled and B disabled, a round of disabling and enabling returns A and leaves B
// disabled.
void CCoreTopLevelMenu::doSetEnabled(bool enabled)
{
    for (int32_t i = 0; i < m_children.m_nSize; ++i) {
        ChildRecord& child = m_children.getAt(i);
        if (enabled && child.reenable) {
            child.reenable = false;
            CCoreMenu::doSetItemEnabled(child.element, true);
        } else if (!enabled && child.element->isEnabled()) {
            child.reenable = true;
            CCoreMenu::doSetItemEnabled(child.element, false);
        }
    }
}

void CCoreTopLevelMenu::doSetItemEnabled(IMenuElement* element, bool enabled)
{
    if (getFront()->isEnabled()) {
        CCoreMenu::doSetItemEnabled(element, enabled);
        return;
    }
    // While the whole menu is disabled, the wish is only recorded; doSetEnabled(true) carries it
    // out. Elements that are not direct children have no record and are passed over.
    const int32_t index = childIndexOf(mustCast<IMenuElement>(element));
    if (index >= 0)
        m_children.getAt(index).reenable = enabled;
}

int32_t CCoreTopLevelMenu::childIndexOf(const IMenuElement* element) const
{
    for (int32_t i = 0; i < m_children.m_nSize; ++i) {
        if (m_children.getAt(i).element == element)
            return i;
    }
    return -1;
}

CCoreWindowMenu::CCoreWindowMenu(IWindowMenu* front, HMENU menu) : CCoreTopLevelMenu(front, menu), m_bar(front)
{
    if (const HWND window = hostWindow())
        SetMenu(window, menu);
}

CCoreWindowMenu::~CCoreWindowMenu()
{
    const HWND window = hostWindow();
    // The bar is taken off only if the window still shows this very menu, so another menu set in
    // the meantime stays.
    if (window && GetMenu(window) == getHMENU())
        SetMenu(window, nullptr);
}

void CCoreWindowMenu::menuChanged()
{
    // Windows does not redraw a menu bar by itself when its entries change after the window was
    // made.
    if (const HWND window = hostWindow())
        DrawMenuBar(window);
}

// Gives null when the bar has no window or the window's core is not a Win32 one; the callers then
// leave the native side alone.
HWND CCoreWindowMenu::hostWindow() const
{
    const P<IWindow> window = m_bar->getWindow();
    if (!window)
        return nullptr;
    const P<ICoreWindow> host = window->getHostCore();
    const IWin32CoreWindow* core = cast<IWin32CoreWindow>(host.get());
    return core ? core->getHWND() : nullptr;
}

CCorePopupMenu::CCorePopupMenu(IMenu* front, HMENU menu) : CCoreTopLevelMenu(front, menu)
{
}

void CCorePopupMenu::menuChanged()
{
}

// The point is relative to the client area of the window, while TrackPopupMenu wants screen
// coordinates. TPM_RETURNCMD makes the call wait and return the chosen id instead of posting a
// command to the window, so commandChosen is called here. An id of 0 means that nothing was
// chosen.
int32_t CCorePopupMenu::show(IWindow* window, CPoint point)
{
    const P<ICoreWindow> host = window->getHostCore();
    const HWND owner = mustCast<IWin32CoreWindow>(host.get())->getHWND();
    POINT screen{point.x, point.y};
    ClientToScreen(owner, &screen);
    const auto chosen = static_cast<int32_t>(
        TrackPopupMenu(getHMENU(), TPM_NONOTIFY | TPM_RETURNCMD, screen.x, screen.y, 0, owner, nullptr));
    if (chosen != 0)
        commandChosen(chosen);
    return chosen;
}

}
