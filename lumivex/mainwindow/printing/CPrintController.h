// The print controller over the general GUI library's printing: one page
// set-up (paper, margins, orientation, printer settings) kept for the whole
// run, not stored in the settings, and the picture to print. Printing and
// the preview each make their own printouts; the preview frame deletes its
// own. GUI thread only.
#pragma once

#include "lumivex/mainwindow/printing/PrintController.h"

#include "korvo/Object.h"

#include <wx/cmndata.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <functional>

namespace lvx {

class CImagePrintout;

class CPrintController : public korvo::CObject, public IPrintController {
public:
    // The parent (may be null) must outlive the controller.
    explicit CPrintController(wxWindow* parent);
    // A preview still open stays, with its parent.
    ~CPrintController() override;

    void setImage(korvo::P<korvo::gui::IImage> picture, const korvo::String& name) override;
    void showPreview() override;
    void showPageSetup() override;
    void print() override;
    bool isShowing() const override;
    void setClosedAction(std::function<void()> action) override;

    // The print data inside are what printing and the preview start from.
    wxPageSetupDialogData& getPageSetupData() { return m_pageSetup; }

private:
    class CPreview;
    class CPreviewFrame;

    CImagePrintout* newPrintout() const;
    // Runs the modal dialog, counted as open meanwhile.
    template <class Run>
    void runDialog(const Run& run);
    void onPreviewClosing(wxCloseEvent& event);

    wxWindow* m_parent;
    wxPageSetupDialogData m_pageSetup;
    korvo::P<korvo::gui::IImage> m_picture;
    korvo::String m_name = korvo::String::emptyUTF8();
    // The preview until it starts to close.
    wxWeakRef<wxFrame> m_preview;
    int m_runningDialogs = 0;
    std::function<void()> m_closedAction;
};

}
