// The modal frame window: a frame window with a modal core. Unlike a plain
// frame it keeps its last known rectangle when the core goes.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/window/CFrameWindow.h"
#include "korvo/gui/window/ModalFrameWindow.h"

#include <cstdint>

namespace korvo::gui {

class CModalFrameWindow : public CFrameWindow, public virtual IModalFrameWindow {
public:
    CModalFrameWindow(int32_t style, const String& title, IAction* closeAction, const IValueList* properties,
                      IWindowSystem* windowSystem);
    ~CModalFrameWindow() override;

    void setModalResult(int32_t result) override;
    int32_t getModalResult() const override;
    int32_t runModal() override;
    void endModal(int32_t result) override;
    void setDefaultButton(IButton* button) override;
    P<IButton> getDefaultButton() const override;

protected:
    void createCore() override;
    void deleteCore() override;

private:
    P<ICoreModalFrameWindow> m_modalCore;
    int32_t m_modalResult = 0;
    P<IButton> m_defaultButton;
};

}
