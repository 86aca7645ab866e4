// The native core of the canvas window: a plain child window of its own
// class whose client area the front's painter paints through IDraw, straight
// on the paint DC or through one of the window system's pooled double
// buffers, followed by the windowless children of its virtual window
// parent, which also gets the keys for its focused child. The window font
// is answered to WM_GETFONT and selected while painting.
//
// The front is not retained; the painter is held only when it was set as a
// kept painter. An error thrown while painting passes out of the window
// procedure after EndPaint, the buffer's return to the pool and the font's
// restoration have run. GUI thread only.
#pragma once

#include "korvo/PFrail.h"
#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/widgets/CanvasWindow.h"
#include "korvo/gui/window/CVirtualWindowParent.h"

namespace korvo::gui::win32 {

class CCoreCanvasWindow : public CCoreWindow, public virtual ICoreCanvasWindow {
public:
    static constexpr const char16_t* className = u"korvo.gui.win32.CCoreCanvasWindow.Class";

    // Registers the class and makes the window under the parent's core
    // (CCastError when that core is not a native one).
    static P<CCoreCanvasWindow> create(ICanvasWindow* front, IWin32WindowSystem* windowSystem);

    CCoreCanvasWindow(ICanvasWindow* front, IWin32WindowSystem* windowSystem, HWND window);

    // ICoreCanvasWindow.
    void setDoubleBuffered(bool doubleBuffered) override;
    void setKeptPainter(ICanvasWindowPainter* painter) override;
    void setPainter(ICanvasWindowPainter* painter) override;
    PFrail<ICanvasWindowPainter> getPainter() const override;

    // The virtual window parent under virtualWindowParentKey.
    P<IBase> queryObject(const String& key) override;
    void queryObjectInto(const String& key, P<IBase>& object) override;

    bool handleMessage(LRESULT& result, UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    bool onEraseBackground(LRESULT& result, HDC dc) override;
    bool onKey(LRESULT& result, int virtualKey, bool down, int repeatCount) override;

private:
    void paint();

    ICanvasWindow* m_canvasFront;
    PFrail<ICanvasWindowPainter> m_painter;
    HFONT m_windowFont;
    P<CVirtualWindowParent> m_virtualWindowParent;
    bool m_doubleBuffered;
};

using CCoreCanvasWindowFactory = TControlCoreFactory<ICoreCanvasWindowFactory, CCoreCanvasWindow>;

}
