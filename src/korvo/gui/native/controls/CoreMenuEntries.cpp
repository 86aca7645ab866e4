// Menu items and separators: entries that their menu changes for them.
#include "korvo/gui/native/controls/CoreMenus.h"

namespace korvo::gui::win32 {

namespace {

// An element without a parent gives -1, so the caller needs just one check before using the
// position.
int32_t positionInParent(IMenuElement* element)
{
    const P<IMenu> parent = element->getParentMenu();
    return parent ? parent->indexOfElement(element) : -1;
}

// The position comes from the front, so the parent has to list the element still when its core is
// destroyed; otherwise no entry is deleted.
void deleteEntry(IWin32CoreMenu& parent, IMenuElement* element)
{
    const int32_t position = positionInParent(element);
    if (position >= 0)
        DeleteMenu(parent.getHMENU(), static_cast<UINT>(position), MF_BYPOSITION);
}

}

// The order matters: the parent learns of the child before id, text and state are set, because
// these are written to the entry of that child.
CCoreMenuItem::CCoreMenuItem(IMenuItem* front, P<IWin32CoreMenu> parent)
    : m_front(front)
    , m_parent(std::move(parent))
{
    const int32_t id = m_parent->allocateCommandId(front);
    m_parent->addChild(front);
    m_parent->setItemId(front, id);
    CCoreMenuItem::setText(front->getText());
    CCoreMenuItem::setEnabled(front->isEnabled());
}

CCoreMenuItem::~CCoreMenuItem()
{
    // The entry goes before its command id is released, so that no entry is left showing an id
    // that is free again.
    deleteEntry(*m_parent, m_front);
    m_parent->removeChild(m_front);
    m_parent->releaseCommandId(m_front);
}

void CCoreMenuItem::setEnabled(bool enabled)
{
    m_parent->setItemEnabled(m_front, enabled);
}

void CCoreMenuItem::setText(const String& text)
{
    m_parent->setItemText(m_front, text, m_front->getShortcutText());
}

// Text and shortcut form one string in the entry, so a change of either sends both.
void CCoreMenuItem::setShortcutText(const String& text)
{
    m_parent->setItemText(m_front, m_front->getText(), text);
}

void CCoreMenuItem::addMenuItemListener(IMenuItemListener*)
{
}

void CCoreMenuItem::addKeptMenuItemListener(IMenuItemListener*)
{
}

void CCoreMenuItem::removeMenuItemListener(IMenuItemListener*)
{
}

CCoreMenuSeparator::CCoreMenuSeparator(IMenuSeparator* front, P<IWin32CoreMenu> parent)
    : m_front(front)
    , m_parent(std::move(parent))
{
    m_parent->addChild(front);
}

CCoreMenuSeparator::~CCoreMenuSeparator()
{
    deleteEntry(*m_parent, m_front);
    m_parent->removeChild(m_front);
}

void CCoreMenuSeparator::setEnabled(bool)
{
}

}
