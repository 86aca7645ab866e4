// The program's main frame window as far as it is built: the skin's
// "mainWindow" frame with the program's title and icon, centred on the
// screen; closing it ends the program. It carries the two global message
// windows as window properties; a command line handed over by a second
// start is logged on the channel "lvx". GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/URI.h"
#include "korvo/gui/FrameWindow.h"
#include "lumivex/shell/GlobalMessageWindow.h"

namespace lvx {

class CMainFrame : public korvo::CObject {
public:
    // Builds the frame from the application's GUI builder; a "mainWindow"
    // that is no frame window throws CCastError.
    CMainFrame();
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    korvo::gui::IFrameWindow* getFrame() const { return m_frame.get(); }

private:
    class CMessages;

    korvo::P<korvo::gui::IFrameWindow> m_frame;
    // Kept by the message windows; it does not keep the frame.
    korvo::P<CMessages> m_messages;
    korvo::P<CGlobalMessageWindow> m_instanceWindow;
    korvo::P<CGlobalMessageWindow> m_handOverWindow;
};

}
