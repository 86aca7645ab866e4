// The native core of an edit field: an "EDIT" control with a client edge
// and ES_AUTOHSCROLL. The read-only flag and the text live in the control.
// The core keeps its own copy of the front's text-change listeners and
// calls it, newest first, on every EN_CHANGE the control reports; a
// listener may add or remove listeners while it is called. Its minimum
// size is "MMM" in the control's font, its preferred size also fits the
// text, both with the edit frame. The front is not retained. GUI thread
// only.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/widgets/EditField.h"

namespace korvo::gui::win32 {

class CCoreEditField : public CCoreWindow, public virtual ICoreEditField {
public:
    static P<CCoreEditField> create(IEditField* front, IWin32WindowSystem* windowSystem);

    CCoreEditField(IEditField* front, IWin32WindowSystem* windowSystem, HWND window);

    // ICoreEditField.
    void setReadOnly(bool readOnly) override;
    void addTextChangeListener(IEditFieldTextChangeListener* listener) override;
    void addKeptTextChangeListener(IEditFieldTextChangeListener* listener) override;
    bool removeTextChangeListener(IEditFieldTextChangeListener* listener) override;

    SLayoutSize getSizeLimit(int32_t type) override;
    // Adds the edit frame.
    CSize clientToWindowLimitSize(CSize size) const override;

protected:
    bool onCommandReflected(LRESULT& result, UINT code, UINT id) override;

private:
    IEditField* m_editFront;
    TFrailArray<IEditFieldTextChangeListener> m_textChangeListeners;
};

using CCoreEditFieldFactory = TControlCoreFactory<ICoreEditFieldFactory, CCoreEditField>;

}
