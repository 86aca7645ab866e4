// The about box: the program's name, version and rights notice, and the
// outside libraries the program uses. Built from the GUI description
// "aboutBox", which must be a modal frame; "okButton" ends it with 1. The
// caller runs the frame modally and then releases the dialog. GUI thread
// only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/window/ModalFrameWindow.h"

namespace lvx {

class CAboutDialog : public korvo::CObject {
public:
    // Builds, fills, sizes and centres the box over the parent (may be null).
    explicit CAboutDialog(korvo::gui::IWindow* parent);
    ~CAboutDialog() override;
    CAboutDialog(const CAboutDialog&) = delete;
    CAboutDialog& operator=(const CAboutDialog&) = delete;

    korvo::gui::IModalFrameWindow* getFrame() const { return m_frame.get(); }

    // The texts of "boldText" and "normalText".
    static korvo::String programLine();
    static korvo::String libraryList();

private:
    void onOk(korvo::IBase* sender);

    korvo::P<korvo::gui::IModalFrameWindow> m_frame;
};

}
