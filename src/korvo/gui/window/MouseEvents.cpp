/*
 * Carries the details of mouse button, move, cross, wheel and drag events. Each class hands its
 * source to CEventBase and stores its other constructor arguments, which the getters return
 * unchanged; buttons, actions and kinds are not checked against a range.
 */
#include "korvo/gui/window/MouseEvents.h"

namespace korvo::gui {

CMouseButtonEvent::CMouseButtonEvent(IBase* source, int32_t button, int32_t action, CPoint position)
    : CEventBase(source)
    , m_button(button)
    , m_action(action)
    , m_position(position)
{
}

int32_t CMouseButtonEvent::getButton() const
{
    return m_button;
}

int32_t CMouseButtonEvent::getAction() const
{
    return m_action;
}

CPoint CMouseButtonEvent::getPosition() const
{
    return m_position;
}

CMouseMoveEvent::CMouseMoveEvent(IBase* source, CPoint position) : CEventBase(source), m_position(position)
{
}

CPoint CMouseMoveEvent::getPosition() const
{
    return m_position;
}

CMouseCrossEvent::CMouseCrossEvent(IBase* source, int32_t kind) : CEventBase(source), m_kind(kind)
{
}

int32_t CMouseCrossEvent::getKind() const
{
    return m_kind;
}

// Takes the source last, while the other events here take it first.
CMouseWheelEvent::CMouseWheelEvent(double delta, CPoint position, IBase* source)
    : CEventBase(source)
    , m_delta(delta)
    , m_position(position)
{
}

double CMouseWheelEvent::getDelta() const
{
    return m_delta;
}

// No extra value is stored for a wheel event, so the result is 0 whatever the delta.
int32_t CMouseWheelEvent::getExtra() const
{
    return 0;
}

CPoint CMouseWheelEvent::getPosition() const
{
    return m_position;
}

// Both positions are stored whether or not the drag was cancelled, so they alone do not tell a
// cancelled drag from a completed one.
CMouseDragEvent::CMouseDragEvent(IBase* source, CPoint startPosition, CPoint position, int32_t button,
                                 bool cancelled)
    : CEventBase(source)
    , m_startPosition(startPosition)
    , m_position(position)
    , m_button(button)
    , m_cancelled(cancelled)
{
}

CPoint CMouseDragEvent::getStartPosition() const
{
    return m_startPosition;
}

CPoint CMouseDragEvent::getPosition() const
{
    return m_position;
}

int32_t CMouseDragEvent::getButton() const
{
    return m_button;
}

bool CMouseDragEvent::isCancelled() const
{
    return m_cancelled;
}

}
