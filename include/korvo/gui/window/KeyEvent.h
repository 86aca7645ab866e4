// A key pressed or released on a window: action 0 down, 1 up; the key is the
// framework's key id (Tab is 9). Window systems build one only for keys the
// keyboard layer maps to a key id.
#pragma once

#include "korvo/gui/window/Event.h"

#include <cstdint>

namespace korvo::gui {

enum EKeyAction : int32_t {
    keyDown = 0,
    keyUp = 1,
};

class IKeyEvent : public virtual IEvent {
public:
    virtual int32_t getAction() const = 0;
    virtual int32_t getKey() const = 0;
};

class CKeyEvent : public CEventBase, public virtual IKeyEvent {
public:
    CKeyEvent(IBase* source, int32_t action, int32_t key);

    int32_t getAction() const override;
    int32_t getKey() const override;

private:
    int32_t m_action;
    int32_t m_key;
};

}
