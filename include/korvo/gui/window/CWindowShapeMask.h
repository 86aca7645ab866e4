// A window shape taken from an image: every pixel whose alpha reaches the
// threshold lies inside. A mask that adapts to the window scales the image
// to the window's size with unscaled margins (CImagePainter) through an
// image drawing of the default window system.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/image/ImagePainter.h"
#include "korvo/gui/window/WindowShapeMask.h"

#include <cstdint>
#include <vector>

namespace korvo::gui {

class CWindowShapeMask : public CObject, public virtual IWindowShapeMask {
public:
    // The threshold runs from 0 to 1. Without an image the mask is 0 x 0.
    CWindowShapeMask(IImage* image, double alphaThreshold, bool adaptToWindowSize, const SInsets& scaleMargins);

    bool setWindowSize(int32_t width, int32_t height) override;
    CSize getMaskSize() const override;
    const uint8_t* getMaskBits() const override;

private:
    void build();
    P<IImage> scaledSource(CSize size);

    P<IImage> m_image;
    int32_t m_threshold;
    bool m_adaptToWindowSize;
    SInsets m_scaleMargins;
    CSize m_windowSize;
    CSize m_maskSize;
    std::vector<uint8_t> m_mask;
};

}
