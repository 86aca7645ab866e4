/*
 * Extends the button with an image. One core serves both classes: createCore stores it in
 * m_imageButtonCore and also hands it to CButton, whose press and listener methods then act on it.
 */
#include "korvo/gui/widgets/CImageButton.h"

#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CImageButton::CImageButton(const String& text, IImage* image, IWindow* parent, ILayoutGroup* group,
                           ILayoutParams* layoutParams, const IValueList* properties, IWindowSystem* windowSystem)
    : CButton(properties, windowSystem)
{
    // The base constructor without setup is used above, so that virtual calls made by setup here
    // reach the overrides of this class.
    CWindow::setup(text, parent, group, layoutParams, properties);
    setImage(image);
}

CImageButton::~CImageButton()
{
    CWindow::dispose();
    m_image = nullptr;
    m_imageButtonCore = nullptr;
}

void CImageButton::setup(const String& text, IImage* image, IWindow* parent, ILayoutGroup* group,
                         ILayoutParams* layoutParams, const IValueList* properties)
{
    CWindow::setup(text, parent, group, layoutParams, properties);
    setImage(image);
}

void CImageButton::setImage(IImage* image)
{
    if (m_imageButtonCore)
        m_imageButtonCore->setImage(image);
    m_image = image;
}

P<IImage> CImageButton::getImage() const
{
    return m_image;
}

void CImageButton::createCore()
{
    createKindCore<ICoreImageButtonFactory>(coreImageButtonFactoryKey, static_cast<IImageButton*>(this),
                                            m_imageButtonCore);
    setButtonCore(m_imageButtonCore.get());
}

void CImageButton::deleteCore()
{
    // The shared core is deleted once, through CButton; after that only the second reference is
    // dropped.
    CButton::deleteCore();
    m_imageButtonCore = nullptr;
}

}
