/*
 * Runs the print preview, the page set-up dialog and the print dialog, and reports when each has
 * closed. All three start from m_pageSetup, whose orientation setImage adjusts to the picture, and
 * newPrintout hands that set-up and the picture to each printout. The two modal dialogs go through
 * runDialog, which counts them; the preview outlives the call that opens it and is followed by a
 * weak reference and its close event. Both ways update this state before they call the closed
 * action, so isShowing no longer counts the window by then.
 */
#include "lumivex/mainwindow/printing/CPrintController.h"

#include "lumivex/mainwindow/printing/ImagePrintout.h"
#include "lumivex/mainwindow/printing/PrintLayout.h"
#include "lumivex/util/XmlTools.h"

#include "korvo/StringLocalizer.h"
#include "winapi/linux.h"

#include <wx/display.h>
#include <wx/printdlg.h>
#include <wx/prntbase.h>

#include <memory>

namespace lvx {

namespace {

// How much smaller than its parent the preview frame is, in each direction.
constexpr int previewInset = 32;

wxString localizedText(const char* key, const char* defaultText)
{
    return toWxString(korvo::localize(korvo::String::fromLatin1(key), korvo::String::fromLatin1(defaultText)));
}

void setToolTip(wxWindow& bar, int id, const char* key, const char* defaultText)
{
    // A button that the bar does not have is skipped, which lets CreateControlBar name the print
    // button even when the preview cannot print.
    if (wxWindow* button = bar.FindWindow(id))
        button->SetToolTip(localizedText(key, defaultText));
}

}

// The preview's status line says which page shows in the language in use:
// the library's own text is English.
class CPrintController::CPreview : public wxPrintPreview {
public:
    using wxPrintPreview::wxPrintPreview;

    // Where the preview renders the page (in its idle time), after which the
    // library has written its text.
    bool UpdatePageRendering() override
    {
        // The base class has to run first: it writes its own status text while rendering, which
        // would otherwise replace the one set below.
        if (!wxPrintPreview::UpdatePageRendering())
            return false;
        if (wxFrame* frame = GetFrame()) {
            wxString text = localizedText("lvx.printController.PageOfPages", "Page %PAGE% of %PAGES%");
            // Placeholders let a translation put the numbers in any order. This replacement leaves
            // "%PAGES%" alone, because an S stands there where "%PAGE%" has its closing percent
            // sign. The default text becomes "Page 1 of 1".
            text.Replace("%PAGE%", wxString::Format("%d", GetCurrentPage()));
            text.Replace("%PAGES%", wxString::Format("%d", GetMaxPage()));
            frame->SetStatusText(text);
        }
        return true;
    }
};

// The preview frame with a control bar of zoom and, when the preview can
// print, the print button; no page navigation, as there is one page. Its
// texts are the language pack's; it takes the keyboard when it shows, so
// that Escape closes it.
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
        // Creates the buttons, so the lookups by id below must come after it.
        m_controlBar->CreateButtons();
        if (wxWindow* close = m_controlBar->FindWindow(wxID_PREVIEW_CLOSE))
            close->SetLabel(localizedText("lvx.printController.CloseButton", "&Close"));
        setToolTip(*m_controlBar, wxID_PREVIEW_PRINT, "lvx.printController.PrintButton", "Print");
        setToolTip(*m_controlBar, wxID_PREVIEW_ZOOM_OUT, "lvx.printController.ZoomOutButton", "Zoom Out");
        setToolTip(*m_controlBar, wxID_PREVIEW_ZOOM_IN, "lvx.printController.ZoomInButton", "Zoom In");
    }
};

CPrintController::CPrintController(wxWindow* parent) : m_parent(parent)
{
}

CPrintController::~CPrintController()
{
    // The frame can outlive the controller and its binding holds a bare pointer to this object, so
    // a later close would call into a destroyed controller.
    if (m_preview)
        m_preview->Unbind(wxEVT_CLOSE_WINDOW, &CPrintController::onPreviewClosing, this);
}

bool CPrintController::isShowing() const
{
    // The weak reference also clears itself when the frame is destroyed without a close event, for
    // instance together with its parent.
    return m_preview || m_runningDialogs > 0;
}

