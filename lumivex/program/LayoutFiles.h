// The skin's GUI descriptions: every file of the layout folder whose name
// ends with ".xml" but not ".inc.xml" (letter case as written), in the
// folder's order; included files are read only through their includes.
#pragma once

#include "korvo/URI.h"
#include "korvo/gui/builder/GUIBuilder.h"

namespace lvx {

// Sets the folder as the builder's base and loads its layout files.
void loadLayoutFiles(korvo::gui::IGUIBuilder& builder, korvo::IURI& layoutFolder);

}
