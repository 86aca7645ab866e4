/*
 * Keeps the source object that events built on CEventBase report.
 */
#include "korvo/gui/window/Event.h"

namespace korvo::gui {

CEventBase::CEventBase(IBase* source) : m_source(source)
{
}

P<IBase> CEventBase::getSource() const
{
    return m_source;
}

}
