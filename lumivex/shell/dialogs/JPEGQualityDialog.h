// The JPEG quality dialog: a slider whose position is the quality as a
// fraction (1 means 100) and the quality as a whole number in "qualityText".
// OK below 0.7 asks first. Built from the GUI description
// "jpegQualityDialog", which must be a modal frame, with the slider
// "qualitySlider"; "okButton" ends it with 1, "cancelButton" with 0. GUI
// thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/widgets/SliderBar.h"
#include "korvo/gui/window/ModalFrameWindow.h"

#include <cstdint>

namespace lvx {

class CJPEGQualityDialog : public korvo::CObject {
public:
    // The parent (may be null) owns the dialog; the slider starts at the
    // quality.
    CJPEGQualityDialog(korvo::gui::IWindow* parent, double quality);
    ~CJPEGQualityDialog() override;
    CJPEGQualityDialog(const CJPEGQualityDialog&) = delete;
    CJPEGQualityDialog& operator=(const CJPEGQualityDialog&) = delete;

    // Sized 400 pixels wide, centred on the parent, run; true after OK.
    bool showModal();
    // The slider's position.
    double getQuality() const;

    korvo::gui::IModalFrameWindow* getFrame() const { return m_frame.get(); }
    korvo::gui::ISliderBar* getSlider() const { return m_slider.get(); }

    // The quality as the percentage shown: the fraction times 100, cut to a
    // whole number.
    static int32_t percentOf(double quality);

private:
    void onOk(korvo::IBase* sender);
    void onCancel(korvo::IBase* sender);
    void onSliderMoved(korvo::IBase* sender);
    void showQualityText();

    korvo::P<korvo::gui::IModalFrameWindow> m_frame;
    korvo::P<korvo::gui::ISliderBar> m_slider;
    korvo::P<korvo::gui::IWindow> m_qualityText;
};

}
