// The native core of a text field: a "STATIC" control with SS_NOPREFIX
// (an "&" shows as it is) and SS_NOTIFY, on one line without word wrap.
// The alignment lives only in the control's style. Its minimum and
// preferred sizes are its text's extent in the control's font. The front is
// not kept. GUI thread only.
#pragma once

#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/widgets/TextField.h"

namespace korvo::gui::win32 {

class CCoreTextField : public CCoreWindow, public virtual ICoreTextField {
public:
    static P<CCoreTextField> create(ITextField* front, IWin32WindowSystem* windowSystem);

    CCoreTextField(ITextField* front, IWin32WindowSystem* windowSystem, HWND window);

    // ICoreTextField. Setting the alignment does not redraw.
    void setTextAlignment(int32_t alignment) override;
    int32_t getTextAlignment() const override;

    SLayoutSize getSizeLimit(int32_t type) override;
};

using CCoreTextFieldFactory = TControlCoreFactory<ICoreTextFieldFactory, CCoreTextField>;

}
