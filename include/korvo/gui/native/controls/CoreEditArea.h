// The native core of an edit area: an edit field core on a multi-line
// "EDIT" control (ES_MULTILINE, ES_AUTOVSCROLL, a vertical scroll bar). The
// toolkit's line feeds become the control's carriage-return line-feed
// pairs and back. Setting the whole text reports no change (the control
// sends no EN_CHANGE for it), so the listeners hear only of the user's
// changes. GUI thread only.
#pragma once

#include "korvo/gui/native/controls/CoreEditField.h"

namespace korvo::gui::win32 {

class CCoreEditArea : public CCoreEditField, public virtual ICoreEditArea {
public:
    static P<CCoreEditArea> create(IEditArea* front, IWin32WindowSystem* windowSystem);

    CCoreEditArea(IEditArea* front, IWin32WindowSystem* windowSystem, HWND window);

    // A line feed not after a carriage return gets one put before it.
    void setText(const String& text) override;
    // Each carriage-return line-feed pair read back as a line feed.
    String getText() const override;
};

using CCoreEditAreaFactory = TControlCoreFactory<ICoreEditAreaFactory, CCoreEditArea>;

}
