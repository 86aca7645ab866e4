/*
 * Draws the picture on the page that the printing library asks for. OnPrintPage lets preparePage
 * gather the page's measures, get a plan from planPrintImage, make the reduced image and set the
 * device context's scale; it then reads that scale back to centre the bitmap. Errors are stored in
 * m_failure instead of leaving the callback, and the owner collects them with rethrowFailure.
 */
#include "lumivex/mainwindow/printing/ImagePrintout.h"

#include "lumivex/mainwindow/printing/PrintImage.h"
#include "lumivex/mainwindow/printing/PrintLayout.h"

#include "korvo/System.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

namespace lvx {

namespace {

korvo::CSize sizeOf(const wxSize& size)
{
    return {size.x, size.y};
}

// 0 when the system service is not there to ask.
uint64_t totalPhysicalMemory()
{
    if (!korvo::ISystem::global)
        return 0;
    korvo::SMemoryInfo memory;
    korvo::ISystem::global->getMemoryInfo(memory);
    return memory.totalPhysical;
}

}

CImagePrintout::CImagePrintout(const wxString& title, korvo::P<korvo::gui::IImage> picture,
                               const wxPageSetupDialogData& pageSetup)
    : wxPrintout(title)
    , m_picture(std::move(picture))
    , m_pageSetup(pageSetup)
{
}

void CImagePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = IsPreview() ? 0 : 1;
    *maxPage = 1;
    *pageFrom = 1;
    *pageTo = 1;
}

// Uses m_picture without a check, so the caller must have ruled out null.
bool CImagePrintout::preparePage(wxDC& dc)
{
    SPrintPage page;
    int width = 0;
    int height = 0;
    GetPageSizePixels(&width, &height);
    page.pageSizePixels = {width, height};
    GetPageSizeMM(&width, &height);
    page.pageSizeMillimetres = {width, height};
    page.paperSizePixels = sizeOf(GetPaperRectPixels().GetSize());
    // In a preview this differs from the page's pixel size, and computePrintScale uses the ratio
    // of the two.
    page.dcSize = sizeOf(dc.GetSize());
    const wxPoint topLeft = m_pageSetup.GetMarginTopLeft();
    const wxPoint bottomRight = m_pageSetup.GetMarginBottomRight();
    page.marginTopLeftMillimetres = {topLeft.x, topLeft.y};
    page.marginBottomRightMillimetres = {bottomRight.x, bottomRight.y};

    const std::optional<SPrintImagePlan> plan = planPrintImage(page, m_picture->getSize(), totalPhysicalMemory());
    if (!plan)
        return false;
    m_preparedImage = makePrintImage(*m_picture, plan->imageSize);
    // Undoes the reduction while drawing: with a step of 3 the image has a third of the final size
    // and each of its pixels covers 3 x 3 device units.
    dc.SetUserScale(plan->reduction, plan->reduction);
    return true;
}

bool CImagePrintout::OnPrintPage(int)
{
    wxDC* dc = GetDC();
    if (!dc || !m_picture)
        return true;
    try {
        // Nothing fits on the page, so it stays blank; true lets the job go on, whereas false
        // would end it.
        if (!preparePage(*dc))
            return true;
        const wxBitmap bitmap(m_preparedImage);
        double scaleX = 1;
        double scaleY = 1;
        dc->GetUserScale(&scaleX, &scaleY);
        const korvo::CPoint position =
            centredBitmapPosition(sizeOf(dc->GetSize()), scaleX, scaleY, {bitmap.GetWidth(), bitmap.GetHeight()});
        dc->DrawBitmap(bitmap, position.x, position.y, false);
        return true;
    } catch (...) {
        m_failure = std::current_exception();
        return false;
    }
}

void CImagePrintout::rethrowFailure() const
{
    // The error is kept after the throw, so a second call throws it again.
    if (m_failure)
        std::rethrow_exception(m_failure);
}

}
