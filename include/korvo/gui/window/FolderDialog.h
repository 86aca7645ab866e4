// Choosing a folder. A window system offers a folder-dialog factory under
// "korvo.gui.FolderDialogFactory"; its package keeps it in
// folderDialogFactory while it runs. GUI thread only; showing a dialog runs
// a modal loop.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"

namespace korvo::gui {

class IWindow;

class IFolderDialog : public virtual IBase {
public:
    // The window over which the dialog appears, without a reference (one
    // held before is released); may be null.
    virtual void setOwnerFrail(IWindow* owner) = 0;
    // The owner with a reference.
    virtual void setOwner(IWindow* owner) = 0;
    virtual IWindow* getOwner() = 0;
    // The text shown above the folder tree.
    virtual void setTitle(const String& title) = 0;
    virtual String getTitle() = 0;
    // Copied; the folder at which the dialog opens.
    virtual void setFolder(const IURI* folder) = 0;
    // The kept folder; after a successful show the chosen one.
    virtual P<IURI> getFolder() = 0;
    // True when the user chose a folder; otherwise nothing changes.
    virtual bool show() = 0;
};

class IFolderDialogFactory : public virtual IBase {
public:
    // A new, unshown dialog with the text above its folder tree.
    virtual P<IFolderDialog> createFolderDialog(const String& text) = 0;
};

// Set while the window system's package runs; null before and after.
extern P<IFolderDialogFactory> folderDialogFactory;

}
