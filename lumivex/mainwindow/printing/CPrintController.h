// The print controller over the general GUI library's printing: one page
// set-up (paper, margins, orientation, printer settings) kept for the whole
// run, not stored in the settings, and the picture to print. Printing and
// the preview each make their own printouts; the preview frame deletes its
// own. GUI thread only.
#pragma once

#include "lumivex/mainwindow/printing/PrintController.h"

#include "korvo/Object.h"

#include <wx/cmndata.h>

namespace lvx {

class CImagePrintout;

class CPrintController : public korvo::CObject, public IPrintController {
public:
    // The parent (may be null) must outlive the controller.
    explicit CPrintController(wxWindow* parent);

    void setImage(korvo::P<korvo::gui::IImage> picture, const korvo::String& name) override;
    void showPreview() override;
    void showPageSetup() override;
    void print() override;

    // The print data inside are what printing and the preview start from.
    wxPageSetupDialogData& getPageSetupData() { return m_pageSetup; }

private:
    class CPreview;
    class CPreviewFrame;

    CImagePrintout* newPrintout() const;

    wxWindow* m_parent;
    wxPageSetupDialogData m_pageSetup;
    korvo::P<korvo::gui::IImage> m_picture;
    korvo::String m_name = korvo::String::emptyUTF8();
};

}
