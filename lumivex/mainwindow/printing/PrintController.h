// Printing the main window's picture on one page, its print preview and
// the page set-up. The main window hands over the picture before each of
// the three commands. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/image/Image.h"

#include <functional>

class wxWindow;

namespace lvx {

class IPrintController : public virtual korvo::IBase {
public:
    // Keeps the picture (null: none) and its name, shown in the preview's
    // title. The orientation becomes landscape for a picture wider than
    // high and portrait otherwise, whatever the page set-up chose.
    virtual void setImage(korvo::P<korvo::gui::IImage> picture, const korvo::String& name) = 0;
    // Opens the preview frame and returns; the frame closes itself. Nothing
    // without a picture.
    virtual void showPreview() = 0;
    // Runs the page set-up dialog; its data are kept on OK only, for the
    // rest of the run.
    virtual void showPageSetup() = 0;
    // Runs the system's print dialog and prints the page; a cancel prints
    // nothing. Nothing without a picture. An error that stopped the page
    // from being drawn is thrown once the dialog and the printing are over.
    virtual void print() = 0;
    // Whether a window of the controller is open: the preview, the page
    // set-up or the print dialog. They hold the picture handed over.
    virtual bool isShowing() const = 0;
    // Called after each of those windows has closed (empty: nothing), once
    // the controller no longer counts it as open.
    virtual void setClosedAction(std::function<void()> action) = 0;
};

// The parent (may be null) owns the dialogs and the preview frame: the
// main window as the general GUI library sees it.
korvo::P<IPrintController> createPrintController(wxWindow* parent);

}
