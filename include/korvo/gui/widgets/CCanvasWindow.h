// The canvas window front (CanvasWindow.h): it keeps the painter, with its
// keep flag, and the double-buffer flag with or without a core, and passes
// each change to the core first. Split panels, cell views and the
// application's drawing surfaces derive from it. GUI thread only.
#pragma once

#include "korvo/P.h"
#include "korvo/PFrail.h"
#include "korvo/ValueList.h"
#include "korvo/gui/widgets/CanvasWindow.h"
#include "korvo/gui/window/CWindow.h"

namespace korvo::gui {

class CCanvasWindow : public CWindow, public virtual ICanvasWindow {
public:
    // A window without a parent.
    CCanvasWindow(const IValueList* properties, IWindowSystem* windowSystem);
    // Joins the parent, into its group (null: the parent's own one).
    CCanvasWindow(IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams, const IValueList* properties,
                  IWindowSystem* windowSystem);
    ~CCanvasWindow() override;
    CCanvasWindow(const CCanvasWindow&) = delete;
    CCanvasWindow& operator=(const CCanvasWindow&) = delete;

    void setDoubleBuffered(bool doubleBuffered) override;
    bool isDoubleBuffered() const override;
    void setKeptPainter(ICanvasWindowPainter* painter) override;
    void setPainter(ICanvasWindowPainter* painter) override;
    PFrail<ICanvasWindowPainter> getPainter() const override;

protected:
    void createCore() override;
    void deleteCore() override;

private:
    P<ICoreCanvasWindow> m_canvasCore;
    PFrail<ICanvasWindowPainter> m_painter;
    bool m_doubleBuffered = false;
};

}
