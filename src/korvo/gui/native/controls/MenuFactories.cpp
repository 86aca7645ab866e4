// The factories of the native menu cores: the Win32 menu or entry first,
// then the core over it.
#include "korvo/gui/native/controls/CoreMenus.h"

#include "korvo/Errors.h"

#include <typeinfo>

namespace korvo::gui::win32 {

namespace {

// Inserts an empty entry for the element at its place in the parent menu.
void insertEntry(IWin32CoreMenu& parent, IMenuElement* element, UINT flags, UINT_PTR id)
{
    // The element's index among the front's children is used directly as the Win32 position, so
    // both orders must agree: the element at index 2 goes in before the entry now at position 2.
    const P<IMenu> parentFront = element->getParentMenu();
    const int32_t position = parentFront->indexOfElement(element);
    InsertMenuW(parent.getHMENU(), static_cast<UINT>(position), MF_BYPOSITION | flags, id,
                (flags & MF_SEPARATOR) ? nullptr : u"");
}

// Callers ask for the parent before they create or insert anything, so the throw leaves no menu
// handle behind.
P<IWin32CoreMenu> mustHaveParent(IMenuElement* element)
{
    P<IWin32CoreMenu> parent = nativeParentMenu(element);
    if (!parent)
        throw CCastError(typeid(IWin32CoreMenu), element);
    return parent;
}

}

P<ICoreWindowMenu> CCoreWindowMenuFactory::createCore(IWindowMenu* front)
{
    return adopt<ICoreWindowMenu>(new CCoreWindowMenu(front, CreateMenu()));
}

P<ICorePopupMenu> CCorePopupMenuFactory::createCore(IMenu* front)
{
    return adopt<ICorePopupMenu>(new CCorePopupMenu(front, CreatePopupMenu()));
}

P<ICoreSubMenu> CCoreSubMenuFactory::createCore(ISubMenu* front)
{
    P<IWin32CoreMenu> parent = mustHaveParent(front);
    const HMENU menu = CreatePopupMenu();
    // With MF_POPUP the id argument carries the handle of the submenu, so the popup menu has to
    // exist before its entry is inserted.
    insertEntry(*parent, front, MF_POPUP, reinterpret_cast<UINT_PTR>(menu));
    // The parent is moved into the core only here, after the insertion has used it; moving it
    // earlier would leave insertEntry a null reference.
    return adopt<ICoreSubMenu>(new CCoreSubMenu(front, menu, std::move(parent)));
}

P<ICoreMenuItem> CCoreMenuItemFactory::createCore(IMenuItem* front)
{
    P<IWin32CoreMenu> parent = mustHaveParent(front);
    insertEntry(*parent, front, 0, 0);
    return adopt<ICoreMenuItem>(new CCoreMenuItem(front, std::move(parent)));
}

P<ICoreMenuSeparator> CCoreMenuSeparatorFactory::createCore(IMenuSeparator* front)
{
    P<IWin32CoreMenu> parent = mustHaveParent(front);
    insertEntry(*parent, front, MF_SEPARATOR, 0);
    return adopt<ICoreMenuSeparator>(new CCoreMenuSeparator(front, std::move(parent)));
}

}
