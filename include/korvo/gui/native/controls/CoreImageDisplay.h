// The native core of the image display: a child window of its own class
// that paints one picture centred in its client area, at its own size or
// scaled to fit with its aspect ratio kept (ImageDisplayFit.h), on the
// window's background colour (light grey when none is set). An opaque
// picture goes straight onto the window and only the borders around it are
// filled; one with transparency is composed over the background in a
// pooled double buffer first, so the window never shows the two apart.
//
// The picture is held; the front is not. An error thrown while painting
// passes out of the window procedure after EndPaint and the buffer's return
// to the pool. GUI thread only.
#pragma once

#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/widgets/ImageDisplay.h"

namespace korvo::gui::win32 {

class CCoreImageDisplay : public CCoreWindow, public virtual ICoreImageDisplay {
public:
    static constexpr const char16_t* className = u"korvo.gui.win32.CCoreImageDisplay.Class";
    // The background without a colour of the window's own.
    static constexpr uint32_t defaultBackground = 0xC0C0C0u;

    // Registers the class and makes the window under the parent's core
    // (CCastError when that core is not a native one).
    static P<CCoreImageDisplay> create(IImageDisplay* front, IWin32WindowSystem* windowSystem);

    CCoreImageDisplay(IImageDisplay* front, IWin32WindowSystem* windowSystem, HWND window);

    // ICoreImageDisplay; none of them repaints.
    void setScaleToFit(bool scaleToFit) override;
    void setFixedSize(bool fixedSize) override;
    void setImage(IImage* image) override;
    P<IImage> getImage() const override;

    SLayoutSize getSizeLimit(int32_t type) override;
    bool isFlexible() override;
    void fitSize(SLayoutSize& size) override;

    bool handleMessage(LRESULT& result, UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Nothing is erased: the paint covers the whole client area.
    bool onEraseBackground(LRESULT& result, HDC dc) override;

private:
    void paint();

    P<IImage> m_image;
    bool m_scaleToFit;
    bool m_fixedSize;
};

using CCoreImageDisplayFactory = TControlCoreFactory<ICoreImageDisplayFactory, CCoreImageDisplay>;

}
