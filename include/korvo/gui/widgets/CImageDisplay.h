// The image display's front (see ImageDisplay.h). It keeps the picture and
// both flags; a new display shows no scaling and has a fixed size.
#pragma once

#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/widgets/ImageDisplay.h"
#include "korvo/gui/window/CWindow.h"

namespace korvo::gui {

class CImageDisplay : public CWindow, public virtual IImageDisplay {
public:
    // Joins the parent's group (null: the parent's own) when a parent is
    // given, then shows the picture (null: none).
    CImageDisplay(IImage* image, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                  const IValueList* properties, IWindowSystem* windowSystem);
    ~CImageDisplay() override;
    CImageDisplay(const CImageDisplay&) = delete;
    CImageDisplay& operator=(const CImageDisplay&) = delete;

    void setImage(IImage* image) override;
    P<IImage> getImage() const override;
    void setScaleToFit(bool scaleToFit) override;
    bool isScaleToFit() const override;
    void setFixedSize(bool fixedSize) override;
    bool isFixedSize() const override;

protected:
    void createCore() override;
    void deleteCore() override;

private:
    P<ICoreImageDisplay> m_imageCore;
    P<IImage> m_image;
    bool m_scaleToFit = false;
    bool m_fixedSize = true;
};

}