void CPrintController::setClosedAction(std::function<void()> action)
{
    m_closedAction = std::move(action);
}

template <class Run>
void CPrintController::runDialog(const Run& run)
{
    // A count rather than a flag, so that the end of one dialog does not hide another that is
    // still running.
    ++m_runningDialogs;
    try {
        run();
    } catch (...) {
        --m_runningDialogs;
        // The closed action runs on failure too, so whoever waits for the dialog to end is told
        // before the error travels on.
        if (m_closedAction)
            m_closedAction();
        throw;
    }
    --m_runningDialogs;
    if (m_closedAction)
        m_closedAction();
}

void CPrintController::onPreviewClosing(wxCloseEvent& event)
{
    // The library's own handler destroys the frame after this one.
    event.Skip();
    if (m_preview && event.GetEventObject() == m_preview.get()) {
        // Cleared before the action runs, so that isShowing is already false for the preview and
        // the action may open a new one.
        m_preview = nullptr;
        if (m_closedAction)
            m_closedAction();
    }
}

void CPrintController::setImage(korvo::P<korvo::gui::IImage> picture, const korvo::String& name)
{
    m_picture = std::move(picture);
    m_name = name;
    // Without a picture the orientation set last stays.
    if (m_picture)
        m_pageSetup.GetPrintData().SetOrientation(printOrientationFor(m_picture->getSize()));
}

CImagePrintout* CPrintController::newPrintout() const
{
    // The caller takes ownership: print holds the printout in a unique_ptr, while showPreview
    // passes it to the preview object, which deletes it.
    return new CImagePrintout(toWxString(m_name), m_picture, m_pageSetup);
}

void CPrintController::showPreview()
{
    if (!m_picture)
        return;
    const wxString title =
        toWxString(korvo::localize("lvx.printController.PreviewTitle", "Print Preview:")) + " " + toWxString(m_name);
    wxPrintDialogData printData(m_pageSetup.GetPrintData());
    // The first printout draws the preview, the second is for printing from it. The second one
    // also makes CreateControlBar add the print button.
    auto* preview = new CPreview(newPrintout(), newPrintout(), &printData);
    if (!preview->IsOk()) {
        // No frame owns the preview yet, so it is deleted here, and its two printouts go with it.
        delete preview;
        return;
    }
    // A parent of 1280 x 800 gives a frame of 1248 x 768. Without a parent the first display's
    // client area is the measure.
    const wxSize outer = m_parent ? m_parent->GetSize() : wxDisplay(0U).GetClientArea().GetSize();
    auto* frame =
        new CPreviewFrame(preview, m_parent, title, wxDefaultPosition, outer - wxSize(previewInset, previewInset),
                          wxDEFAULT_FRAME_STYLE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT, "frame");
    frame->Centre(wxBOTH);
    // Builds the canvas and, through CreateControlBar above, the buttons; it has to come before
    // Show.
    frame->Initialize();
    frame->Bind(wxEVT_CLOSE_WINDOW, &CPrintController::onPreviewClosing, this);
    m_preview = frame;
    frame->Show();
    winapi::presentForeignWindow(frame->GetHandle());
}

void CPrintController::showPageSetup()
{
    runDialog([this] {
        // Local to the callback, so the dialog is gone before runDialog calls the closed action.
        wxPageSetupDialog dialog(m_parent, &m_pageSetup);
        if (dialog.ShowModal() == wxID_OK)
            m_pageSetup = dialog.GetPageSetupDialogData();
    });
}

void CPrintController::print()
{
    if (!m_picture)
        return;
    // A copy: what the user picks in the print dialog does not flow back into m_pageSetup.
    wxPrintDialogData printData(m_pageSetup.GetPrintData());
    wxPrinter printer(&printData);
    const std::unique_ptr<CImagePrintout> printout(newPrintout());
    runDialog([&] { printer.Print(m_parent, printout.get(), true); });
    // Comes after runDialog, so the dialog count is down and the closed action has run before a
    // drawing error leaves this method.
    printout->rethrowFailure();
}

korvo::P<IPrintController> createPrintController(wxWindow* parent)
{
    return korvo::adopt<IPrintController>(new CPrintController(parent));
}

}
