#include "lumivex/shell/dialogs/JPEGQualityDialog.h"

#include "korvo/Callbacks.h"
#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/window/MessageBox.h"
#include "lumivex/shell/Latin1Text.h"
#include "lumivex/shell/dialogs/DialogFrame.h"

#include <cmath>
#include <cstdio>

namespace lvx {

namespace {

constexpr double lowestGoodQuality = 0.7;
constexpr int32_t dialogWidth = 400;
// Absorbs the rounding error of a fraction times 100 (0.29 * 100 is
// 28.999...), far below one step of the shown number.
constexpr double percentTolerance = 1e-9;

korvo::P<korvo::gui::IWindow> requireChild(korvo::gui::IWindow& frame, const char* id)
{
    korvo::P<korvo::gui::IWindow> child = frame.findChildByID(latin1(id), true);
    if (!child)
        throw korvo::CNoSuchObjectError(korvo::concatLatin1(latin1("No window with the id "), id));
    return child;
}

}

CJPEGQualityDialog::CJPEGQualityDialog(korvo::gui::IWindow* parent, double quality)
    : m_frame(buildDialogFrame(latin1("jpegQualityDialog"), parent))
{
    m_frame->setResizable(false);
    const korvo::P<korvo::gui::IWindow> slider = requireChild(*m_frame, "qualitySlider");
    m_slider = korvo::P<korvo::gui::ISliderBar>(korvo::mustCast<korvo::gui::ISliderBar>(slider.get()));
    m_qualityText = requireChild(*m_frame, "qualityText");
    connectDialogButton(*m_frame, "okButton", this, &CJPEGQualityDialog::onOk);
    connectDialogButton(*m_frame, "cancelButton", this, &CJPEGQualityDialog::onCancel);
    m_slider->setSliderPosition(quality);
    korvo::addCallback(m_slider->getCallbacks(),
                       korvo::makeMethodCallback(this, &CJPEGQualityDialog::onSliderMoved));
    showQualityText();
}

CJPEGQualityDialog::~CJPEGQualityDialog()
{
    korvo::removeCallback(m_slider->getCallbacks(), this,
                          korvo::CCallbackMethod(&CJPEGQualityDialog::onSliderMoved));
    disconnectDialogButton(*m_frame, "okButton", this, &CJPEGQualityDialog::onOk);
    disconnectDialogButton(*m_frame, "cancelButton", this, &CJPEGQualityDialog::onCancel);
}

bool CJPEGQualityDialog::showModal()
{
    return runDialogFrame(*m_frame, dialogWidth);
}

double CJPEGQualityDialog::getQuality() const
{
    return m_slider->getSliderPosition();
}

int32_t CJPEGQualityDialog::percentOf(double quality)
{
    return static_cast<int32_t>(std::floor(quality * 100.0 + percentTolerance));
}

void CJPEGQualityDialog::onOk(korvo::IBase*)
{
    if (getQuality() < lowestGoodQuality) {
        const korvo::String text = korvo::localize(
            latin1("lvx.jpegQualityDialog.lowQualityWarning.text"),
            latin1("You have selected a quality that is less than \"good\". This can cause noticable quality "
                   "degradation of JPEG pictures.\n\nAre you sure you want to select this quality?"));
        const korvo::String title =
            korvo::localize(latin1("lvx.jpegQualityDialog.lowQualityWarning.title"), latin1("Quality Warning"));
        const int32_t answer = korvo::gui::showMessageBox(m_frame.get(), title, text, korvo::gui::messageBoxWarning,
                                                          korvo::gui::messageBoxYesNo);
        if (answer != korvo::gui::messageBoxAnswerYes)
            return;
    }
    m_frame->endModal(1);
}

void CJPEGQualityDialog::onCancel(korvo::IBase*)
{
    m_frame->endModal(0);
}

void CJPEGQualityDialog::onSliderMoved(korvo::IBase*)
{
    showQualityText();
}

void CJPEGQualityDialog::showQualityText()
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", percentOf(getQuality()));
    m_qualityText->setText(latin1(digits));
    m_qualityText->redraw(nullptr, true);
}

}
