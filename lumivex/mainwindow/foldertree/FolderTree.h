// The main window's folder pane: a tree of the file-system manager's
// top-level objects (the desktop, the cameras) and, below each, the folders
// the shell shows inside it, read the first time an item is opened or
// selected. GUI thread only.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/URI.h"
#include "korvo/gui/window/Window.h"

namespace lvx {

class IFolderTreeController : public virtual korvo::IBase {
public:
    // Reads the opened levels again (new folders in place, vanished ones
    // gone) and forgets the children of the closed ones; a closed folder
    // that was read is read again, so that it shows a button only when it
    // has subfolders now. File-system errors reach the caller.
    virtual void refresh() = 0;
    // The selected item's own URI; null when nothing is selected, there is
    // no tree control, or, without `anyScheme`, its scheme is not "file".
    virtual korvo::P<korvo::IURI> getSelectedURI(bool anyScheme) = 0;
    // Opens every level down to the folder and selects it; null clears the
    // selection. False when there is no tree control or the folder is not
    // found; file-system errors reach the caller.
    virtual bool selectURI(const korvo::IURI* uri) = 0;
    // Called with the controller after every selection change.
    virtual korvo::CCallbackRecord*& getSelectionCallbacks() = 0;
};

// Makes the folder tree as a child of `parent`, in its own layout group,
// with the parent's colours (white and black when it has none).
korvo::P<IFolderTreeController> createFolderTree(korvo::gui::IWindow* parent);

}
