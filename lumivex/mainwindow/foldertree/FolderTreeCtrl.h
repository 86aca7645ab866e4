// The folder tree's control: the library's tree control sorting the
// children of an item with the folder tree's order. Shell objects keep the
// order the shell listed them in and come first; file-system folders follow,
// by name ignoring case.
#pragma once

#include "lumivex/mainwindow/foldertree/FolderTreeController.h"

#include <wx/treectrl.h>

namespace lvx {

class CFolderTreeController::CMyTreeCtrl : public wxTreeCtrl {
public:
    CMyTreeCtrl() = default;
    // Buttons, hidden root, single selection; the name "treeCtrl".
    explicit CMyTreeCtrl(wxWindow* parent);

    int OnCompareItems(const wxTreeItemId& item1, const wxTreeItemId& item2) override;

private:
    wxDECLARE_DYNAMIC_CLASS(CMyTreeCtrl);
};

}
