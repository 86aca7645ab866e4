// A window system for tests, headless: the seam the native and the skinned
// window systems plug into, with the registry and worker manager of the real
// base class (CWindowSystemBase) and fakes for the rest.
//
//   - Core factories: it registers one under coreTestWindowFactoryKey
//     (TestWindows.h) that makes CRecordingCoreWindow cores; tests and later
//     kinds register theirs with addCoreWindowFactory. Every core writes its
//     calls into the window system's log, which several systems may share.
//     It also registers the four menu core factories (RecordingMenuCores.h)
//     the frame and modal frame factories (RecordingFrameCore.h) and the
//     widget kinds' factories (RecordingWidgetFactories.h).
//   - getDefaultFont: defaultFont, a CMeasuringFont 7 pixels per character
//     and 13 high unless a test sets another.
//   - getStandardCursor: eleven cursors, each knowing its index.
//   - createDragDropOperation: a CFakeDragDropOperation; start ends the drag
//     at once with resultEffect.
//   - getScreenSize, getCursorPosition, getWorkArea: the fields below.
//   - createImageDraw: a CFakeImageDraw of the size.
//
// Making one needs the global mutex factory (ScopedMutexFactory.h).
// ScopedDefaultWindowSystem makes one the default for a scope. GUI thread
// only, apart from what the base class locks.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/Object.h"
#include "korvo/gui/window/MouseCursor.h"
#include "korvo/gui/window/WindowSystemBase.h"
#include "korvo/gui/window/WindowSystemTable.h"
#include "support/gui/CallLog.h"
#include "support/gui/FakeImageDraw.h"
#include "support/gui/MeasuringFont.h"
#include "support/gui/RecordingCoreWindow.h"
#include "support/gui/RecordingFrameCore.h"
#include "support/gui/RecordingMenuCores.h"
#include "support/gui/RecordingWidgetFactories.h"
#include "support/gui/TestWindows.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class CFakeMouseCursor : public korvo::CObject, public korvo::gui::IMouseCursor {
public:
    explicit CFakeMouseCursor(int32_t cursorIndex) : index(cursorIndex) {}

    const int32_t index;
};

class CFakeDragDropOperation : public korvo::CObject, public korvo::gui::IDragDropOperation {
public:
    CFakeDragDropOperation(korvo::IMultiFormatData* data, int32_t mouseButton, int32_t allowedEffects)
        : button(mouseButton)
        , m_data(data)
        , m_allowedEffects(allowedEffects)
    {
    }

    const int32_t button;
    // The effect the drag ends with.
    int32_t resultEffect = korvo::gui::dropEffectNone;

    // The drop happens at once: the listeners get one feedback and the end,
    // newest first.
    void start() override
    {
        m_bStarted = true;
        m_listeners.notifyNewestFirst(
            [&](korvo::gui::IDragDropListener* listener) { listener->dragFeedback(this); });
        m_bFinished = true;
        m_listeners.notifyNewestFirst(
            [&](korvo::gui::IDragDropListener* listener) { listener->dragFinished(this); });
    }
    bool hasStarted() const override { return m_bStarted; }
    bool hasFinished() const override { return m_bFinished; }
    korvo::P<korvo::IMultiFormatData> getData() const override { return m_data; }
    int32_t getAllowedEffects() const override { return m_allowedEffects; }
    int32_t getResultEffect() const override { return m_bStarted ? resultEffect : korvo::gui::dropEffectNone; }
    void setUserData(korvo::IBase* userData) override { m_userData = userData; }
    korvo::P<korvo::IBase> getUserData() const override { return m_userData; }
    void addListenerFrail(korvo::gui::IDragDropListener* listener) override { m_listeners.add(listener); }
    void addListener(korvo::gui::IDragDropListener* listener) override { m_listeners.addKept(listener); }
    bool removeListener(korvo::gui::IDragDropListener* listener) override { return m_listeners.remove(listener); }

private:
    korvo::P<korvo::IMultiFormatData> m_data;
    int32_t m_allowedEffects;
    bool m_bStarted = false;
    bool m_bFinished = false;
    korvo::P<korvo::IBase> m_userData;
    korvo::TFrailArray<korvo::gui::IDragDropListener> m_listeners;
};

// Makes recording cores for test windows. It points at its window system
// without a reference (the system owns it through its registry).
class CRecordingCoreFactory : public korvo::CObject, public ICoreTestWindowFactory {
public:
    CRecordingCoreFactory(korvo::gui::IWindowSystem* windowSystem, std::string systemName, korvo::P<CCallLog> log)
        : m_windowSystem(windowSystem)
        , m_systemName(std::move(systemName))
        , m_log(std::move(log))
    {
    }

