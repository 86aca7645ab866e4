/*
 * Carries colour-tune values between three sliders and the modification info that beginEdit
 * supplies. A slider event reads all the positions, converts them to values and has the reactor
 * show the picture. If showing fails, changeColorTune restores the values and calls syncSliders to
 * move the sliders back.
 */
#include "lumivex/mainwindow/toolpanels/ImageEditAdvancedModule.h"

#include "lumivex/mainwindow/picture/CommandErrors.h"
#include "lumivex/mainwindow/toolpanels/ColorTuneChange.h"
#include "lumivex/mainwindow/toolpanels/ToolControls.h"

namespace lvx {

using korvo::P;
using korvo::gui::IButton;
using korvo::gui::ISliderBar;

CImageEditAdvancedModule::CImageEditAdvancedModule(IAdvancedReactor* reactor, IImagePanel& panel)
    : CPanelToolModule(panel)
    , m_reactor(reactor)
    , m_toolWindow(requireToolWindow(reactor))
    , m_finishButton(findToolControl<IButton>(*m_toolWindow, "advancedFinishButton"))
    , m_resetButton(findToolControl<IButton>(*m_toolWindow, "colorTuneResetButton"))
    , m_brightnessSlider(findToolControl<ISliderBar>(*m_toolWindow, "brightnessSlider"))
    , m_contrastSlider(findToolControl<ISliderBar>(*m_toolWindow, "contrastSlider"))
    , m_gammaSlider(findToolControl<ISliderBar>(*m_toolWindow, "gammaSlider"))
{
    syncSliders();
    connectToolControl(*m_finishButton, this, &CImageEditAdvancedModule::finish);
    connectToolControl(*m_resetButton, this, &CImageEditAdvancedModule::reset);
    for (ISliderBar* slider : {m_brightnessSlider.get(), m_contrastSlider.get(), m_gammaSlider.get()})
        connectToolControl(*slider, this, &CImageEditAdvancedModule::onSliderChanged);
}

CImageEditAdvancedModule::~CImageEditAdvancedModule()
{
    // Mirrors the constructor's connections one for one; a control connected there has to be
    // disconnected here with the same handler.
    disconnectToolControl(*m_finishButton, this, &CImageEditAdvancedModule::finish);
    disconnectToolControl(*m_resetButton, this, &CImageEditAdvancedModule::reset);
    for (ISliderBar* slider : {m_brightnessSlider.get(), m_contrastSlider.get(), m_gammaSlider.get()})
        disconnectToolControl(*slider, this, &CImageEditAdvancedModule::onSliderChanged);
}

void CImageEditAdvancedModule::setModificationInfo(P<CImageModificationInfo> modificationInfo,
                                                   P<COperationHistory> operationHistory)
{
    m_modificationInfo = std::move(modificationInfo);
    m_operationHistory = std::move(operationHistory);
    syncSliders();
}

void CImageEditAdvancedModule::beginEdit(P<COperationHistory> run, P<CImageHistory> pictureHistory)
{
    // The arguments change places: the picture's history serves as the modification info, so a
    // slider change writes straight into it.
    setModificationInfo(std::move(pictureHistory), std::move(run));
}

void CImageEditAdvancedModule::syncSliders()
{
    // Holds in the constructor, before a run has supplied values, and whenever null values are
    // set.
    if (!m_modificationInfo)
        return;
    const SColorTuneSliderPositions positions = sliderPositionsOfColorTune(
        {m_modificationInfo->brightness, m_modificationInfo->contrast, m_modificationInfo->gamma});
    m_brightnessSlider->setSliderPosition(positions.brightness);
    m_contrastSlider->setSliderPosition(positions.contrast);
    m_gammaSlider->setSliderPosition(positions.gamma);
}

SColorTuneSliderPositions CImageEditAdvancedModule::sliderPositions() const
{
    return {m_brightnessSlider->getSliderPosition(), m_contrastSlider->getSliderPosition(),
            m_gammaSlider->getSliderPosition()};
}

void CImageEditAdvancedModule::onSliderChanged(korvo::IBase*)
{
    runReportingErrors(korvo::String(), [&] {
        if (!m_modificationInfo) {
            m_reactor->onImageChanged();
            return;
        }
        // Moving one slider rewrites all three values from their positions. A gamma of 4, shown at
        // the right end, therefore becomes about 3.0 as soon as brightness is moved.
        changeColorTune(
            *m_modificationInfo, colorTuneOfSliderPositions(sliderPositions()), [&] { m_reactor->onImageChanged(); },
            [&] { syncSliders(); });
    });
}

void CImageEditAdvancedModule::reset(korvo::IBase*)
{
    runReportingErrors(korvo::String(), [&] {
        if (!m_modificationInfo)
            return;
        // The sliders move to neutral before the picture is shown. When showing fails,
        // changeColorTune puts the old values back and runs this again, so the sliders then follow
        // the old values.
        const auto show = [&] {
            syncSliders();
            m_reactor->onImageChanged();
        };
        changeColorTune(*m_modificationInfo, SColorTuneValues{}, show, [&] { syncSliders(); });
    });
}

void CImageEditAdvancedModule::finish(korvo::IBase*)
{
    runReportingErrors(korvo::String(), [&] { m_reactor->onToolFinished(1); });
}

}
