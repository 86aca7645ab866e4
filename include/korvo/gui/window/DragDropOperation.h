// A drag started from the program: the window system makes one for the data
// to be dragged (IWindowSystem::createDragDropOperation), and start runs the
// whole drag. Effects are bits of EDropEffect. The effect, the finished flag
// and the listener list are guarded by the operation's own lock, so another
// thread may ask how the drag went.
#pragma once

#include "korvo/IBase.h"
#include "korvo/MultiFormatData.h"
#include "korvo/P.h"

#include <cstdint>

namespace korvo::gui {

class IDragDropOperation;

class IDragDropListener : public virtual IBase {
public:
    // During the drag, each time the source is asked for feedback;
    // getResultEffect gives the effect the target offers now.
    virtual void dragFeedback(IDragDropOperation* operation) = 0;
    // Once, when the drag has ended; getResultEffect gives the final effect.
    virtual void dragFinished(IDragDropOperation* operation) = 0;
};

class IDragDropOperation : public virtual IBase {
public:
    // Runs the drag until it ends.
    virtual void start() = 0;
    virtual bool hasStarted() const = 0;
    virtual bool hasFinished() const = 0;
    virtual P<IMultiFormatData> getData() const = 0;
    virtual int32_t getAllowedEffects() const = 0;
    // The current effect during the drag, the final one afterwards (0 when
    // none or cancelled).
    virtual int32_t getResultEffect() const = 0;
    // Keeps a caller's object with the operation; the one before is released.
    virtual void setUserData(IBase* userData) = 0;
    virtual P<IBase> getUserData() const = 0;
    // Without a reference.
    virtual void addListenerFrail(IDragDropListener* listener) = 0;
    // With a reference.
    virtual void addListener(IDragDropListener* listener) = 0;
    // True when it was registered.
    virtual bool removeListener(IDragDropListener* listener) = 0;
};

}
