// The colour correction tool: the panel behind the group "toolAdvanced",
// whose sliders "brightnessSlider", "contrastSlider" and "gammaSlider" edit
// the picture's colour-tune values (ColorTuneSliderMapping.h) while
// "colorTuneResetButton" makes them neutral and "advancedFinishButton" ends
// the tool. Every change tells the reactor, which renders the picture
// again; the values stay in the picture's history and are saved with it.
//
// Made by the image processor for the picture panel; it lives as long as
// the processor and is active between the processor's begin and end of a
// colour-tune run. The reactor (the main window) is not kept. GUI thread
// only.
#pragma once

#include "lumivex/history/ImageModificationInfo.h"
#include "lumivex/mainwindow/toolpanels/ColorTuneSliderMapping.h"
#include "lumivex/mainwindow/toolpanels/PanelToolModule.h"

#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/widgets/SliderBar.h"

namespace lvx {

class CImageEditAdvancedModule : public CPanelToolModule {
public:
    // Looks the five controls up in the reactor's tool window (CCastError
    // when one is missing or of another kind) and connects them.
    CImageEditAdvancedModule(IAdvancedReactor* reactor, IImagePanel& panel);
    ~CImageEditAdvancedModule() override;

    // The values to edit (either may be null) and the run's history; the
    // sliders move to the values.
    void setModificationInfo(korvo::P<CImageModificationInfo> modificationInfo,
                             korvo::P<COperationHistory> operationHistory);
    // The sliders show the values; nothing without values.
    void syncSliders();

    // All three values from the three sliders, then the reactor is told
    // (also without values).
    void onSliderChanged(korvo::IBase* sender);
    // Neutral values on the sliders, then the reactor is told; nothing
    // without values.
    void reset(korvo::IBase* sender);
    // Ends the tool; the values stay.
    void finish(korvo::IBase* sender);
    // Each handler tells a failure in the usual box; values that the
    // picture cannot be shown with go back to the ones before.

    // The picture's history holds the values; the run holds no operation.
    void beginEdit(korvo::P<COperationHistory> run, korvo::P<CImageHistory> pictureHistory) override;

    const korvo::P<CImageModificationInfo>& getModificationInfo() const { return m_modificationInfo; }

private:
    SColorTuneSliderPositions sliderPositions() const;

    IAdvancedReactor* const m_reactor;
    korvo::P<korvo::gui::IWindow> m_toolWindow;
    korvo::P<korvo::gui::IButton> m_finishButton;
    korvo::P<korvo::gui::IButton> m_resetButton;
    korvo::P<korvo::gui::ISliderBar> m_brightnessSlider;
    korvo::P<korvo::gui::ISliderBar> m_contrastSlider;
    korvo::P<korvo::gui::ISliderBar> m_gammaSlider;
    korvo::P<COperationHistory> m_operationHistory;
    korvo::P<CImageModificationInfo> m_modificationInfo;
};

}
