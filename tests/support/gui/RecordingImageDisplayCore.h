// The image display's core for the fake window system: a recording core
// (RecordingCoreWindow.h) that takes the picture and both flags from its
// front, logs the kind's calls ("<name> setImage set", "<name> setScaleToFit
// true") and answers the layout as every core of the kind does
// (ImageDisplayFit.h).
#pragma once

#include "korvo/gui/widgets/ImageDisplay.h"
#include "korvo/gui/widgets/ImageDisplayFit.h"
#include "support/gui/RecordingCoreWindow.h"

#include <string>
#include <utility>

namespace testsupport {

class CRecordingImageDisplayCore : public CRecordingCoreWindow, public virtual korvo::gui::ICoreImageDisplay {
public:
    CRecordingImageDisplayCore(korvo::gui::IImageDisplay* display, const korvo::IValueList* properties,
                               korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingCoreWindow(display, properties, madeBy, std::move(systemName), std::move(callLog))
        , image(display->getImage())
        , scaleToFit(display->isScaleToFit())
        , fixedSize(display->isFixedSize())
    {
    }

    korvo::P<korvo::gui::IImage> image;
    bool scaleToFit;
    bool fixedSize;

    // ICoreImageDisplay
    void setScaleToFit(bool flag) override
    {
        record("setScaleToFit " + recording::text(flag));
        scaleToFit = flag;
    }
    void setFixedSize(bool flag) override
    {
        record("setFixedSize " + recording::text(flag));
        fixedSize = flag;
    }
    void setImage(korvo::gui::IImage* newImage) override
    {
        record("setImage " + recording::presence(newImage));
        image = newImage;
    }
    korvo::P<korvo::gui::IImage> getImage() const override { return query("getImage", image); }

    // The layout answers of the kind.
    korvo::gui::SLayoutSize getSizeLimit(int32_t type) override
    {
        return query("getSizeLimit", korvo::gui::imageDisplaySizeLimit(image.get(), scaleToFit, type));
    }
    bool isFlexible() override { return query("isFlexible", !fixedSize); }
    void fitSize(korvo::gui::SLayoutSize& size) override
    {
        record("fitSize " + recording::text(size));
        korvo::gui::fitImageDisplaySize(image.get(), scaleToFit, fixedSize, size);
    }
};

}
