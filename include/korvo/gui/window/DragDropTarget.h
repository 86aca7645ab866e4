// What a window does with data dragged over it. The window system asks
// getAcceptedEffects (bits of EDropEffect) to choose the drag's mode, then
// hands the same event, with the position and mode brought up to date, to
// dragEnter, dragOver, and dragLeave or drop. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/gui/window/DragDropTargetEvent.h"

#include <cstdint>

namespace korvo::gui {

class IDragDropTarget : public virtual IBase {
public:
    virtual int32_t getAcceptedEffects(IDragDropTargetEvent* event) = 0;
    virtual void dragEnter(IDragDropTargetEvent* event) = 0;
    virtual void dragOver(IDragDropTargetEvent* event) = 0;
    virtual void dragLeave(IDragDropTargetEvent* event) = 0;
    virtual void drop(IDragDropTargetEvent* event) = 0;
};

}
