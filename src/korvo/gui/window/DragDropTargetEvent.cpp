/*
 * Carries the data, position and mode of a drag to its target. Position and mode can be replaced
 * after construction and the getters return the latest values; the data stays as passed in.
 */
#include "korvo/gui/window/DragDropTargetEvent.h"

namespace korvo::gui {

CDragDropTargetEvent::CDragDropTargetEvent(IBase* source, IMultiFormatData* data, CPoint position, int32_t mode)
    : CEventBase(source)
    , m_data(data)
    , m_position(position)
    , m_mode(mode)
{
}

P<IMultiFormatData> CDragDropTargetEvent::getData() const
{
    return m_data;
}

CPoint CDragDropTargetEvent::getPosition() const
{
    return m_position;
}

int32_t CDragDropTargetEvent::getMode() const
{
    return m_mode;
}

void CDragDropTargetEvent::setPosition(CPoint position)
{
    m_position = position;
}

void CDragDropTargetEvent::setMode(int32_t mode)
{
    m_mode = mode;
}

}
