// The slider front (SliderBar.h). A new slider is horizontal at position 0
// of 0 to 1, with bar height factor 1 and neither steps nor tick marks.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/P.h"
#include "korvo/gui/widgets/SliderBar.h"
#include "korvo/gui/window/CWindow.h"

#include <cstdint>

namespace korvo::gui {

// Keeps the slider's settings as plain members next to a counted reference to its core, so the
// values exist whether or not there is a core. The createCore and deleteCore overrides tie that
// core to the window's own core handling.
class CSliderBar : public CWindow, public virtual ISliderBar {
public:
    CSliderBar(const IValueList* properties, IWindowSystem* windowSystem);
    ~CSliderBar() override;
    // A memberwise copy would share the raw callback pointer with the original.
    CSliderBar(const CSliderBar&) = delete;
    CSliderBar& operator=(const CSliderBar&) = delete;

    void setOrientation(int32_t orientation) override;
    int32_t getOrientation() const override;
    void setBarHeightFactor(double factor) override;
    double getBarHeightFactor() const override;
    void setSliderPosition(double position) override;
    double getSliderPosition() const override;
    void setMaxPosition(double maxPosition) override;
    double getMaxPosition() const override;
    void setStepSize(double stepSize) override;
    double getStepSize() const override;
    void setTickMarkDelta(double delta) override;
    double getTickMarkDelta() const override;
    // The result refers to the pointer itself, so a caller can put another record in its place.
    CCallbackRecord*& getCallbacks() override;

protected:
    void createCore() override;
    void deleteCore() override;

private:
    P<ICoreSliderBar> m_sliderCore;
    int32_t m_orientation = sliderHorizontal;
    double m_position = 0.0;
    double m_maxPosition = 1.0;
    double m_barHeightFactor = 1.0;
    double m_stepSize = 0.0;
    double m_tickMarkDelta = 0.0;
    // Null at first; being a raw pointer, it releases no record when the slider goes.
    CCallbackRecord* m_callbacks = nullptr;
};

}
