// The folder-selection dialog of the application's commands.
#pragma once

#include "korvo/gui/window/FolderDialog.h"

namespace lvx {

// A new, unshown dialog from the window system's folder-dialog factory,
// with the text above its folder tree (null: none). CError while no
// factory is there.
korvo::P<korvo::gui::IFolderDialog> createFolderDialog(const korvo::String& text);

}
