// A windowless child for tests of the virtual window parent: it covers its
// window's rectangle and writes every call it gets into a shared list, one
// line each, starting with its name:
//
//   "A enter"   "A leave"   "A move 5,5"   "A button 0 2 5,5"
//   "A dragStarted 1,1 4,4 0"   "A dragEnded 1,1 4,4 0 cancelled"
//   "A drop 5,5 file:///a"   "A focused true"   "A key 0 9"   "A paint"
//
// An event whose source is not the child's window adds " from elsewhere".
// paint fills the child's rectangle in its own coordinates. After writing
// the line it runs `reaction` with the call's name ("enter", "paint", ...),
// so a test can make a child act from inside a call.
#pragma once

#include "korvo/Object.h"
#include "korvo/URI.h"
#include "korvo/gui/window/VirtualWindow.h"
#include "korvo/gui/window/Window.h"
#include "support/StringText.h"
#include "support/gui/RecordingCoreWindow.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class CRecordingVirtualWindow : public korvo::CObject, public korvo::gui::IVirtualWindow {
public:
    CRecordingVirtualWindow(std::string childName, korvo::gui::IWindow* childWindow, std::vector<std::string>& calls)
        : name(std::move(childName))
        , window(childWindow)
        , m_calls(calls)
    {
    }

    const std::string name;
    korvo::gui::IWindow* const window;
    std::function<void(const std::string& call)> reaction;
    korvo::CSize textExtent{1, 1};

    void paint(korvo::gui::IDraw* draw) override
    {
        const korvo::CRect rect = window->getRect();
        draw->fillRect({0, 0, rect.width, rect.height});
        note("paint", "");
    }
    bool hitTest(korvo::CPoint hostPosition) override
    {
        return korvo::gui::rectContainsPoint(hostPosition, window->getRect());
    }
    void processKeyEvent(korvo::gui::IKeyEvent* event) override
    {
        note("key", std::to_string(event->getAction()) + " " + std::to_string(event->getKey()));
    }
    void mouseMoved(korvo::gui::IMouseMoveEvent* event) override
    {
        note("move", recording::text(event->getPosition()) + source(event));
    }
    void mouseButton(korvo::gui::IMouseButtonEvent* event) override
    {
        note("button",
             std::to_string(event->getButton()) + " " + std::to_string(event->getAction()) + " "
                 + recording::text(event->getPosition()) + source(event));
    }
    void mouseCrossed(korvo::gui::IMouseCrossEvent* event) override
    {
        note(event->getKind() == korvo::gui::mouseEntered ? "enter" : "leave", source(event));
    }
    void dragStarted(korvo::gui::IMouseDragEvent* event) override { note("dragStarted", drag(event)); }
    void dragMoved(korvo::gui::IMouseDragEvent* event) override { note("dragMoved", drag(event)); }
    void dragEnded(korvo::gui::IMouseDragEvent* event, bool cancelled) override
    {
        note("dragEnded", drag(event) + (cancelled ? " cancelled" : ""));
    }
    void filesDropped(korvo::gui::IFileDropEvent* event) override
    {
        std::string files;
        for (const korvo::P<korvo::IEnum> uris = event->enumURIs(); uris->hasMoreElements();)
            files += " " + utf8(korvo::nextAs<korvo::IURI>(uris)->getText());
        note("drop", recording::text(event->getPosition()) + files + source(event));
    }
    void setFocused(bool focused) override { note("focused", recording::text(focused)); }
    korvo::CSize getTextExtent(const korvo::String&, const korvo::PFrail<korvo::gui::IFont>&, int32_t) const override
    {
        return textExtent;
    }

private:
    std::string source(const korvo::gui::IEvent* event) const
    {
        return event->getSource().get() == static_cast<korvo::IBase*>(window) ? "" : " from elsewhere";
    }
    std::string drag(const korvo::gui::IMouseDragEvent* event) const
    {
        return recording::text(event->getStartPosition()) + " " + recording::text(event->getPosition()) + " "
            + std::to_string(event->getButton()) + source(event);
    }
    void note(const std::string& call, const std::string& details)
    {
        m_calls.push_back(name + " " + call + (details.empty() || details[0] == ' ' ? "" : " ") + details);
        if (reaction)
            reaction(call);
    }

    std::vector<std::string>& m_calls;
};

}
