// Lower and upper bounds for one size type of a window, each a GUI size or
// none. Client sizes bound the window's client area and are turned into
// outer sizes with the window's clientToWindowLimitSize; window sizes bound
// the outer size directly. Limits apply in the order lower client, upper
// client, lower window, upper window: a lower limit only raises, an upper
// only lowers, and of two that contradict each other the later one wins.
// A dimension a limit leaves at -1 is not limited. Immutable; shared freely.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"
#include "korvo/gui/layout/GUISize.h"

namespace korvo::gui {

class IWindow;

class IGUISizeLimits : public virtual IBase {
public:
    virtual P<IGUISize> getLowerClientSize() const = 0;
    virtual P<IGUISize> getUpperClientSize() const = 0;
    virtual P<IGUISize> getLowerWindowSize() const = 0;
    virtual P<IGUISize> getUpperWindowSize() const = 0;
    // Applies the limits to an outer size of the window.
    virtual void limitSize(IWindow* window, CSize& size) = 0;
};

class CGUISizeLimits : public CObject, public virtual IGUISizeLimits {
public:
    // Each may be null; the object keeps its own reference to every size.
    CGUISizeLimits(const PFrail<IGUISize>& lowerClientSize, const PFrail<IGUISize>& upperClientSize,
                   const PFrail<IGUISize>& lowerWindowSize, const PFrail<IGUISize>& upperWindowSize);

    P<IGUISize> getLowerClientSize() const override;
    P<IGUISize> getUpperClientSize() const override;
    P<IGUISize> getLowerWindowSize() const override;
    P<IGUISize> getUpperWindowSize() const override;
    void limitSize(IWindow* window, CSize& size) override;

private:
    P<IGUISize> m_lowerWindowSize;
    P<IGUISize> m_upperWindowSize;
    P<IGUISize> m_lowerClientSize;
    P<IGUISize> m_upperClientSize;
};

}
