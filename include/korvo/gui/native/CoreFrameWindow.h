// The native core of a frame window: a top-level window of the class
// "korvo.gui.win32.CCoreFrameWindowFactory.Class". To the core window it
// adds the frame's styles (resizable or not, layered for an opacity below
// 1), its shape as a window region, maximizing with the rectangle the frame
// has when not maximized, and the close protocol: a close by the user asks
// the frame listeners, newest first, and the first refusal keeps the
// window. When the window is gone the frame's close action is posted to the
// system service. Alt and a letter open the menu of the bar whose title
// begins with it (MenuBarKeys.h). GUI thread only.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/ValueList.h"
#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/window/FrameWindow.h"

namespace korvo::gui::win32 {

// The window styles of a frame kind, without WS_VISIBLE.
struct SFrameStyles {
    DWORD blank;
    DWORD normal;
};

class CCoreFrameWindow : public CCoreWindow, public virtual ICoreFrameWindow {
public:
    // Posted to the window on every WM_SIZE: the shape follows the size.
    static constexpr UINT shapeUpdateMessage = 4445;
    static constexpr const char16_t* windowClass = u"korvo.gui.win32.CCoreFrameWindowFactory.Class";
    static constexpr SFrameStyles styles{WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU,
                                         WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN};

    // Makes the window of `front` and its core; the front's properties may
    // name an icon ("iconURI") and a menu ("menuURI"). CError "Error
    // creating window." when the window cannot be made.
    static P<CCoreFrameWindow> create(IFrameWindow* front, IWin32WindowSystem* windowSystem,
                                      const IValueList* properties);

    // Takes the frame state from the front. A core released by its front
    // destroys its window without posting the close action.
    CCoreFrameWindow(HWND window, IFrameWindow* front, IWin32WindowSystem* windowSystem);

    // ICoreFrameWindow.
    void setResizable(bool resizable) override;
    void setFrameFlag(bool flag) override;
    void setShapeMask(IWindowShapeMask* mask) override;
    // Clamped to 0..1 (not a number is ignored); below 1 the window is
    // layered with that alpha.
    void setOpacity(double opacity) override;
    void setCloseAction(IAction* action) override;
    P<IAction> getCloseAction() const override;
    void addFrameWindowListener(IFrameWindowListener* listener) override;
    void addKeptFrameWindowListener(IFrameWindowListener* listener) override;
    bool removeFrameWindowListener(IFrameWindowListener* listener) override;
    // Centres the frame on the desktop's work area.
    void centerOnScreen() override;
    // While the window is hidden only the flag is kept; showing applies it.
    void setMaximized(bool maximized) override;
    bool isMaximized() const override;
    CRect getNormalRect() const override;

    // ICoreWindow.
    void setVisible(bool visible) override;
    // A maximized frame is restored first.
    void setRect(const CRect& rect) override;
    void raise() override;

    bool handleMessage(LRESULT& result, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The top-left corner that centres `size` in `area` (integer halves).
    static CPoint centeredPosition(CSize size, const RECT& area);

protected:
    // Makes the window of a frame kind (class registered, style by the
    // front's style and visibility, owned by the owner's window, icons from
    // the properties); throws createWindowError() when it cannot be made.
    static HWND createFrameWindow(IFrameWindow* front, const char16_t* className, const SFrameStyles& kindStyles,
                                  const IValueList* properties);
    // The window of a frame kind (its windowClass and styles), the core on
    // it, then the menu that "menuURI" names when the front has none of its
    // own. A constructor that throws leaves no window behind.
    template <class Core, class Front>
    static P<Core> createFrameCore(Front* front, IWin32WindowSystem* windowSystem, const IValueList* properties)
    {
        const HWND window = createFrameWindow(front, Core::windowClass, Core::styles, properties);
        P<Core> core;
        try {
            core = adopt(new Core(window, front, windowSystem));
        } catch (...) {
            if (IsWindow(window))
                DestroyWindow(window);
            throw;
        }
        core->attachMenuOfProperties(properties);
        return core;
    }
    void attachMenuOfProperties(const IValueList* properties);

    // The close protocol; true refuses the close.
    virtual bool askClose();

    bool onDestroy(LRESULT& result) override;
    bool onSize(LRESULT& result, UINT sizeType) override;
    bool onWindowPosChanged(LRESULT& result, WINDOWPOS* position) override;

private:
    void applyShape(bool force);
    bool isBlank() const;

    P<IAction> m_closeAction;
    IFrameWindow* m_frameFront;
    CRect m_normalRect;
    bool m_maximized = false;
    P<IWindowShapeMask> m_shapeMask;
    double m_opacity = 1.0;
    TFrailArray<IFrameWindowListener> m_frameListeners;
};

// Registered under "korvo.gui.CoreFrameWindowFactory"; the window system is
// not retained (it holds the factory).
class CCoreFrameWindowFactory : public CObject, public virtual ICoreFrameWindowFactory {
public:
    explicit CCoreFrameWindowFactory(IWin32WindowSystem* windowSystem) : m_windowSystem(windowSystem) {}

    P<ICoreFrameWindow> create(IFrameWindow* front, const IValueList* properties) override;

private:
    IWin32WindowSystem* m_windowSystem;
};

}
