// The native window system's icon factory: icons by address, at the
// system's small-icon size.
//
//   winsysicon:<n>     icon n of the system image list of small icons
//   iconfile:...       an icon file; with an icon number (a fragment other
//                      than "-1"), that icon of the file
//   anything else      korvo::win32::loadIconFromURI ("winModRes",
//                      "winHandle" (a copy of the live icon), "file")
//
// GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/draw/IconFactory.h"

#include "winapi/comctl32.h"

namespace korvo::gui::win32 {

class CIconFactory : public CObject, public virtual IIconFactory {
public:
    // Finds the system image list of small icons.
    CIconFactory();

    // A new owned CIcon. CError "Error loading icon '%URI%'." when nothing
    // loads; CParseError for an index that is no decimal number.
    P<IIcon> loadIcon(const IURI* uri) override;

private:
    HICON loadHandle(const IURI& uri) const;

    HIMAGELIST m_systemIcons;
};

}
