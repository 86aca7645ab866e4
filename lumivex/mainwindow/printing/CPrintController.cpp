#include "lumivex/mainwindow/printing/CPrintController.h"

#include "lumivex/mainwindow/printing/ImagePrintout.h"
#include "lumivex/mainwindow/printing/PrintLayout.h"
#include "lumivex/util/XmlTools.h"

#include "korvo/StringLocalizer.h"

#include <wx/display.h>
#include <wx/printdlg.h>
#include <wx/prntbase.h>

#include <memory>

namespace lvx {

namespace {

// How much smaller than its parent the preview frame is, in each direction.
constexpr int previewInset = 32;

}

// The preview frame with a control bar of zoom and, when the preview can
// print, the print button; no page navigation, as there is one page.
class CPrintController::CPreviewFrame : public wxPreviewFrame {
public:
    using wxPreviewFrame::wxPreviewFrame;

    void CreateControlBar() override
    {
        long buttons = wxPREVIEW_ZOOM;
        if (m_printPreview->GetPrintoutForPrinting())
            buttons |= wxPREVIEW_PRINT;
        m_controlBar = new wxPreviewControlBar(m_printPreview, buttons, this, wxPoint(0, 0), wxSize(400, 40),
                                               wxTAB_TRAVERSAL, "panel");
        m_controlBar->CreateButtons();
    }
};

CPrintController::CPrintController(wxWindow* parent) : m_parent(parent)
{
}

void CPrintController::setImage(korvo::P<korvo::gui::IImage> picture, const korvo::String& name)
{
    m_picture = std::move(picture);
    m_name = name;
    if (m_picture)
        m_pageSetup.GetPrintData().SetOrientation(printOrientationFor(m_picture->getSize()));
}

CImagePrintout* CPrintController::newPrintout() const
{
    return new CImagePrintout(toWxString(m_name), m_picture, m_pageSetup);
}

void CPrintController::showPreview()
{
    if (!m_picture)
        return;
    const wxString title =
        toWxString(korvo::localize("lvx.printController.PreviewTitle", "Print Preview:")) + " " + toWxString(m_name);
    wxPrintDialogData printData(m_pageSetup.GetPrintData());
    auto* preview = new wxPrintPreview(newPrintout(), newPrintout(), &printData);
    if (!preview->IsOk()) {
        delete preview;
        return;
    }
    const wxSize outer = m_parent ? m_parent->GetSize() : wxDisplay(0U).GetClientArea().GetSize();
    auto* frame =
        new CPreviewFrame(preview, m_parent, title, wxDefaultPosition, outer - wxSize(previewInset, previewInset),
                          wxDEFAULT_FRAME_STYLE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT, "frame");
    frame->Centre(wxBOTH);
    frame->Initialize();
    frame->Show();
}

void CPrintController::showPageSetup()
{
    wxPageSetupDialog dialog(m_parent, &m_pageSetup);
    if (dialog.ShowModal() == wxID_OK)
        m_pageSetup = dialog.GetPageSetupDialogData();
}

void CPrintController::print()
{
    if (!m_picture)
        return;
    wxPrintDialogData printData(m_pageSetup.GetPrintData());
    wxPrinter printer(&printData);
    const std::unique_ptr<CImagePrintout> printout(newPrintout());
    printer.Print(m_parent, printout.get(), true);
    printout->rethrowFailure();
}

korvo::P<IPrintController> createPrintController(wxWindow* parent)
{
    return korvo::adopt<IPrintController>(new CPrintController(parent));
}

}
