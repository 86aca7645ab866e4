// What the folder tree keeps on each item but the hidden root.
#pragma once

#include "lumivex/mainwindow/foldertree/FolderTreeController.h"

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"

#include <cstdint>
#include <utility>
#include <wx/treebase.h>

namespace lvx {

class CFolderTreeController::CItemData : public wxTreeItemData {
public:
    explicit CItemData(korvo::P<korvo::IURI> itemURI) : uri(std::move(itemURI)) {}

    korvo::P<korvo::IURI> uri;
    // The children were read (also set for an object without subfolders).
    bool loaded = false;
    // The object's answer: it may hold folders (a camera's cannot).
    bool mayHaveSubFolders = true;
    korvo::String label;
    // The item and its parent are both "file" objects: sorted by name.
    bool sortByName = true;
    // Place among the folders of the parent's last reading.
    int32_t order = -1;
    // Marks the children a refresh found again.
    bool seen = false;
};

}
