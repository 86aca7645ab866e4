// The skinned window system, entered as "skin" in the table of window
// systems. It makes the cores of the seven skinned kinds (text field, text
// area, button, slider bar, tab view, check box, select field) from its own
// registry; every other key, and every service that is not about cores,
// comes from its fallback: the window system given at construction, else
// the default window system of that moment. The fallback is retained.
//
// Factory look-ups ask the own registry first, under the base's mutex, and
// then the fallback without holding it. GUI thread only, apart from what the
// base locks.
#pragma once

#include "korvo/gui/window/WindowSystemBase.h"

namespace korvo::gui::skin {

class CWindowSystem : public CWindowSystemBase {
public:
    // CError when neither a fallback is given nor a default window system
    // is set.
    explicit CWindowSystem(IWindowSystem* fallback = nullptr);

    P<IWindowSystem> getFallback() const { return m_fallback; }

    // Own factory of the id, else the fallback's answer.
    P<IBase> getCoreWindowFactory(const String& id) override;
    P<IBase> findCoreWindowFactory(const String& id) override;
    // The own factories of the id when there is at least one, else the
    // fallback's.
    P<IEnum> enumCoreWindowFactories(const String& id) override;

    P<IMouseCursor> getStandardCursor(int32_t index) override;
    P<IFont> getDefaultFont() override;
    P<IDragDropOperation> createDragDropOperation(IMultiFormatData* data, int32_t mouseButton,
                                                  int32_t allowedEffects) override;
    CSize getScreenSize() override;
    CPoint getCursorPosition() override;
    CRect getWorkArea() override;
    P<IImageDraw> createImageDraw(CSize size) override;

private:
    void addFactory(const char* key, const P<IBase>& factory);

    const P<IWindowSystem> m_fallback;
};

}
