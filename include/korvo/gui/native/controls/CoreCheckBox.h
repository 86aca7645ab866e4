// The native cores of check boxes and radio-style select fields: a
// "BUTTON" control, BS_AUTOCHECKBOX (the control toggles itself on a click)
// or BS_RADIOBUTTON (the core selects it). Both keep the state last sent to
// or read from the control, send a state only when it differs, and hand the
// control's state to the front's setter after a click; the front notifies
// its listeners and, for select fields, deselects the rest of the group.
// Their size is the text's with the check mark. The front is retained.
// GUI thread only.
#pragma once

#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/widgets/CheckBox.h"
#include "korvo/gui/widgets/SelectField.h"

namespace korvo::gui::win32 {

// The state of a check-type control as the core last knew it.
class CCheckState {
public:
    explicit CCheckState(HWND window) : m_window(window) {}
    // BM_SETCHECK when the state differs.
    void set(bool checked);
    // BM_GETCHECK, remembered.
    bool read();
    bool lastKnown() const { return m_checked; }

private:
    HWND m_window;
    bool m_checked = false;
};

class CCoreCheckBox : public CCoreWindow, public virtual ICoreCheckBox {
public:
    static P<CCoreCheckBox> create(ICheckBox* front, IWin32WindowSystem* windowSystem);

    CCoreCheckBox(ICheckBox* front, IWin32WindowSystem* windowSystem, HWND window);

    // ICoreCheckBox; the front notifies its own state listeners.
    void setChecked(bool checked) override;
    bool isChecked() const override;
    void addKeptStateListener(ICheckBoxStateListener*) override {}
    void addStateListener(ICheckBoxStateListener*) override {}
    bool removeStateListener(ICheckBoxStateListener*) override { return false; }

    SLayoutSize getSizeLimit(int32_t type) override;
    // Adds the check mark.
    CSize clientToWindowLimitSize(CSize size) const override;

protected:
    bool onCommandReflected(LRESULT& result, UINT code, UINT id) override;

private:
    P<ICheckBox> m_checkFront;
    mutable CCheckState m_state;
};

class CCoreSelectField : public CCoreWindow, public virtual ICoreSelectField {
public:
    static P<CCoreSelectField> create(ISelectField* front, IWin32WindowSystem* windowSystem);

    CCoreSelectField(ISelectField* front, IWin32WindowSystem* windowSystem, HWND window);

    // ICoreSelectField.
    void setSelected(bool selected) override;
    bool isSelected() const override;

    SLayoutSize getSizeLimit(int32_t type) override;
    // Adds the check mark.
    CSize clientToWindowLimitSize(CSize size) const override;

protected:
    bool onCommandReflected(LRESULT& result, UINT code, UINT id) override;

private:
    P<ISelectField> m_selectFront;
    mutable CCheckState m_state;
};

using CCoreCheckBoxFactory = TControlCoreFactory<ICoreCheckBoxFactory, CCoreCheckBox>;
using CCoreSelectFieldFactory = TControlCoreFactory<ICoreSelectFieldFactory, CCoreSelectField>;

}
