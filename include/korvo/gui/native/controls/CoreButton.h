// The native core of a push button: a "BUTTON" control. Its text is shown
// literally (every "&" doubled in the control, halved when read back). A
// click (BN_CLICKED, or BN_DBLCLK where the control sends it) calls the
// core's copy of the front's button listeners, newest first, then the
// front's callbacks; a listener may add or remove listeners meanwhile. The
// control presses itself on Space; Enter going down presses it the same way
// while it has the focus. Its size is the text's with the push-button
// frame. The front is not retained. GUI thread only.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/widgets/Button.h"

namespace korvo::gui::win32 {

class CCoreButton : public CCoreWindow, public virtual ICoreButton {
public:
    static P<CCoreButton> create(IButton* front, IWin32WindowSystem* windowSystem);

    CCoreButton(IButton* front, IWin32WindowSystem* windowSystem, HWND window);

    // ICoreButton.
    void addKeptButtonListener(IButtonListener* listener) override;
    void addButtonListener(IButtonListener* listener) override;
    bool removeButtonListener(IButtonListener* listener) override;
    void press() override;

    void setText(const String& text) override;
    String getText() const override;
    SLayoutSize getSizeLimit(int32_t type) override;
    // Adds the push-button frame.
    CSize clientToWindowLimitSize(CSize size) const override;

protected:
    bool onCommandReflected(LRESULT& result, UINT code, UINT id) override;
    bool onKey(LRESULT& result, int virtualKey, bool down, int repeatCount) override;

private:
    IButton* m_buttonFront;
    TFrailArray<IButtonListener> m_buttonListeners;
};

using CCoreButtonFactory = TControlCoreFactory<ICoreButtonFactory, CCoreButton>;

}
