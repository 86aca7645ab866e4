/*
 * Carries a file drop's position and its URIs in the order added. The constructor skips a null
 * firstURI, because addURI makes no null check itself.
 */
#include "korvo/gui/window/FileDropEvent.h"

namespace korvo::gui {

CFileDropEvent::CFileDropEvent(IBase* source, CPoint position, IURI* firstURI)
    : CEventBase(source)
    , m_position(position)
    , m_uris(newArrayObject())
{
    if (firstURI)
        addURI(firstURI);
}

CPoint CFileDropEvent::getPosition() const
{
    return m_position;
}

P<IEnum> CFileDropEvent::enumURIs() const
{
    return m_uris->getEnum();
}

void CFileDropEvent::addURI(IURI* uri)
{
    m_uris->add(P<IBase>(uri));
}

}
