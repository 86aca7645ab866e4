/*
 * Wraps the Win32 check box and radio button as cores behind their front objects. Both keep their
 * mark in a CCheckState, which pairs the control's own state with the last value seen. A change
 * from the front goes through set(), which sends a message only when the value differs from the
 * remembered one. A click arrives as a reflected BN_CLICKED, and the state is then read from the
 * control and handed to the front.
 */
#include "korvo/gui/native/controls/CoreCheckBox.h"

#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/gui/native/controls/ControlMeasures.h"

namespace korvo::gui::win32 {

namespace {

SLayoutSize checkMarkSizeLimit(const CCoreWindow& core, int32_t type)
{
    if (type == sizeTypeMaximum)
        return unlimitedSize();
    return sizeLimitOf(withCheckMark(core.getTextExtent(core.getText(), PFrail<IFont>(), 0)));
}

}

void CCheckState::set(bool checked)
{
    // The comparison uses the remembered value, not the control's. A front that answers a click by
    // setting the value just read therefore causes no further message.
    if (checked == m_checked)
        return;
    SendMessageW(m_window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    m_checked = checked;
}

bool CCheckState::read()
{
    // Refreshes the remembered value too, so that a later set() compares with what the control
    // really shows.
    m_checked = SendMessageW(m_window, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return m_checked;
}

P<CCoreCheckBox> CCoreCheckBox::create(ICheckBox* front, IWin32WindowSystem* windowSystem)
{
    return createControlCore<CCoreCheckBox>(front, windowSystem, SControlClass{u"BUTTON", BS_AUTOCHECKBOX, 0});
}

CCoreCheckBox::CCoreCheckBox(ICheckBox* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
    , m_checkFront(front)
    , m_state(window)
{
    m_state.set(front->isChecked());
}

void CCoreCheckBox::setChecked(bool checked)
{
    m_state.set(checked);
}

bool CCoreCheckBox::isChecked() const
{
    return m_state.read();
}

SLayoutSize CCoreCheckBox::getSizeLimit(int32_t type)
{
    return checkMarkSizeLimit(*this, type);
}

CSize CCoreCheckBox::clientToWindowLimitSize(CSize size) const
{
    return withCheckMark(size);
}

bool CCoreCheckBox::onCommandReflected(LRESULT&, UINT code, UINT)
{
    if (code == BN_CLICKED) {
        // The control has toggled itself.
        const P<ICheckBox> front = m_checkFront;
        front->setChecked(m_state.read());
    }
    return false;
}

P<CCoreSelectField> CCoreSelectField::create(ISelectField* front, IWin32WindowSystem* windowSystem)
{
    // Unlike BS_AUTOCHECKBOX, this style does not change its mark when clicked;
    // onCommandReflected() does that.
    return createControlCore<CCoreSelectField>(front, windowSystem, SControlClass{u"BUTTON", BS_RADIOBUTTON, 0});
}

CCoreSelectField::CCoreSelectField(ISelectField* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
    , m_selectFront(front)
    , m_state(window)
{
    m_state.set(front->isSelected());
}

void CCoreSelectField::setSelected(bool selected)
{
    m_state.set(selected);
}

bool CCoreSelectField::isSelected() const
{
    return m_state.read();
}

SLayoutSize CCoreSelectField::getSizeLimit(int32_t type)
{
    return checkMarkSizeLimit(*this, type);
}

CSize CCoreSelectField::clientToWindowLimitSize(CSize size) const
{
    return withCheckMark(size);
}

bool CCoreSelectField::onCommandReflected(LRESULT&, UINT code, UINT)
{
    if (code == BN_CLICKED) {
        // A click can only select: a field already selected stays so and is reported again.
        if (!m_state.lastKnown())
            m_state.set(true);
        // The local reference keeps the front alive until setSelected() returns.
        const P<ISelectField> front = m_selectFront;
        front->setSelected(m_state.read());
    }
    return false;
}

}
