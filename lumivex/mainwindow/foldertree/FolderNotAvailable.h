// A folder that went away after it was listed: the folder tree and the main
// window say so in the same box, rather than pass on the shell's own words
// for a path it cannot find.
#pragma once

#include "korvo/URI.h"

namespace korvo::gui {
class IWindow;
}

namespace lvx {

// A folder of the disk that is no longer there.
bool isVanishedFolder(const korvo::IURI& folder);
// The "Folder not available" box naming the folder, over the owner (which
// may be null).
void showFolderNotAvailable(korvo::gui::IWindow* owner, const korvo::IURI& folder);
// The box for the folder of the file (which may be null) when that folder
// went away: nothing can be read or written there. False, and no box, while
// the folder is there.
bool toldFolderOfFileGone(korvo::gui::IWindow* owner, const korvo::IURI* file);

}
