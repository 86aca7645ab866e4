// Frame and modal frame cores for the fake window system. A frame core is a
// recording core (RecordingCoreWindow.h) that also takes over the frame
// state, logs the frame calls ("<name> setOpacity 0.5") and can be closed by
// the "user" with userClose. The modal core runs a scripted loop: runModal
// runs the steps of script in order until something calls endModal; a loop
// whose steps run out without an end answers loopRanDry.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/gui/window/FrameWindow.h"
#include "korvo/gui/window/ModalFrameWindow.h"
#include "support/gui/RecordingCoreWindow.h"

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class CRecordingFrameCore : public CRecordingCoreWindow, public virtual korvo::gui::ICoreFrameWindow {
public:
    CRecordingFrameCore(korvo::gui::IFrameWindow* window, const korvo::IValueList* properties,
                        korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingCoreWindow(window, properties, madeBy, std::move(systemName), std::move(callLog))
        , frame(window)
        , resizable(window->isResizable())
        , frameFlag(window->getFrameFlag())
        , shapeMask(window->getShapeMask())
        , opacity(window->getOpacity())
        , maximized(window->isMaximized())
        , closeAction(window->getCloseAction())
        , style(window->getStyle())
        , owner(window->getOwner())
    {
        frameListeners.addAll(window->enumFrameWindowListeners());
    }

    // The front, not owned.
    korvo::gui::IFrameWindow* const frame;
    bool resizable;
    bool frameFlag;
    korvo::P<korvo::gui::IWindowShapeMask> shapeMask;
    double opacity;
    bool maximized;
    korvo::P<korvo::IAction> closeAction;
    const int32_t style;
    const korvo::P<korvo::gui::IWindow> owner;
    korvo::TFrailArray<korvo::gui::IFrameWindowListener> frameListeners;
    // The rectangle the window has when not maximized; maximizing fills
    // the work area below.
    korvo::CRect normalRect;
    korvo::CRect workArea{0, 0, 1024, 740};
    bool closed = false;

    // The user asks to close the window: the listeners are asked newest
    // first, the first refusal keeps it open; else they are told and the
    // window is gone. True when it closed.
    bool userClose()
    {
        record("userClose");
        bool agreed = true;
        frameListeners.notifyNewestFirst([&](korvo::gui::IFrameWindowListener* listener) {
            if (agreed && !listener->onFrameWindowCloseRequest(frame))
                agreed = false;
        });
        if (!agreed)
            return false;
        frameListeners.notifyNewestFirst(
            [&](korvo::gui::IFrameWindowListener* listener) { listener->onFrameWindowClose(frame); });
        closeAgreed();
        closed = true;
        return true;
    }

    // ICoreFrameWindow
    void setResizable(bool flag) override
    {
        record(std::string("setResizable ") + (flag ? "1" : "0"));
        resizable = flag;
    }
    void setFrameFlag(bool flag) override
    {
        record(std::string("setFrameFlag ") + (flag ? "1" : "0"));
        frameFlag = flag;
    }
    void setShapeMask(korvo::gui::IWindowShapeMask* mask) override
    {
        record(std::string("setShapeMask ") + (mask ? "set" : "null"));
        shapeMask = mask;
    }
    void setOpacity(double value) override
    {
        std::ostringstream line;
        line << "setOpacity " << value;
        record(line.str());
        opacity = value;
    }
    void setCloseAction(korvo::IAction* action) override
    {
        record(std::string("setCloseAction ") + (action ? "set" : "null"));
        closeAction = action;
    }
    korvo::P<korvo::IAction> getCloseAction() const override { return closeAction; }
    void addFrameWindowListener(korvo::gui::IFrameWindowListener* listener) override
    {
        record("addFrameWindowListener");
        frameListeners.add(listener);
    }
    void addKeptFrameWindowListener(korvo::gui::IFrameWindowListener* listener) override
    {
        record("addKeptFrameWindowListener");
        frameListeners.addKept(listener);
    }
    bool removeFrameWindowListener(korvo::gui::IFrameWindowListener* listener) override
    {
        record("removeFrameWindowListener");
        return frameListeners.remove(listener);
    }
    void centerOnScreen() override
    {
        record("centerOnScreen");
        rect.x = (workArea.width - rect.width) / 2 + workArea.x;
        rect.y = (workArea.height - rect.height) / 2 + workArea.y;
    }
    void setMaximized(bool flag) override
    {
        record(std::string("setMaximized ") + (flag ? "1" : "0"));
        if (flag == maximized)
            return;
        maximized = flag;
        if (flag) {
            normalRect = rect;
            rect = workArea;
        } else {
            rect = normalRect;
        }
    }
    bool isMaximized() const override { return maximized; }
    korvo::CRect getNormalRect() const override { return maximized ? normalRect : rect; }

protected:
    // After the listeners agreed to a close, before the window is gone.
    virtual void closeAgreed() {}
};

class CRecordingModalFrameCore : public CRecordingFrameCore, public virtual korvo::gui::ICoreModalFrameWindow {
public:
    static constexpr int32_t loopRanDry = -1;

    CRecordingModalFrameCore(korvo::gui::IModalFrameWindow* window, const korvo::IValueList* properties,
                             korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingFrameCore(window, properties, madeBy, std::move(systemName), std::move(callLog))
        , modalFront(window)
        , modalResult(window->getModalResult())
    {
    }

    korvo::gui::IModalFrameWindow* const modalFront;
    int32_t modalResult;
    // The steps of the next loop.
    std::vector<std::function<void()>> script;

    void setModalResult(int32_t result) override
    {
        record("setModalResult " + std::to_string(result));
        modalResult = result;
    }
    int32_t runModal() override
    {
        record("runModal");
        const std::vector<std::function<void()>> steps = std::exchange(script, {});
        m_ended = false;
        for (const std::function<void()>& step : steps) {
            if (m_ended)
                break;
            step();
        }
        record("runModal ends");
        return m_ended ? m_endCode : loopRanDry;
    }
    void endModal(int32_t result) override
    {
        record("endModal " + std::to_string(result));
        if (m_ended)
            return;
        m_ended = true;
        m_endCode = result;
    }

protected:
    // A close by the user ends a running loop with the front's modal result.
    void closeAgreed() override
    {
        if (!m_ended)
            modalFront->endModal(modalResult);
    }

private:
    bool m_ended = true;
    int32_t m_endCode = 0;
};

class CRecordingFrameCoreFactory : public korvo::CObject,
                                   public korvo::gui::ICoreFrameWindowFactory,
                                   public korvo::gui::ICoreModalFrameWindowFactory {
public:
    CRecordingFrameCoreFactory(korvo::gui::IWindowSystem* windowSystem, std::string systemName,
                               korvo::P<CCallLog> log)
        : m_windowSystem(windowSystem)
        , m_systemName(std::move(systemName))
        , m_log(std::move(log))
    {
    }

    korvo::P<korvo::gui::ICoreFrameWindow> create(korvo::gui::IFrameWindow* front,
                                                  const korvo::IValueList* properties) override
    {
        return korvo::adopt<korvo::gui::ICoreFrameWindow>(
            new CRecordingFrameCore(front, properties, m_windowSystem, m_systemName, m_log));
    }
    korvo::P<korvo::gui::ICoreModalFrameWindow> create(korvo::gui::IModalFrameWindow* front,
                                                       const korvo::IValueList* properties) override
    {
        return korvo::adopt<korvo::gui::ICoreModalFrameWindow>(
            new CRecordingModalFrameCore(front, properties, m_windowSystem, m_systemName, m_log));
    }

private:
    korvo::gui::IWindowSystem* m_windowSystem;
    std::string m_systemName;
    korvo::P<CCallLog> m_log;
};

}
