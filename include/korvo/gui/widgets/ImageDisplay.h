// A window that shows one picture, at its own size or scaled into the
// window with its aspect ratio kept, centred on the background colour (see
// ImageDisplayFit.h for the size and place every core shows it at).
//
// The front keeps the picture and both flags and hands them to every new
// core; the setters pass a value to the core first and store it, without
// comparing, repainting or laying the display out again. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/window/CoreWindow.h"
#include "korvo/gui/window/Window.h"

namespace korvo::gui {

class IImageDisplay : public virtual IWindow {
public:
    // Null shows no picture.
    virtual void setImage(IImage* image) = 0;
    virtual P<IImage> getImage() const = 0;
    // Scaled into the window (true) or at the picture's own size.
    virtual void setScaleToFit(bool scaleToFit) = 0;
    virtual bool isScaleToFit() const = 0;
    // A fixed display keeps a size a layout offers it; a flexible one
    // answers with the picture's shown size for it.
    virtual void setFixedSize(bool fixedSize) = 0;
    virtual bool isFixedSize() const = 0;
};

// A new core takes the picture and both flags from its front.
class ICoreImageDisplay : public virtual ICoreWindow {
public:
    virtual void setScaleToFit(bool scaleToFit) = 0;
    virtual void setFixedSize(bool fixedSize) = 0;
    // Held with a reference; null shows none.
    virtual void setImage(IImage* image) = 0;
    virtual P<IImage> getImage() const = 0;
};

// Registered under coreImageDisplayFactoryKey (GuiKeys.h).
class ICoreImageDisplayFactory : public virtual IBase {
public:
    virtual P<ICoreImageDisplay> create(IImageDisplay* display, const IValueList* properties) = 0;
};

}
