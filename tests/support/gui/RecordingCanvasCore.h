// The canvas core of the fake window system: a recording core
// (RecordingCoreWindow.h) that takes the front's painter, with its keep
// flag, and double-buffer flag when it is made, logs the canvas calls
// ("<name> setKeptPainter set", "<name> setDoubleBuffered true") and plays a
// paint request with firePaint.
#pragma once

#include "korvo/PFrail.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/widgets/CanvasWindow.h"
#include "support/gui/RecordingCoreWindow.h"

#include <string>
#include <utility>

namespace testsupport {

class CRecordingCanvasCore : public CRecordingCoreWindow, public virtual korvo::gui::ICoreCanvasWindow {
public:
    // What a paint without painter fills with when the window has no
    // background colour of its own.
    static constexpr uint32_t faceColorValue = 0xC0C0C0;

    CRecordingCanvasCore(korvo::gui::ICanvasWindow* window, const korvo::IValueList* properties,
                         korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingCoreWindow(window, properties, madeBy, std::move(systemName), std::move(callLog))
        , canvas(window)
        , doubleBuffered(window->isDoubleBuffered())
        , painter(window->getPainter())
    {
    }

    // The front, not owned.
    korvo::gui::ICanvasWindow* const canvas;
    bool doubleBuffered;
    korvo::PFrail<korvo::gui::ICanvasWindowPainter> painter;

    // A paint request over the draw's clip rectangle: without a painter the
    // background is filled (the window's colour, else the face colour); then
    // the text colour, when set, is the draw colour and the painter paints.
    void firePaint(korvo::gui::IDraw* draw)
    {
        if (!painter) {
            draw->setColor(backColorSet ? backColor : korvo::CColor(faceColorValue));
            draw->fillRect(draw->getClipRect());
        }
        if (textColorSet)
            draw->setColor(textColor);
        if (painter)
            painter->paint(canvas, draw);
    }

    // ICoreCanvasWindow
    void setDoubleBuffered(bool flag) override
    {
        record("setDoubleBuffered " + recording::text(flag));
        doubleBuffered = flag;
    }
    void setKeptPainter(korvo::gui::ICanvasWindowPainter* newPainter) override
    {
        record("setKeptPainter " + recording::presence(newPainter));
        painter = korvo::PFrail<korvo::gui::ICanvasWindowPainter>(newPainter, true);
    }
    void setPainter(korvo::gui::ICanvasWindowPainter* newPainter) override
    {
        record("setPainter " + recording::presence(newPainter));
        painter = korvo::PFrail<korvo::gui::ICanvasWindowPainter>(newPainter, false);
    }
    korvo::PFrail<korvo::gui::ICanvasWindowPainter> getPainter() const override
    {
        return query("getPainter", painter);
    }
};

}