    korvo::P<korvo::gui::ICoreWindow> createCore(korvo::gui::IWindow* front,
                                                 const korvo::IValueList* properties) override
    {
        return korvo::adopt<korvo::gui::ICoreWindow>(
            new CRecordingCoreWindow(front, properties, m_windowSystem, m_systemName, m_log));
    }

private:
    korvo::gui::IWindowSystem* m_windowSystem;
    std::string m_systemName;
    korvo::P<CCallLog> m_log;
};

class CFakeWindowSystem : public korvo::gui::CWindowSystemBase {
public:
    // The name appears in the log as the maker of each core ("create by").
    explicit CFakeWindowSystem(std::string systemName, korvo::P<CCallLog> callLog = korvo::adopt(new CCallLog))
        : name(std::move(systemName))
        , log(std::move(callLog))
    {
        for (int32_t index = 0; index < korvo::gui::standardCursorCount; ++index)
            m_cursors.push_back(korvo::adopt<korvo::gui::IMouseCursor>(new CFakeMouseCursor(index)));
        addCoreWindowFactory(korvo::String::fromLatin1Literal(coreTestWindowFactoryKey),
                             korvo::adopt<korvo::IBase>(new CRecordingCoreFactory(this, name, log)));
        const korvo::P<korvo::IBase> menuCores = korvo::adopt<korvo::IBase>(
            static_cast<korvo::gui::ICoreMenuItemFactory*>(new CRecordingMenuCoreFactory(log)));
        for (const char* key : {"korvo.gui.CoreWindowMenuFactory", "korvo.gui.CoreSubMenuFactory",
                                "korvo.gui.CoreMenuSeparatorFactory", "korvo.gui.CoreMenuItemFactory"})
            addCoreWindowFactory(korvo::String::fromLatin1Literal(key), menuCores);
        const korvo::P<korvo::IBase> frameCores = korvo::adopt<korvo::IBase>(
            static_cast<korvo::gui::ICoreFrameWindowFactory*>(new CRecordingFrameCoreFactory(this, name, log)));
        for (const char* key : {"korvo.gui.CoreFrameWindowFactory", "korvo.gui.CoreModalFrameWindowFactory"})
            addCoreWindowFactory(korvo::String::fromLatin1Literal(key), frameCores);
        addRecordingWidgetFactories(*this, name, log);
    }

    const std::string name;
    const korvo::P<CCallLog> log;
    korvo::P<korvo::gui::IFont> defaultFont = korvo::adopt<korvo::gui::IFont>(new CMeasuringFont(7, 13));
    korvo::CSize screenSize{1024, 768};
    korvo::CPoint cursorPosition;
    korvo::CRect workArea{0, 0, 1024, 740};

    korvo::P<korvo::gui::IMouseCursor> getStandardCursor(int32_t index) override
    {
        return index >= 0 && index < korvo::gui::standardCursorCount ? m_cursors[static_cast<size_t>(index)]
                                                                     : korvo::P<korvo::gui::IMouseCursor>();
    }
    korvo::P<korvo::gui::IFont> getDefaultFont() override { return defaultFont; }
    korvo::P<korvo::gui::IDragDropOperation> createDragDropOperation(korvo::IMultiFormatData* data,
                                                                     int32_t mouseButton,
                                                                     int32_t allowedEffects) override
    {
        return korvo::adopt<korvo::gui::IDragDropOperation>(
            new CFakeDragDropOperation(data, mouseButton, allowedEffects));
    }
    korvo::CSize getScreenSize() override { return screenSize; }
    korvo::CPoint getCursorPosition() override { return cursorPosition; }
    korvo::CRect getWorkArea() override { return workArea; }
    korvo::P<korvo::gui::IImageDraw> createImageDraw(korvo::CSize size) override
    {
        return korvo::adopt<korvo::gui::IImageDraw>(new CFakeImageDraw(size));
    }

private:
    std::vector<korvo::P<korvo::gui::IMouseCursor>> m_cursors;
};

// Makes the window system the default (entered as "default") for the
// object's life; the one before comes back afterwards.
class ScopedDefaultWindowSystem {
public:
    explicit ScopedDefaultWindowSystem(korvo::gui::IWindowSystem* windowSystem)
        : m_previous(korvo::gui::defaultWindowSystem)
    {
        korvo::gui::setDefaultWindowSystem(windowSystem);
    }
    ~ScopedDefaultWindowSystem() { korvo::gui::setDefaultWindowSystem(m_previous.get()); }
    ScopedDefaultWindowSystem(const ScopedDefaultWindowSystem&) = delete;
    ScopedDefaultWindowSystem& operator=(const ScopedDefaultWindowSystem&) = delete;

private:
    korvo::P<korvo::gui::IWindowSystem> m_previous;
};

}
