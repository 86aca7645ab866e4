// The mouse events. Positions are in the client coordinates of the source
// window, except the wheel event's, which is where the platform reports the
// wheel message.
//
//   button    0 left, 1 right, 2 middle, 3 and 4 the extra buttons
//   action    0 down, 1 up, 2 click, 3 double click
//   cross     0 the mouse entered the window, 1 it left
//   wheel     the platform's wheel amount / 120: one notch is 1.0, positive
//             away from the user
#pragma once

#include "korvo/Geometry.h"
#include "korvo/gui/window/Event.h"

#include <cstdint>

namespace korvo::gui {

enum EMouseButton : int32_t {
    mouseButtonLeft = 0,
    mouseButtonRight = 1,
    mouseButtonMiddle = 2,
    mouseButtonExtra1 = 3,
    mouseButtonExtra2 = 4,
};

enum EMouseButtonAction : int32_t {
    mouseButtonDown = 0,
    mouseButtonUp = 1,
    mouseButtonClick = 2,
    mouseButtonDoubleClick = 3,
};

enum EMouseCrossKind : int32_t {
    mouseEntered = 0,
    mouseLeft = 1,
};

class IMouseButtonEvent : public virtual IEvent {
public:
    virtual int32_t getButton() const = 0;
    virtual int32_t getAction() const = 0;
    virtual CPoint getPosition() const = 0;
};

class IMouseMoveEvent : public virtual IEvent {
public:
    virtual CPoint getPosition() const = 0;
};

class IMouseCrossEvent : public virtual IEvent {
public:
    virtual int32_t getKind() const = 0;
};

class IMouseWheelEvent : public virtual IEvent {
public:
    virtual double getDelta() const = 0;
    // Always 0.
    virtual int32_t getExtra() const = 0;
    virtual CPoint getPosition() const = 0;
};

class IMouseDragEvent : public virtual IEvent {
public:
    // Where the button was pressed.
    virtual CPoint getStartPosition() const = 0;
    virtual CPoint getPosition() const = 0;
    virtual int32_t getButton() const = 0;
    // Set on the end of a drag that stopped because another window took the
    // mouse capture.
    virtual bool isCancelled() const = 0;
};

class CMouseButtonEvent : public CEventBase, public virtual IMouseButtonEvent {
public:
    CMouseButtonEvent(IBase* source, int32_t button, int32_t action, CPoint position);

    int32_t getButton() const override;
    int32_t getAction() const override;
    CPoint getPosition() const override;

private:
    int32_t m_button;
    int32_t m_action;
    CPoint m_position;
};

class CMouseMoveEvent : public CEventBase, public virtual IMouseMoveEvent {
public:
    CMouseMoveEvent(IBase* source, CPoint position);

    CPoint getPosition() const override;

private:
    CPoint m_position;
};

class CMouseCrossEvent : public CEventBase, public virtual IMouseCrossEvent {
public:
    CMouseCrossEvent(IBase* source, int32_t kind);

    int32_t getKind() const override;

private:
    int32_t m_kind;
};

class CMouseWheelEvent : public CEventBase, public virtual IMouseWheelEvent {
public:
    // The source comes last, unlike in the other events.
    CMouseWheelEvent(double delta, CPoint position, IBase* source);

    double getDelta() const override;
    int32_t getExtra() const override;
    CPoint getPosition() const override;

private:
    double m_delta;
    CPoint m_position;
};

class CMouseDragEvent : public CEventBase, public virtual IMouseDragEvent {
public:
    CMouseDragEvent(IBase* source, CPoint startPosition, CPoint position, int32_t button, bool cancelled = false);

    CPoint getStartPosition() const override;
    CPoint getPosition() const override;
    int32_t getButton() const override;
    bool isCancelled() const override;

private:
    CPoint m_startPosition;
    CPoint m_position;
    int32_t m_button;
    bool m_cancelled;
};

}
