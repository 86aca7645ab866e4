// The part every native menu core shares, and the sub menu.
#include "korvo/gui/native/controls/CoreMenus.h"

#include "korvo/Cast.h"
#include "korvo/gui/window/WindowSystemTable.h"
#include "korvo/windows/WideText.h"

#include <string>

namespace korvo::gui::win32 {

namespace {

// The entry form of MENUITEMINFOW: without the item bitmap.
constexpr UINT entryInfoSize = 44;

// The mask selects which fields a call reads or writes; the rest stay zero.
MENUITEMINFOW entryInfo(UINT mask)
{
    MENUITEMINFOW info{};
    info.cbSize = entryInfoSize;
    info.fMask = mask;
    return info;
}

}

// Takes the way through the fronts: the element, its parent menu, that menu's core. An element
// without a parent menu gives null, and the callers then skip their update.
P<IWin32CoreMenu> nativeParentMenu(IMenuElement* element)
{
    const P<IMenu> parent = element->getParentMenu();
    if (!parent)
        return nullptr;
    const P<ICoreMenuElement> core = parent->getCore();
    return P<IWin32CoreMenu>(mustCast<IWin32CoreMenu>(core.get()));
}

// A menu's text and enabled state are shown by its entry in the parent, so both are sent only
// after the parent has been told of the child. A menu without a parent is just registered with the
// window system.
CCoreMenu::CCoreMenu(IMenu* front, HMENU menu)
    : m_front(front)
    , m_menu(menu)
    , m_windowSystem(mustCast<IWin32WindowSystem>(defaultWindowSystem.get()))
{
    m_windowSystem->addMenu(front, menu);
    if (const P<IWin32CoreMenu> parent = nativeParentMenu(front))
        parent->addChild(front);
    doSetEnabled(front->isEnabled());
    CCoreMenu::setText(front->getText());
}

CCoreMenu::~CCoreMenu()
{
    m_windowSystem->removeMenu(m_front);
    // A sub menu's handle may already have gone together with its entry in the parent; m_menu is
    // null then.
    if (m_menu)
        DestroyMenu(m_menu);
}

void CCoreMenu::setEnabled(bool enabled)
{
    doSetEnabled(enabled);
}

void CCoreMenu::setText(const String& text)
{
    if (const P<IWin32CoreMenu> parent = nativeParentMenu(m_front))
        parent->setItemText(m_front, text, String());
}

HMENU CCoreMenu::getHMENU() const
{
    return m_menu;
}

// The front's index doubles as the native position, so the front's list and the native menu have
// to keep the same order. The callers take a negative result as no entry and do nothing.
int32_t CCoreMenu::positionOf(IMenuElement* element) const
{
    return m_front->indexOfElement(element);
}

void CCoreMenu::setItemText(IMenuElement* element, const String& text, const String& shortcutText)
{
    const int32_t position = positionOf(element);
    if (position < 0)
        return;
    // A single ampersand would mark the next letter as the access key. Doubled, it is shown as a
    // character: "Cut & Paste" is sent as "Cut && Paste".
    std::u16string shown = korvo::win32::wideTextOf(text.replaceLatin1("&", "&&"));
    // Windows puts what follows a tab into the shortcut column, so "Copy" and "Ctrl+C" travel as
    // one string.
    if (!shortcutText.isEmpty())
        shown += u'\t' + korvo::win32::wideTextOf(shortcutText);
    MENUITEMINFOW info = entryInfo(MIIM_TYPE);
    info.fType = MFT_STRING;
    // The structure only points at the characters, so shown has to live until the call below
    // returns.
    info.dwTypeData = shown.data();
    // TRUE makes the second argument a position; otherwise it would be taken for a command id.
    SetMenuItemInfoW(m_menu, static_cast<UINT>(position), TRUE, &info);
    menuChanged();
}

void CCoreMenu::setItemId(IMenuElement* element, int32_t id)
{
    const int32_t position = positionOf(element);
    if (position < 0)
        return;
    MENUITEMINFOW info = entryInfo(MIIM_ID);
    info.wID = static_cast<UINT>(id);
    SetMenuItemInfoW(m_menu, static_cast<UINT>(position), TRUE, &info);
    menuChanged();
}

void CCoreMenu::doSetEnabled(bool enabled)
{
    if (const P<IWin32CoreMenu> parent = nativeParentMenu(m_front))
        parent->setItemEnabled(m_front, enabled);
}

void CCoreMenu::doSetItemEnabled(IMenuElement* element, bool enabled)
{
    const int32_t position = positionOf(element);
    if (position < 0)
        return;
    MENUITEMINFOW info = entryInfo(MIIM_STATE);
    // The present state is read first so that other flags survive: a checked entry, 0x8, becomes
    // 0xB when greyed and 0x8 again when enabled.
    GetMenuItemInfoW(m_menu, static_cast<UINT>(position), TRUE, &info);
    info.fState = enabled ? (info.fState & ~MFS_GRAYED) : (info.fState | MFS_GRAYED);
    SetMenuItemInfoW(m_menu, static_cast<UINT>(position), TRUE, &info);
    menuChanged();
}

// m_parent is set only after the base constructor has run, which therefore reaches the parent
// through the front.
CCoreSubMenu::CCoreSubMenu(ISubMenu* front, HMENU menu, P<IWin32CoreMenu> parent)
    : CCoreMenu(front, menu)
    , m_parent(std::move(parent))
{
}

// Works only while the front's parent still lists this menu; with no position found, the entry is
// left alone and the base destructor destroys the handle.
CCoreSubMenu::~CCoreSubMenu()
{
    const P<IMenu> parentFront = getFront()->getParentMenu();
    const int32_t position = parentFront ? parentFront->indexOfElement(getFront()) : -1;
    if (position >= 0) {
        const HMENU parentMenu = m_parent->getHMENU();
        // Has to be asked before the deletion, as afterwards the position belongs to the following
        // entry or to none.
        const bool entryHoldsThis = GetSubMenu(parentMenu, position) == getHMENU();
        // Deleting the entry destroys this menu's handle: it is not
        // destroyed a second time.
        if (DeleteMenu(parentMenu, static_cast<UINT>(position), MF_BYPOSITION) && entryHoldsThis)
            forgetHandle();
    }
    m_parent->removeChild(getFront());
}

// A sub menu hands out no ids itself. The request climbs from parent to parent until it reaches a
// menu of another kind, as releases, chosen commands and change notices do too.
int32_t CCoreSubMenu::allocateCommandId(IMenuItem* item)
{
    return m_parent->allocateCommandId(item);
}

bool CCoreSubMenu::releaseCommandId(IMenuItem* item)
{
    return m_parent->releaseCommandId(item);
}

void CCoreSubMenu::addChild(IMenuElement*)
{
    menuChanged();
}

void CCoreSubMenu::removeChild(IMenuElement*)
{
    menuChanged();
}

void CCoreSubMenu::commandChosen(int32_t id)
{
    m_parent->commandChosen(id);
}

void CCoreSubMenu::setItemEnabled(IMenuElement* element, bool enabled)
{
    CCoreMenu::doSetItemEnabled(element, enabled);
}

void CCoreSubMenu::menuChanged()
{
    m_parent->menuChanged();
}

}
