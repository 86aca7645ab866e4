// An image panel that paints nowhere, for running the image processor
// without a window.
#pragma once

#include "lumivex/mainwindow/picture/ImagePanel.h"

#include "korvo/Object.h"

namespace benchsupport {

// Satisfies the image panel interface with empty bodies: calls to repaint, zoom or follow the
// mouse have no effect, and queries return at once with default values, so the caller's own work
// is what remains to be measured.
class CNoPanel : public korvo::CObject, public lvx::IImagePanel {
public:
    void setEditListener(lvx::IEditListener*) override {}
    void repaint() override {}
    void zoomToRect(double, double, double, double, double) override {}
    lvx::CImagePoint windowToImage(int32_t, int32_t) override { return {}; }
    korvo::CPoint imageToWindow(double, double) override { return {}; }
    // Null, so a caller must not count on a picture here.
    korvo::P<korvo::gui::IImage> getImage() override { return nullptr; }
    void paintImage(korvo::gui::IDraw*) override {}
    void captureMouse(korvo::gui::IMouseButtonEvent*) override {}
    void mouseMoveHook(korvo::gui::IMouseMoveEvent*) override {}
    korvo::CRect getVisibleRect() const override { return {}; }
    korvo::CSize getImageSize() override { return {}; }
};

}
