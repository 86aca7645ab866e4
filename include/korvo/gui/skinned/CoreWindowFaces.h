// A skinned core is both the core of its front window (ICoreWindow) and a
// windowless child of its host (IVirtualWindow). The two interfaces share
// two operations of the same signature that mean different things:
//
//   processKeyEvent  core: a key passed up from a child window
//                    virtual window: a key the host hands the control
//   getTextExtent    core: the control's own measure (its text layers)
//                    virtual window: the host's measure
//
// Each face below takes one interface's form and passes it on under a name
// of its own, so a core overrides the two meanings apart.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/PFrail.h"
#include "korvo/String.h"
#include "korvo/gui/draw/Font.h"
#include "korvo/gui/window/CoreWindow.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/gui/window/VirtualWindow.h"

#include <cstdint>

namespace korvo::gui::skin {

class CCoreWindowFace : public virtual ICoreWindow {
public:
    void processKeyEvent(IKeyEvent* event) final { processWindowKeyEvent(event); }
    CSize getTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const final
    {
        return computeTextExtent(text, font, flags);
    }

protected:
    virtual void processWindowKeyEvent(IKeyEvent* event) = 0;
    virtual CSize computeTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const = 0;
};

class CVirtualWindowFace : public virtual IVirtualWindow {
public:
    void processKeyEvent(IKeyEvent* event) final { keyEvent(event); }
    CSize getTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const final
    {
        return getHostTextExtent(text, font, flags);
    }

protected:
    virtual void keyEvent(IKeyEvent* event) = 0;
    virtual CSize getHostTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const = 0;
};

}
