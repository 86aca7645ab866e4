// Listeners for the native window tests that write each event into one log
// as a short text: "down 0", "up 0", "click 0", "double 0", "started",
// "moved", "ended", "cancelled", "move x,y".
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/window/MouseEvents.h"
#include "korvo/gui/window/MouseListeners.h"

#include <functional>
#include <string>
#include <vector>

namespace nativetest {

// One recorder can be registered in several roles at once. As they all write to the same log, a
// test can check the order between button, drag and move events.
class CInputRecorder : public korvo::CObject,
                       public virtual korvo::gui::IMouseButtonListener,
                       public virtual korvo::gui::IMouseDragListener,
                       public virtual korvo::gui::IMouseMoveListener {
public:
    void mouseButton(korvo::gui::IMouseButtonEvent* event) override
    {
        // Indexed directly by the event's action, so the order of the texts must match the action
        // values 0 to 3.
        static const char* const actions[] = {"down", "up", "click", "double"};
        log.push_back(std::string(actions[event->getAction()]) + " " + std::to_string(event->getButton()));
        // Runs after the entry is written, so an event is on record even when the function changes
        // the listener list. It runs for each button event, not once.
        if (onButton)
            onButton();
    }
    void dragStarted(korvo::gui::IMouseDragEvent*) override { log.emplace_back("started"); }
    void dragMoved(korvo::gui::IMouseDragEvent*) override { log.emplace_back("moved"); }
    void dragEnded(korvo::gui::IMouseDragEvent* event) override
    {
        log.emplace_back(event->isCancelled() ? "cancelled" : "ended");
    }
    void mouseMoved(korvo::gui::IMouseMoveEvent* event) override
    {
        const korvo::CPoint position = event->getPosition();
        log.push_back("move " + std::to_string(position.x) + "," + std::to_string(position.y));
    }

    std::vector<std::string> log;
    std::function<void()> onButton;
};

}
