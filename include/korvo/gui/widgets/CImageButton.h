// The image button front: a push button that also shows a picture. It keeps
// its core twice, as an image button core and (in the button part) as a
// button core.
#pragma once

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/widgets/CButton.h"
#include "korvo/gui/widgets/ImageButton.h"

namespace korvo::gui {

class CImageButton : public CButton, public virtual IImageButton {
public:
    // Runs setup with the text, parent, group and parameters, then sets the
    // image.
    CImageButton(const String& text, IImage* image, IWindow* parent, ILayoutGroup* group,
                 ILayoutParams* layoutParams, const IValueList* properties, IWindowSystem* windowSystem);
    ~CImageButton() override;
    CImageButton(const CImageButton&) = delete;
    CImageButton& operator=(const CImageButton&) = delete;

    using CButton::setup;
    // The window's setup, then the image.
    virtual void setup(const String& text, IImage* image, IWindow* parent, ILayoutGroup* group,
                       ILayoutParams* layoutParams, const IValueList* properties);

    void setImage(IImage* image) override;
    P<IImage> getImage() const override;

protected:
    void createCore() override;
    void deleteCore() override;

private:
    P<ICoreImageButton> m_imageButtonCore;
    P<IImage> m_image;
};

}
