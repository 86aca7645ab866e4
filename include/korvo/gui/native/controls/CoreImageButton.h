// The native core of an image button: an owner-drawn "BUTTON" that the
// core paints on the parent's WM_DRAWITEM: the themed push-button
// background when the default window system has visual styles, else the
// classic frame; then the text (left-aligned beside the picture, centred
// without one) and the picture (centred when there is no text); a disabled
// button shows its text in the grey text colour and its picture faded, a
// focused one a dotted focus frame. A themed button shows its hot state
// while the mouse is over it. Keeps the push button's listeners, presses
// and literal ampersands. The picture is retained, the front is not. GUI
// thread only.
#pragma once

#include "korvo/gui/image/Image.h"
#include "korvo/gui/native/controls/CoreButton.h"
#include "korvo/gui/widgets/ImageButton.h"

namespace korvo::gui::win32 {

class CCoreImageButton : public CCoreButton, public virtual ICoreImageButton {
public:
    static P<CCoreImageButton> create(IImageButton* front, IWin32WindowSystem* windowSystem);

    CCoreImageButton(IImageButton* front, IWin32WindowSystem* windowSystem, HWND window);
    ~CCoreImageButton() override;

    // ICoreImageButton: shown at the next paint.
    void setImage(IImage* image) override;

    SLayoutSize getSizeLimit(int32_t type) override;
    // The largest theme extent over the button's states, else the
    // push-button frame.
    CSize clientToWindowLimitSize(CSize size) const override;
    void setMouseInside(bool inside) override;

protected:
    bool onDrawItemReflected(LRESULT& result, DRAWITEMSTRUCT* item) override;
    bool onThemeChanged(LRESULT& result) override;
    bool onDestroy(LRESULT& result) override;
    bool onMouseMove(LRESULT& result, UINT keys, CPoint position) override;

private:
    void openTheme();
    void closeTheme();
    // The theme state of a button in the item state.
    int themeState(UINT itemState) const;
    // The frame and background of the button; the content rectangle.
    RECT drawFrame(const DRAWITEMSTRUCT& item, int state);
    void drawText(const DRAWITEMSTRUCT& item, const RECT& content, const String& text, int state);

    P<IImage> m_image;
    HTHEME m_theme = nullptr;
    bool m_hover = false;
};

using CCoreImageButtonFactory = TControlCoreFactory<ICoreImageButtonFactory, CCoreImageButton>;

}
