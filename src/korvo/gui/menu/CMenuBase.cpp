/*
 * Holds the ordered children of a menu and keeps each child's parent link in step with the list.
 * Adding and inserting end in insertElementAt, which also moves an element within the menu.
 * Setting a child's parent lets it make its core if this menu has one. Child cores are made from
 * first to last after the menu's own, and released from last to first before it.
 */
#include "korvo/gui/menu/CMenuBase.h"

#include "korvo/Cast.h"
#include "korvo/gui/menu/CWindowMenu.h"

namespace korvo::gui {

namespace {

// The element as IMenuElement; a menu bar, which belongs to no menu,
// throws before anything changes.
IMenuElement* elementToInsert(IBase* object)
{
    IMenuElement* const element = mustCast<IMenuElement>(object);
    if (IWindowMenu* const bar = cast<IWindowMenu>(object))
        throw cannotBeSubmenuError(bar);
    return element;
}

}

CMenuBase::CMenuBase(const String& text) : m_text(text), m_elements(adopt<IArray>(new CArray))
{
}

CMenuBase::~CMenuBase()
{
    // The cores go first, while m_elements still lists the children that releaseChildCores walks.
    // Then the children's links are cut, as a child held elsewhere would go on naming this menu.
    CMenuBase::doReleaseCore();
    CMenuBase::removeAllElements();
}

void CMenuBase::setText(const String& text)
{
    // The core comes first: if it throws, getText still gives the old text.
    if (m_menuCore)
        m_menuCore->setText(text);
    m_text = text;
}

String CMenuBase::getText() const
{
    return m_text;
}

void CMenuBase::addElement(IBase* element)
{
    insertElementAt(-1, element);
}

void CMenuBase::insertElementBefore(IBase* before, IBase* element)
{
    const int32_t beforeIndex = before ? indexOfElement(before) : -1;
    insertElementAt(beforeIndex, element);
}

void CMenuBase::insertElementAt(int32_t index, IBase* object)
{
    const P<IMenuElement> element(elementToInsert(object));
    IMenu* const self = this;
    if (element->getParentMenuConst().get() == self) {
        // Taken out first: the old entry would otherwise be found and
        // removed in place of the new one.
        const int32_t oldIndex = indexOfElement(object);
        removeElement(object);
        // Taking the element out moves later ones down by one. With A, B, C, moving A before C
        // asks for index 2; without A, C stands at 1, so the result is B, A, C. An index of -1
        // stays as it is.
        if (index > oldIndex)
            --index;
    }
    m_elements->insert(index, P<IBase>(object));
    // An element of another menu is taken out of that one in here, before it gets its new parent.
    element->setParentMenu(this);
}

void CMenuBase::removeElement(IBase* object)
{
    const P<IMenuElement> element(mustCast<IMenuElement>(object));
    element->clearParentMenu(this);
    m_elements->remove(object);
}

void CMenuBase::removeElementAt(int32_t index)
{
    const P<IBase> element(m_elements->getAt(index));
    removeElement(element.get());
}

void CMenuBase::removeAllElements()
{
    for (int32_t i = m_elements->getSize() - 1; i >= 0; --i) {
        // The size is asked again, so the index stays valid even if the call before shortened the
        // list.
        if (i < m_elements->getSize())
            P<IMenuElement>(cast<IMenuElement>(m_elements->getAt(i)))->clearParentMenu(this);
    }
    m_elements->clear();
}

int32_t CMenuBase::getElementCount() const
{
    return m_elements->getSize();
}

PC<IMenuElement> CMenuBase::getElementConst(int32_t index) const
{
    const IArray& elements = *m_elements;
    return PC<IMenuElement>(cast<IMenuElement>(const_cast<IBase*>(elements.getAt(index))));
}

P<IMenuElement> CMenuBase::getElement(int32_t index)
{
    return P<IMenuElement>(cast<IMenuElement>(m_elements->getAt(index)));
}

P<IEnum> CMenuBase::enumElements()
{
    return m_elements->getEnum();
}

P<IConstEnum> CMenuBase::enumElementsConst() const
{
    return getConstEnum(m_elements);
}

int32_t CMenuBase::indexOfElement(const IBase* element) const
{
    return m_elements->indexOf(element);
}

void CMenuBase::destroyCore()
{
    m_menuCore = nullptr;
    CMenuElementBase::destroyCore();
}

void CMenuBase::releaseChildCores()
{
    for (int32_t i = m_elements->getSize() - 1; i >= 0; --i) {
        if (i < m_elements->getSize())
            P<IMenuElement>(cast<IMenuElement>(m_elements->getAt(i)))->releaseCore();
    }
}

void CMenuBase::createChildCores()
{
    for (int32_t i = 0; i < m_elements->getSize(); ++i)
        P<IMenuElement>(cast<IMenuElement>(m_elements->getAt(i)))->ensureCore();
}

void CMenuBase::setMenuCore(ICoreMenu* core)
{
    // Both members name the same core: m_menuCore for menu calls, the base's for hasCore.
    // destroyCore must therefore drop both.
    m_menuCore = core;
    setCore(core);
}

}
