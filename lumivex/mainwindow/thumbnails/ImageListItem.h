// One entry of the thumbnail list: the thumbnail (null until it arrives),
// the caption, the owner's object for the entry (the picture's URI) and
// the entry's place in the list's canvas, set by the layout (zero until
// the first layout).
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/image/Image.h"

#include <utility>

namespace lvx {

class CImageListItem : public korvo::CObject {
public:
    CImageListItem(korvo::String caption, korvo::P<korvo::IBase> owned)
        : text(std::move(caption))
        , object(std::move(owned))
    {
    }

    korvo::P<korvo::gui::IImage> image;
    korvo::String text;
    korvo::P<korvo::IBase> object;
    korvo::CRect rectangle;
};

}
