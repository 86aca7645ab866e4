// A window system puts the toolkit's windows on screen: for every kind of
// window it holds a core factory under that kind's key (GuiKeys.h), which a
// front window looks up when it needs its core. Several factories may be
// registered under one key; the first registered is the one handed out.
// Factories are kept as IBase; the caller casts to the kind's factory type.
// The other operations are each window system's own: cursors, the default
// font, drags, the screen and drawing into images.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/MultiFormatData.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/draw/Font.h"
#include "korvo/gui/image/ImageDraw.h"
#include "korvo/gui/window/DragDropOperation.h"
#include "korvo/gui/window/MouseCursor.h"

#include <cstdint>

namespace korvo::gui {

class IWindowSystem : public virtual IBase {
public:
    virtual void addCoreWindowFactory(const String& id, P<IBase> factory) = 0;
    // Whether the factory was registered under the id.
    virtual bool removeCoreWindowFactory(const String& id, const IBase* factory) = 0;
    // The first factory under the id; CNoSuchObjectError when there is none.
    virtual P<IBase> getCoreWindowFactory(const String& id) = 0;
    // The first factory under the id, or null.
    virtual P<IBase> findCoreWindowFactory(const String& id) = 0;
    virtual P<IEnum> enumCoreWindowFactories(const String& id) = 0;
    // An EStandardCursor; null outside 0 to 10.
    virtual P<IMouseCursor> getStandardCursor(int32_t index) = 0;
    virtual P<IFont> getDefaultFont() = 0;
    // A drag of the data, held with the given mouse button (EMouseButton),
    // allowing the EDropEffect bits; start runs it.
    virtual P<IDragDropOperation> createDragDropOperation(IMultiFormatData* data, int32_t mouseButton,
                                                          int32_t allowedEffects) = 0;
    virtual CSize getScreenSize() = 0;
    // In screen coordinates.
    virtual CPoint getCursorPosition() = 0;
    // The desktop's work area; the whole screen when the platform has none.
    virtual CRect getWorkArea() = 0;
    // A drawing into a new image of the size, fully transparent at first.
    virtual P<IImageDraw> createImageDraw(CSize size) = 0;
};

}
