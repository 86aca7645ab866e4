#include "korvo/gui/widgets/CDropListItem.h"

namespace korvo::gui {

CDropListItem::CDropListItem(const String& text) : m_text(text)
{
}

void CDropListItem::setText(const String& text)
{
    m_text = text;
    if (m_list)
        m_list->itemChanged(this);
}

String CDropListItem::getText() const
{
    return m_text;
}

void CDropListItem::setAttachedObject(IBase* object)
{
    m_attachedObject = object;
}

P<IBase> CDropListItem::getAttachedObject() const
{
    return m_attachedObject;
}

void CDropListItem::setUserObject(IBase* object)
{
    m_userObject = object;
}

P<IBase> CDropListItem::getUserObject() const
{
    return m_userObject;
}

P<IDropList> CDropListItem::getDropList() const
{
    return P<IDropList>(m_list);
}

void CDropListItem::setDropList(IDropList* list)
{
    // Leaving a list may run its listeners, which may put the entry into
    // another list: it leaves that one too, so that one list holds it.
    while (m_list) {
        IDropList* const previous = m_list;
        previous->removeItem(this);
        if (m_list == previous)
            m_list = nullptr;
    }
    m_list = list;
}

void CDropListItem::clearDropList(IDropList* list)
{
    if (m_list == list)
        m_list = nullptr;
}

}
