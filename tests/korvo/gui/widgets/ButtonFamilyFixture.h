// What the tests of the buttons, check boxes and select fields share: the
// fake window system with its frame, and listeners and callback targets
// that write their calls into the same log as the cores, so that one list
// shows the order of core calls, listeners and callbacks:
//
//   "listener first pressed ok"   "callback late called by ok"
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/widgets/CheckBox.h"
#include "korvo/gui/window/Window.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace buttontest {

inline std::string idOf(korvo::IBase* window)
{
    auto* const asWindow = dynamic_cast<korvo::gui::IWindow*>(window);
    return asWindow ? testsupport::utf8(asWindow->getID()) : "?";
}

// A button and check box listener that logs "listener <name> pressed <id>"
// or "listener <name> changed <id>", then runs its action.
class CLoggingListener : public korvo::CObject,
                         public virtual korvo::gui::IButtonListener,
                         public virtual korvo::gui::ICheckBoxStateListener {
public:
    CLoggingListener(std::string listenerName, korvo::P<testsupport::CCallLog> callLog)
        : name(std::move(listenerName))
        , log(std::move(callLog))
    {
    }

    const std::string name;
    const korvo::P<testsupport::CCallLog> log;
    std::function<void()> action;

    void buttonPressed(korvo::gui::IButton* button) override
    {
        log->add("listener " + name + " pressed " + idOf(button));
        if (action)
            action();
    }
    void checkBoxStateChanged(korvo::gui::ICheckBox* checkBox) override
    {
        log->add("listener " + name + " changed " + idOf(checkBox) + " to "
                 + (checkBox->isChecked() ? "checked" : "unchecked"));
        if (action)
            action();
    }
};

// A callback target that logs "callback <name> called by <id>".
class CLoggingCallback : public korvo::CObject {
public:
    CLoggingCallback(std::string callbackName, korvo::P<testsupport::CCallLog> callLog)
        : name(std::move(callbackName))
        , log(std::move(callLog))
    {
    }

    const std::string name;
    const korvo::P<testsupport::CCallLog> log;

    void called(korvo::IBase* sender) { log->add("callback " + name + " called by " + idOf(sender)); }

    // A record calling this target, for addCallback.
    korvo::CCallbackRecord record() { return korvo::makeMethodCallback(this, &CLoggingCallback::called); }
};

class ButtonFamilyTest : public testsupport::FakeWindowSystemTest {
protected:
    // A new front of the kind with the ID, made with the two-argument
    // constructor; its core comes when it joins the frame.
    template <class TFront>
    korvo::P<TFront> make(const char* id, korvo::gui::IWindowSystem* windowSystem = nullptr)
    {
        korvo::P<TFront> front = korvo::adopt(new TFront(nullptr, windowSystem));
        front->setID(korvo::String::fromLatin1Literal(id));
        return front;
    }
    // As make, already in the frame with its core; the log is emptied.
    template <class TFront>
    korvo::P<TFront> shown(const char* id)
    {
        korvo::P<TFront> front = make<TFront>(id);
        frame->addChild(front.get(), nullptr);
        log().take();
        return front;
    }
    // The window's recording core as its kind's; null without one.
    template <class TCore>
    TCore* kindCoreOf(korvo::gui::IWindow* window)
    {
        return dynamic_cast<TCore*>(coreOf(window));
    }
    korvo::P<CLoggingListener> listener(const char* name)
    {
        return korvo::adopt(new CLoggingListener(name, native->log));
    }
    korvo::P<CLoggingCallback> callback(const char* name)
    {
        return korvo::adopt(new CLoggingCallback(name, native->log));
    }
    using Lines = std::vector<std::string>;
};

}
