// The frame window: a window without a parent that makes its core from its
// own window system, else the default one, as soon as it is made. While it
// has a core the platform window is the authority on the rectangle, the
// normal rectangle and the maximized state; the front copies them before it
// answers and when the core goes. A new frame window is hidden.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/window/CWindow.h"
#include "korvo/gui/window/FrameWindow.h"

#include <cstdint>

namespace korvo::gui {

class CFrameWindow : public CWindow, public virtual IFrameWindow {
public:
    // Makes the core at once: CNoSuchObjectError without a window system.
    CFrameWindow(int32_t style, const String& title, IAction* closeAction, const IValueList* properties,
                 IWindowSystem* windowSystem);
    ~CFrameWindow() override;
    CFrameWindow(const CFrameWindow&) = delete;
    CFrameWindow& operator=(const CFrameWindow&) = delete;

    void setResizable(bool resizable) override;
    bool isResizable() const override;
    void setShapeMask(IWindowShapeMask* mask) override;
    P<IWindowShapeMask> getShapeMask() const override;
    void setOpacity(double opacity) override;
    double getOpacity() const override;
    void setFrameFlag(bool flag) override;
    bool getFrameFlag() const override;
    int32_t getStyle() const override;
    void setMaximized(bool maximized) override;
    bool isMaximized() const override;
    CRect getNormalRect() const override;
    void setOwner(IWindow* owner) override;
    PC<IWindow> getOwnerConst() const override;
    P<IWindow> getOwner() override;
    void setCloseAction(IAction* action) override;
    P<IAction> getCloseAction() const override;
    void addFrameWindowListener(IFrameWindowListener* listener) override;
    void addKeptFrameWindowListener(IFrameWindowListener* listener) override;
    bool removeFrameWindowListener(IFrameWindowListener* listener) override;
    P<IFrailEnum> enumFrameWindowListeners() const override;
    void fitAspectRatio(int32_t sizeType, double ratio) override;
    void fitSizeToContent(int32_t sizeType, const SLayoutSize* fixed) override;
    void centerOn(IWindow* window) override;
    void centerOnOwner() override;

    // How many passes fitSizeToContent and the inner loop of fitAspectRatio
    // run at most before giving up on content that keeps changing.
    static constexpr int32_t maxFitPasses = 100;
    // How many times fitAspectRatio adjusts the size at most.
    static constexpr int32_t maxAspectAdjustments = 9;

protected:
    // The window part and the frame fields only, without a core; a derived
    // kind calls init once its own fields are set, so that the core made
    // there is its own kind's.
    CFrameWindow(const IValueList* properties, IWindowSystem* windowSystem);
    void init(int32_t style, const String& title, IAction* closeAction);

    void doEnsureCore() override;
    void createCore() override;
    void deleteCore() override;
    void doSetLayoutPosition(CPoint position) override;
    void doSetPosition(CPoint position) override;
    CPoint doGetPosition() const override;
    void doSetSize(CSize size) override;
    CSize doGetSize() const override;
    void doSetRect(const CRect& rect) override;
    CRect doGetRect() const override;

    // For createCore of a derived kind: the new core, as the frame core and
    // the window's core.
    void setFrameCore(ICoreFrameWindow* core);
    // For deleteCore of a derived kind that drops the window's core itself.
    void clearFrameCore() { m_frameCore = nullptr; }
    // Copies the rectangle, the normal rectangle and the maximized state
    // from the core; nothing without one.
    void pullFrameState() const;

private:
    // Without a frame core, a maximized window goes back to its normal
    // rectangle; true when it did.
    bool restoreWithoutCore();
    template <class TSet>
    void setGeometry(TSet&& set);

    int32_t m_style = frameStyleNormal;
    P<IAction> m_closeAction;
    TFrailArray<IFrameWindowListener> m_frameListeners;
    P<ICoreFrameWindow> m_frameCore;
    P<IWindow> m_owner;
    P<IWindowShapeMask> m_shapeMask;
    mutable CRect m_normalRect;
    mutable bool m_maximized = false;
    bool m_resizable = true;
    bool m_frameFlag = false;
    double m_opacity = 1.0;
};

}
