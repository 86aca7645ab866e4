// A push button that also shows a picture. A new core takes the front's
// image (getImage); later images reach it through setImage.
#pragma once

#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/widgets/Button.h"

namespace korvo::gui {

class IImageButton : public virtual IButton {
public:
    // Null shows no picture.
    virtual void setImage(IImage* image) = 0;
    virtual P<IImage> getImage() const = 0;
};

class ICoreImageButton : public virtual ICoreButton {
public:
    virtual void setImage(IImage* image) = 0;
};

// Registered under "korvo.gui.CoreImageButtonFactory".
class ICoreImageButtonFactory : public virtual IBase {
public:
    virtual P<ICoreImageButton> create(IImageButton* front, const IValueList* properties) = 0;
};

}
