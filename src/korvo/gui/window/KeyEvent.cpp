/*
 * Carries a key event's source, action and key, returned exactly as the constructor received them.
 */
#include "korvo/gui/window/KeyEvent.h"

namespace korvo::gui {

CKeyEvent::CKeyEvent(IBase* source, int32_t action, int32_t key) : CEventBase(source), m_action(action), m_key(key)
{
}

int32_t CKeyEvent::getAction() const
{
    return m_action;
}

int32_t CKeyEvent::getKey() const
{
    return m_key;
}

}
