/*
 * Shows text in a static control whose size limits follow from the text alone. Unlike a wrapped
 * text, it needs no layout width: every limit except the maximum is the extent of the current
 * text, measured anew on each call.
 */
#include "korvo/gui/native/controls/CoreTextField.h"

#include "StaticAlignment.h"
#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/gui/native/controls/ControlMeasures.h"

namespace korvo::gui::win32 {

P<CCoreTextField> CCoreTextField::create(ITextField* front, IWin32WindowSystem* windowSystem)
{
    // SS_NOPREFIX shows an ampersand as it is instead of underlining the next letter; SS_NOTIFY
    // lets the control report clicks.
    return createControlCore<CCoreTextField>(front, windowSystem,
                                             SControlClass{WC_STATICW, SS_NOPREFIX | SS_NOTIFY, 0});
}

CCoreTextField::CCoreTextField(ITextField* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
{
    CCoreTextField::setTextAlignment(front->getTextAlignment());
}

void CCoreTextField::setTextAlignment(int32_t alignment)
{
    if (m_window)
        applyAlignment(m_window, alignment, withTextFieldAlignment);
}

int32_t CCoreTextField::getTextAlignment() const
{
    return m_window ? alignmentOfControl(m_window) : textAlignLeft;
}

SLayoutSize CCoreTextField::getSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return unlimitedSize();
    return sizeLimitOf(getTextExtent(getText(), PFrail<IFont>(), 0));
}

}
