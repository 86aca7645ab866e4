// The part that the effects and colour-correction tools share: a tool
// module that adds nothing to the picture view's own painting and mouse
// handling. It paints the picture, lets a pressed button capture the mouse
// and repaints, and hands mouse moves to the view's hook. It keeps the view
// and, when it goes, takes any edit listener off it. GUI thread only.
#pragma once

#include "lumivex/mainwindow/picture/EditToolModule.h"

#include "korvo/Object.h"
#include "korvo/P.h"

namespace lvx {

class CPanelToolModule : public korvo::CObject, public IEditToolModule {
public:
    CPanelToolModule(const CPanelToolModule&) = delete;
    CPanelToolModule& operator=(const CPanelToolModule&) = delete;

    void paint(korvo::gui::ICanvasWindow* window, korvo::gui::IDraw* draw) override;
    void mouseButton(korvo::gui::IMouseButtonEvent* event) override;
    void mouseMoved(korvo::gui::IMouseMoveEvent* event) override;

protected:
    explicit CPanelToolModule(IImagePanel& panel);
    ~CPanelToolModule() override;

    const korvo::P<IImagePanel> m_panel;
};

}
