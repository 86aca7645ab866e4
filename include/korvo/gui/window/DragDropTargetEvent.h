// A drag over a window, handed to the window's drop target: the dragged
// data, the client position and the mode, the drop effect chosen for the
// current state (0 none, 1 copy, 2 move, 4 link). The window system makes
// one event per drag and writes the position and the mode in place before
// each call, once it has asked the target for the effects it accepts;
// listeners read the final values. The event keeps the data alive.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/MultiFormatData.h"
#include "korvo/gui/window/Event.h"

#include <cstdint>

namespace korvo::gui {

enum EDropEffect : int32_t {
    dropEffectNone = 0,
    dropEffectCopy = 1,
    dropEffectMove = 2,
    dropEffectLink = 4,
};

class IDragDropTargetEvent : public virtual IEvent {
public:
    virtual P<IMultiFormatData> getData() const = 0;
    virtual CPoint getPosition() const = 0;
    virtual int32_t getMode() const = 0;
};

class CDragDropTargetEvent : public CEventBase, public virtual IDragDropTargetEvent {
public:
    CDragDropTargetEvent(IBase* source, IMultiFormatData* data, CPoint position, int32_t mode);

    P<IMultiFormatData> getData() const override;
    CPoint getPosition() const override;
    int32_t getMode() const override;

    // For the window system, between the calls of one drag.
    void setPosition(CPoint position);
    void setMode(int32_t mode);

private:
    P<IMultiFormatData> m_data;
    CPoint m_position;
    int32_t m_mode;
};

}
