/*
 * Ties the brightness, contrast and gamma sliders to the values held in the picture's edit
 * history. A slider move reads the three positions, converts them to values and hands them to
 * changeColorTune; the reset button takes the same path with default values. The other direction
 * runs through syncColorTuneSliders, which places the sliders from the history. Setup has to find
 * the widgets first, since the handlers work on the members it fills and check them for null. A
 * check box decides whether the slider group is part of the layout.
 */
#include "lumivex/mainwindow/MainWindow.h"

#include "lumivex/mainwindow/MainWindowSupport.h"
#include "lumivex/mainwindow/picture/CommandErrors.h"
#include "lumivex/mainwindow/toolpanels/ColorTuneChange.h"
#include "lumivex/mainwindow/toolpanels/ColorTuneSliderMapping.h"

#include "korvo/gui/builder/GUIBuilder.h"

namespace lvx {

using mainwindow::featureOn;
using mainwindow::findElement;
using mainwindow::findLayoutElement;

void CMainWindow::setUpColorTuneGroup()
{
    korvo::gui::IWindow& frame = *m_frame;
    if (featureOn(feature::colorTuneTool)) {
        // The tool sets the values itself: the variant's check box would do
        // nothing there. Out of its group, showing the tool's panel does not
        // show it again.
        if (const korvo::P<korvo::gui::ICheckBox> box =
                findElement<korvo::gui::ICheckBox>(frame, "advancedCheckbox")) {
            box->removeFromGroup();
            box->setVisible(false);
        }
        // On this path no slider, button or group member is assigned and no callback is
        // registered.
        return;
    }
    m_colorTuneResetButton = findElement<korvo::gui::IButton>(frame, "colorTuneResetButton");
    m_advancedCheckbox = findElement<korvo::gui::ICheckBox>(frame, "advancedCheckbox");
    m_colorTuneGroupParent = findLayoutElement<korvo::gui::ILayoutGroup>(frame, "colorTuneGroupParent");
    m_colorTuneGroup = findLayoutElement<korvo::gui::ILayoutGroup>(frame, "colorTuneGroup");
    m_brightnessSlider = findElement<korvo::gui::ISliderBar>(frame, "brightnessSlider");
    m_contrastSlider = findElement<korvo::gui::ISliderBar>(frame, "contrastSlider");
    m_gammaSlider = findElement<korvo::gui::ISliderBar>(frame, "gammaSlider");
    // Runs before the callbacks are added, so placing the sliders here cannot reach
    // onColorTuneSlider and count as a change by the user.
    syncColorTuneSliders();
    for (const korvo::P<korvo::gui::ISliderBar>& slider : {m_brightnessSlider, m_contrastSlider, m_gammaSlider})
        if (slider)
            korvo::addCallback(slider->getCallbacks(),
                               korvo::makeMethodCallback(this, &CMainWindow::onColorTuneSlider));
    if (m_colorTuneResetButton)
        korvo::addCallback(m_colorTuneResetButton->getCallbacks(),
                           korvo::makeMethodCallback(this, &CMainWindow::resetColorTune));
    if (m_advancedCheckbox) {
        m_advancedCheckbox->addStateListener(this);
        // The listener hears of later changes; this call applies the state the box has now, so the
        // layout matches it from the start.
        onColorTuneCheckBox(m_advancedCheckbox.get());
    }
}

void CMainWindow::syncColorTuneSliders()
{
    if (!m_imageProcessor || !m_brightnessSlider || !m_contrastSlider || !m_gammaSlider)
        return;
    const CImageHistory& history = *m_imageProcessor->getHistory();
    const SColorTuneSliderPositions positions =
        sliderPositionsOfColorTune({history.brightness, history.contrast, history.gamma});
    m_brightnessSlider->setSliderPosition(positions.brightness);
    m_contrastSlider->setSliderPosition(positions.contrast);
    m_gammaSlider->setSliderPosition(positions.gamma);
}

void CMainWindow::onColorTuneSlider(korvo::IBase*)
{
    runReportingErrors(korvo::String(), [&] {
        if (!m_imageProcessor || !m_brightnessSlider || !m_contrastSlider || !m_gammaSlider) {
            onImageChanged();
            return;
        }
        const SColorTuneValues values =
            colorTuneOfSliderPositions({m_brightnessSlider->getSliderPosition(),
                                        m_contrastSlider->getSliderPosition(), m_gammaSlider->getSliderPosition()});
        // The first callback redraws and leaves the sliders where the user put them; the second
        // sets them back to what the history holds.
        changeColorTune(
            *m_imageProcessor->getHistory(), values, [&] { onImageChanged(); }, [&] { syncColorTuneSliders(); });
    });
}

void CMainWindow::resetColorTune(korvo::IBase*)
{
    runReportingErrors(korvo::String(), [&] {
        if (!m_imageProcessor)
            return;
        // A reset does not come from the sliders, so they still stand at the old values and are
        // synced before the redraw.
        const auto show = [&] {
            syncColorTuneSliders();
            onImageChanged();
        };
        changeColorTune(*m_imageProcessor->getHistory(), SColorTuneValues{}, show, [&] { syncColorTuneSliders(); });
    });
}

void CMainWindow::onColorTuneCheckBox(korvo::gui::ICheckBox* checkBox)
{
    if (!m_advancedCheckbox || checkBox != m_advancedCheckbox.get() || !m_colorTuneGroup)
        return;
    korvo::gui::ILayoutItem* groupItem = korvo::mustCast<korvo::gui::ILayoutItem>(m_colorTuneGroup.get());
    // The group leaves its present parent whatever the state of the box. A second call with the
    // box checked then adds it again instead of adding it twice.
    if (const korvo::P<korvo::gui::ILayoutGroup> parent = groupItem->getParentGroup())
        parent->removeItem(groupItem);
    const bool checked = checkBox->isChecked();
    if (checked && m_colorTuneGroupParent)
        m_colorTuneGroupParent->addItem(groupItem, nullptr);
    korvo::gui::setGroupVisible(m_colorTuneGroup.get(), checked);
    showCurrentImage(false);
}

}
