// The native menu cores: Win32 menus behind the toolkit's menu fronts. A
// menu bar (CCoreWindowMenu) or a context menu (CCorePopupMenu) is a
// top-level menu: it numbers the commands of every item below it from 1000
// up and maps the ids back to the items. A sub menu passes id requests up.
// A child never changes its own entry: the menu that holds the entry does,
// addressed by the child's position in the front menu. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleArray.h"
#include "korvo/gui/menu/MenuSeparator.h"
#include "korvo/gui/menu/PopupMenu.h"
#include "korvo/gui/menu/SubMenu.h"
#include "korvo/gui/menu/WindowMenu.h"
#include "korvo/gui/native/Win32WindowSystem.h"
#include "korvo/gui/native/controls/Win32CoreMenu.h"

namespace korvo::gui::win32 {

// The native core of the element's parent menu; null without a parent.
// CCastError when the parent's core is no native menu.
P<IWin32CoreMenu> nativeParentMenu(IMenuElement* element);

// What every menu core shares: the handle (owned), its record with the
// window system, and the operations on its entries.
class CCoreMenu : public CObject, public virtual IWin32CoreMenu {
public:
    // Records the handle with the default window system, joins the parent
    // menu and takes the front's enabled state and text.
    CCoreMenu(IMenu* front, HMENU menu);
    // Drops the record and destroys the handle when it still has it.
    ~CCoreMenu() override;
    CCoreMenu(const CCoreMenu&) = delete;
    CCoreMenu& operator=(const CCoreMenu&) = delete;

    void setEnabled(bool enabled) override;
    void setText(const String& text) override;
    HMENU getHMENU() const override;
    void setItemText(IMenuElement* element, const String& text, const String& shortcutText) override;
    void setItemId(IMenuElement* element, int32_t id) override;

protected:
    virtual void doSetEnabled(bool enabled);
    virtual void doSetItemEnabled(IMenuElement* element, bool enabled);

    IMenu* getFront() const { return m_front; }
    // The element's position in the front menu, -1 when it holds none.
    int32_t positionOf(IMenuElement* element) const;
    // The handle went with its entry in the parent menu.
    void forgetHandle() { m_menu = nullptr; }

private:
    IMenu* m_front;
    HMENU m_menu;
    P<IWin32WindowSystem> m_windowSystem;
};

// A menu bar or context menu: the command ids and the direct entries,
// which remember while the menu is disabled whether to come back enabled.
class CCoreTopLevelMenu : public CCoreMenu {
public:
    struct ItemRecord {
        IMenuItem* item = nullptr;
        int32_t id = 0;
    };
    struct ChildRecord {
        IMenuElement* element = nullptr;
        bool reenable = false;
    };

    static constexpr int32_t firstCommandId = 1000;

    CCoreTopLevelMenu(IMenu* front, HMENU menu);

    int32_t allocateCommandId(IMenuItem* item) override;
    bool releaseCommandId(IMenuItem* item) override;
    void addChild(IMenuElement* element) override;
    void removeChild(IMenuElement* element) override;
    void commandChosen(int32_t id) override;
    void setItemEnabled(IMenuElement* element, bool enabled) override;

protected:
    void doSetEnabled(bool enabled) override;
    void doSetItemEnabled(IMenuElement* element, bool enabled) override;

private:
    int32_t childIndexOf(const IMenuElement* element) const;

    TSimpleArray<ItemRecord> m_items;
    TSimpleArray<ChildRecord> m_children;
    int32_t m_nextCommandId = firstCommandId;
};

class CCoreWindowMenu : public CCoreTopLevelMenu, public virtual ICoreWindowMenu {
public:
    // Puts the bar on its window when the window's native core is there
    // already (a core made before its menu's).
    CCoreWindowMenu(IWindowMenu* front, HMENU menu);
    // Takes the bar off its window when it is still on it.
    ~CCoreWindowMenu() override;
    // The bar is drawn again on its window, when that has a native core.
    void menuChanged() override;

private:
    // The window of the bar's native core, or null.
    HWND hostWindow() const;

    IWindowMenu* m_bar;
};

class CCorePopupMenu : public CCoreTopLevelMenu, public virtual ICorePopupMenu {
public:
    CCorePopupMenu(IMenu* front, HMENU menu);
    void menuChanged() override;
    // CCastError when the window has no native host core.
    int32_t show(IWindow* window, CPoint point) override;
};

class CCoreSubMenu : public CCoreMenu, public virtual ICoreSubMenu {
public:
    CCoreSubMenu(ISubMenu* front, HMENU menu, P<IWin32CoreMenu> parent);
    // Deletes its entry in the parent, which destroys the handle too.
    ~CCoreSubMenu() override;

    int32_t allocateCommandId(IMenuItem* item) override;
    bool releaseCommandId(IMenuItem* item) override;
    void addChild(IMenuElement* element) override;
    void removeChild(IMenuElement* element) override;
    void commandChosen(int32_t id) override;
    void setItemEnabled(IMenuElement* element, bool enabled) override;
    void menuChanged() override;

private:
    P<IWin32CoreMenu> m_parent;
};

class CCoreMenuItem : public CObject, public virtual ICoreMenuItem {
public:
    // Takes a command id, then the front's texts and enabled state.
    CCoreMenuItem(IMenuItem* front, P<IWin32CoreMenu> parent);
    // Deletes its entry and gives the id up (it is never handed out again).
    ~CCoreMenuItem() override;
    CCoreMenuItem(const CCoreMenuItem&) = delete;
    CCoreMenuItem& operator=(const CCoreMenuItem&) = delete;

    void setEnabled(bool enabled) override;
    void setText(const String& text) override;
    void setShortcutText(const String& text) override;
    // Listeners stay with the front, which runs them.
    void addMenuItemListener(IMenuItemListener* listener) override;
    void addKeptMenuItemListener(IMenuItemListener* listener) override;
    void removeMenuItemListener(IMenuItemListener* listener) override;

private:
    IMenuItem* m_front;
    P<IWin32CoreMenu> m_parent;
};

class CCoreMenuSeparator : public CObject, public virtual ICoreMenuSeparator {
public:
    CCoreMenuSeparator(IMenuSeparator* front, P<IWin32CoreMenu> parent);
    ~CCoreMenuSeparator() override;
    CCoreMenuSeparator(const CCoreMenuSeparator&) = delete;
    CCoreMenuSeparator& operator=(const CCoreMenuSeparator&) = delete;

    void setEnabled(bool enabled) override;

private:
    IMenuSeparator* m_front;
    P<IWin32CoreMenu> m_parent;
};

// The factories: each makes the Win32 menu or entry, then the core.
class CCoreWindowMenuFactory : public CObject, public virtual ICoreWindowMenuFactory {
public:
    P<ICoreWindowMenu> createCore(IWindowMenu* front) override;
};

class CCorePopupMenuFactory : public CObject, public virtual ICorePopupMenuFactory {
public:
    P<ICorePopupMenu> createCore(IMenu* front) override;
};

class CCoreSubMenuFactory : public CObject, public virtual ICoreSubMenuFactory {
public:
    P<ICoreSubMenu> createCore(ISubMenu* front) override;
};

class CCoreMenuItemFactory : public CObject, public virtual ICoreMenuItemFactory {
public:
    P<ICoreMenuItem> createCore(IMenuItem* front) override;
};

class CCoreMenuSeparatorFactory : public CObject, public virtual ICoreMenuSeparatorFactory {
public:
    P<ICoreMenuSeparator> createCore(IMenuSeparator* front) override;
};

}
