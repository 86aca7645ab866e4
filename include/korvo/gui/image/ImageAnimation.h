// A still image as a one-frame animation. Its states show the image from the
// first advance on: that advance reports the change, every later one none,
// and no frame change is ever due. The animation and its states keep the
// image; GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/image/Animation.h"
#include "korvo/gui/image/Image.h"

namespace korvo::gui {

class CImageAnimation : public CObject, public IAnimation {
public:
    class CState : public CObject, public IAnimationState {
    public:
        CState(P<IAnimation> animation, P<IImage> image);

        P<IAnimation> getAnimation() const override { return m_animation; }
        void rewind() override { m_shown = false; }
        // True only for the first call since creation or rewind.
        bool advance() override;
        int64_t getTimeToNextFrame() const override { return -1; }
        // The image's drawImage with the caller's arguments.
        void draw(IDraw* draw, CPoint topLeft, const CRect* source) override;
        P<IImage> getImage() const override { return m_image; }

    private:
        P<IAnimation> m_animation;
        P<IImage> m_image;
        bool m_shown = false;
    };

    // A null image is CInvalidArgError.
    explicit CImageAnimation(P<IImage> image);

    CSize getSize() const override { return m_image->getSize(); }
    bool isOpaque() const override { return m_image->isOpaque(); }
    P<IAnimationState> createState() override;

private:
    P<IImage> m_image;
};

}
