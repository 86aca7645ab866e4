/*
 * A menu entry that keeps its text, shortcut text and listeners itself and passes changes on to
 * the core while there is one. They outlive the core, and createCore hands the item to the
 * factory, so a later core can ask for them.
 */
#include "korvo/gui/menu/CMenuItem.h"

namespace korvo::gui {

CMenuItem::CMenuItem(const String& text, IBase* userData) : m_text(text)
{
    setUserData(userData);
}

void CMenuItem::setText(const String& text)
{
    if (m_itemCore)
        m_itemCore->setText(text);
    m_text = text;
}

String CMenuItem::getText() const
{
    return m_text;
}

void CMenuItem::setShortcutText(const String& text)
{
    if (m_itemCore)
        m_itemCore->setShortcutText(text);
    m_shortcutText = text;
}

String CMenuItem::getShortcutText() const
{
    return m_shortcutText;
}

void CMenuItem::addMenuItemListener(IMenuItemListener* listener)
{
    if (m_itemCore)
        m_itemCore->addMenuItemListener(listener);
    m_listeners.add(listener);
}

void CMenuItem::addKeptMenuItemListener(IMenuItemListener* listener)
{
    if (m_itemCore)
        m_itemCore->addKeptMenuItemListener(listener);
    m_listeners.addKept(listener);
}

bool CMenuItem::removeMenuItemListener(IMenuItemListener* listener)
{
    if (m_itemCore)
        m_itemCore->removeMenuItemListener(listener);
    // The answer comes from the item's own list; what the core answers is dropped.
    return m_listeners.remove(listener);
}

P<IFrailEnum> CMenuItem::enumMenuItemListeners() const
{
    return m_listeners.getEnum();
}

void CMenuItem::fireChosen()
{
    // A listener may give up the last reference to the item; this one keeps it alive until all
    // have been told.
    const P<IMenuItem> self(this);
    m_listeners.notifyNewestFirst([&](IMenuItemListener* listener) { listener->itemChosen(self.get()); });
}

void CMenuItem::createCore()
{
    const P<ICoreMenuItem> core =
        getCoreFactory<ICoreMenuItemFactory>("korvo.gui.CoreMenuItemFactory")->createCore(this);
    m_itemCore = core;
    setCore(core.get());
}

void CMenuItem::destroyCore()
{
    m_itemCore = nullptr;
    CMenuElementBase::destroyCore();
}

}
