/*
 * Implements a window that shows one image, with settings for scaling it to fit and for a fixed
 * size. Each setter passes its value to the core, if there is one, and then stores it, so the
 * getters do not need a core. createCore and deleteCore fill and empty m_imageCore.
 */
#include "korvo/gui/widgets/CImageDisplay.h"

#include "korvo/String.h"
#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CImageDisplay::CImageDisplay(IImage* image, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                             const IValueList* properties, IWindowSystem* windowSystem)
    : CWindow(properties, windowSystem)
{
    setup(String::emptyUTF8(), parent, group, layoutParams, nullptr);
    // Follows setup, so a core that exists by then gets the image directly; otherwise the image
    // waits in m_image.
    setImage(image);
}

CImageDisplay::~CImageDisplay()
{
    CWindow::dispose();
    m_image = nullptr;
    m_imageCore = nullptr;
}

void CImageDisplay::setImage(IImage* image)
{
    if (m_imageCore)
        m_imageCore->setImage(image);
    m_image = image;
}

P<IImage> CImageDisplay::getImage() const
{
    return m_image;
}

void CImageDisplay::setScaleToFit(bool scaleToFit)
{
    if (m_imageCore)
        m_imageCore->setScaleToFit(scaleToFit);
    m_scaleToFit = scaleToFit;
}

bool CImageDisplay::isScaleToFit() const
{
    return m_scaleToFit;
}

void CImageDisplay::setFixedSize(bool fixedSize)
{
    if (m_imageCore)
        m_imageCore->setFixedSize(fixedSize);
    m_fixedSize = fixedSize;
}

bool CImageDisplay::isFixedSize() const
{
    return m_fixedSize;
}

void CImageDisplay::createCore()
{
    createKindCore<ICoreImageDisplayFactory, ICoreImageDisplay>(coreImageDisplayFactoryKey,
                                                                static_cast<IImageDisplay*>(this), m_imageCore);
}

void CImageDisplay::deleteCore()
{
    deleteKindCore(m_imageCore);
}

}
