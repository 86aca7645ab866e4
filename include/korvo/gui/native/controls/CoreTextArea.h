// The native core of a text area: a "STATIC" control with SS_NOPREFIX and
// SS_NOTIFY whose text wraps at spaces (SS_LEFT for left alignment). Its
// minimum and preferred heights are its wrapped lines at the layout's width
// times the font height, so the layout runs twice: the first pass gives the
// width, updateLayout then marks the heights valid and asks for the second.
// Each height is measured once per layout width until invalidateLayout.
// The front is not kept. GUI thread only.
#pragma once

#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/widgets/TextField.h"

namespace korvo::gui::win32 {

class CCoreTextArea : public CCoreWindow, public virtual ICoreTextArea {
public:
    static P<CCoreTextArea> create(ITextArea* front, IWin32WindowSystem* windowSystem);

    CCoreTextArea(ITextArea* front, IWin32WindowSystem* windowSystem, HWND window);

    // ICoreTextField. Setting the alignment does not redraw.
    void setTextAlignment(int32_t alignment) override;
    int32_t getTextAlignment() const override;

    void invalidateLayout() override;
    // True when it marked a height valid for the layout's width: the layout
    // must run again.
    bool updateLayout(bool force) override;
    // Width 0 and the wrapped height; the height flag stays clear until an
    // update pass has set it.
    SLayoutSize getSizeLimit(int32_t type) override;

private:
    struct SCachedLimit {
        SLayoutSize size;
        bool computed = false;
    };

    // The lines at `width` times the font height; 0 without a device
    // context.
    int32_t wrappedTextHeight(int32_t width) const;

    // The minimum and the preferred size.
    SCachedLimit m_limits[2];
    // The layout width the heights were measured at; -1 for none.
    int32_t m_layoutWidth = -1;
};

using CCoreTextAreaFactory = TControlCoreFactory<ICoreTextAreaFactory, CCoreTextArea>;

}
