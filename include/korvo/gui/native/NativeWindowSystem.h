// The native window system: the program's default window system on the
// Win32 layer. Besides the factory registry and worker manager of its base
// it runs its own window timer (id 17; the work interval, 100 ms without
// workers, never below 20 ms), polls the mouse for the hover list on every
// pass, and keeps the brush cache, the menu records, the double-buffer
// pool, the eleven standard cursors and the default GUI font. It is also a
// worker of the system service, so the main loop's worker pass runs it.
//
// The lock is the base's recursive mutex: a pass holds it while the
// workers and the hover poll run, and both may call back in. GUI thread
// only.
#pragma once

#include "korvo/gui/native/Win32WindowSystem.h"
#include "korvo/gui/native/draw/BrushCache.h"
#include "korvo/gui/native/draw/DoubleBufferPool.h"
#include "korvo/gui/window/WindowSystemBase.h"
#include "korvo/windows/MessageWindow.h"
#include "korvo/windows/WindowTimer.h"

#include <array>
#include <vector>

namespace korvo::gui::win32 {

class CWindowSystem : public CWindowSystemBase,
                      public virtual IWin32WindowSystem,
                      public virtual korvo::win32::CMessageWindow::IMessageListener,
                      public virtual korvo::win32::CWindowTimer::ITimerListener {
public:
    using CBrush = CBrushCache::CBrush;

    struct MenuRecord {
        // Not retained.
        IBase* owner;
        HMENU menu;
    };

    static constexpr int32_t standardCursorCount = 11;

    // With `becomeDefault` it makes itself the default window system.
    explicit CWindowSystem(bool becomeDefault);
    ~CWindowSystem() override;
    CWindowSystem(const CWindowSystem&) = delete;
    CWindowSystem& operator=(const CWindowSystem&) = delete;

    // The timer's interval for a work interval: 0 gives 100, less than 20
    // gives 20.
    static int32_t timerIntervalFor(int32_t workInterval);
    int32_t getTimerInterval() const { return m_timer->interval; }

    // IWindowSystem beyond the base's registry.
    P<IMouseCursor> getStandardCursor(int32_t index) override;
    P<IFont> getDefaultFont() override;
    P<IDragDropOperation> createDragDropOperation(IMultiFormatData* data, int32_t mouseButton,
                                                  int32_t allowedEffects) override;
    CSize getScreenSize() override;
    CPoint getCursorPosition() override;
    CRect getWorkArea() override;
    P<IImageDraw> createImageDraw(CSize size) override;

    // A pass: the workers, then the hover poll, all under the lock.
    void work() override;

    // IWin32WindowSystem.
    void addCoreWindow(IWin32CoreWindow* core) override;
    void removeCoreWindow(IWin32CoreWindow* core) override;
    P<IWin32Brush> getBrush(CColor colour) override;
    void addMenu(IBase* owner, HMENU menu) override;
    bool removeMenu(IBase* owner) override;
    P<CDoubleBuffer> getDoubleBuffer(HWND window, IDraw& drawing) override;
    void releaseDoubleBuffer(CDoubleBuffer* buffer) override;
    P<IBase> findMenuOwner(HMENU menu) override;
    void trackMouseEvent(HWND window, DWORD flags, DWORD hoverTime) override;
    void trackMouseLeave(HWND window) override;
    void setLayeredWindowAttributes(HWND window, COLORREF colourKey, BYTE alpha, DWORD flags) override;
    HTHEME openThemeData(HWND window, LPCWSTR classList) override;
    HRESULT drawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                const RECT* clip) override;
    bool isThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state) override;
    HRESULT getThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT* bounds,
                                          RECT* content) override;
    HRESULT getThemeBackgroundExtent(HTHEME theme, HDC dc, int part, int state, const RECT* content,
                                     RECT* extent) override;
    HRESULT drawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD textFlags,
                          DWORD textFlags2, const RECT* rect) override;
    HRESULT closeThemeData(HTHEME theme) override;

    void onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void onTimer(korvo::win32::CWindowTimer* timer) override;

    // Registers the native core factories (CoreFactories.cpp).
    void registerFactories();

    size_t getIdleDoubleBufferCount() const { return m_doubleBuffers.idleCount(); }
    size_t getCreatedDoubleBufferCount() const { return m_doubleBuffers.createdCount(); }

protected:
    // The base's recomputation, then the timer follows the new interval.
    void updateInterval() override;

private:
    struct RuntimeFunctions;

    void loadRuntimeFunctions();
    void loadStandardCursors();
    void startTimer();
    // Tells every registered core whether the cursor is over it.
    void pollHover();

    P<korvo::win32::CMessageWindow> m_messageWindow;
    P<korvo::win32::CWindowTimer> m_timer;
    // Not retained; in order of registration.
    TSimpleArray<IWin32CoreWindow*> m_coreWindows;
    P<CBrushCache> m_brushes;
    std::vector<MenuRecord> m_menus;
    std::unique_ptr<RuntimeFunctions> m_functions;
    std::array<P<IMouseCursor>, standardCursorCount> m_cursors;
    CDoubleBufferPool m_doubleBuffers;
    P<IFont> m_defaultFont;
    // The system service this one is a worker of, while it is.
    P<IWorkerManager> m_systemWorkers;
};

}
