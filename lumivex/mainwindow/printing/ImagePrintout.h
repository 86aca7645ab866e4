// The printout of one picture on one page, for printing and for the print
// preview: the picture scaled to fit inside the page set-up's margins and
// centred on the whole page. The printout keeps the picture and a copy of
// the page set-up data taken when it is made; each page drawn makes its
// image anew. An error while a page is drawn must not pass through the
// printing library's C code: the printout keeps it for its owner to throw
// once the library has returned. GUI thread only.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/image/Image.h"

#include <exception>
#include <wx/cmndata.h>
#include <wx/image.h>
#include <wx/print.h>

namespace lvx {

class CImagePrintout : public wxPrintout {
public:
    // A null picture prints nothing.
    CImagePrintout(const wxString& title, korvo::P<korvo::gui::IImage> picture,
                   const wxPageSetupDialogData& pageSetup);

    // Page 1 only; the first page is 0 in a preview and 1 when printing.
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

    // The image of the page drawn last (invalid before).
    const wxImage& getPreparedImage() const { return m_preparedImage; }
    // Throws the error that ended the drawing of a page, if any.
    void rethrowFailure() const;

private:
    // Makes the image of the page and sets the device context's user scale
    // to the reduction step; false when there is nothing to draw.
    bool preparePage(wxDC& dc);

    korvo::P<korvo::gui::IImage> m_picture;
    wxPageSetupDialogData m_pageSetup;
    wxImage m_preparedImage;
    std::exception_ptr m_failure;
};

}
