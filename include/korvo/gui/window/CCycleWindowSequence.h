// The window sequence: a ring of member windows held without references.
// The sequence registers itself on every member as a kept destruct listener,
// so the members keep it alive and it leaves the ring of a window that goes.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/Object.h"
#include "korvo/ObjectDestructListener.h"
#include "korvo/P.h"
#include "korvo/gui/window/WindowSequence.h"

#include <cstdint>
#include <vector>

namespace korvo::gui {

class CCycleWindowSequence : public CObject, public virtual IWindowSequence, public virtual IObjectDestructListener {
public:
    P<IWindow> getFirst() override;
    PC<IWindow> getNextConst(const IWindow* window) const override;
    P<IWindow> getNext(IWindow* window) override;
    PC<IWindow> getPreviousConst(const IWindow* window) const override;
    P<IWindow> getPrevious(IWindow* window) override;
    bool contains(const IWindow* window) const override;

    void objectDestroyed(IBase* object) override;

    // Appends every enumerated window as a member; an object that is no
    // window throws CCastError and the members added before stay.
    void addWindows(IEnum* windows);
    // Makes the window a member just before `before`; at the end when
    // `before` is null or no member.
    void insertWindow(IWindow* window, const IWindow* before);

private:
    // -1 when the window is no member.
    int32_t indexOf(const IWindow* window) const;
    // The member step places after the window's, wrapping; null for
    // non-members.
    IWindow* neighbour(const IWindow* window, int32_t step) const;

    std::vector<IWindow*> m_windows;
};

P<CCycleWindowSequence> createCycleWindowSequence();

}
