// Loads icons of the window system by address. The native window system
// keeps one from its start; the application loads its icons through it.
// GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/URI.h"
#include "korvo/gui/draw/Icon.h"

namespace korvo::gui {

class IIconFactory : public virtual IBase {
public:
    // Every icon at the system's small-icon size. CError when the address
    // names no icon that loads.
    virtual P<IIcon> loadIcon(const IURI* uri) = 0;
};

// Set while the native window system's package runs; null before and after.
extern P<IIconFactory> iconFactory;

}
