// The application's pictures by id ("images/imageDisplayBorder", say): a
// picture of the skin in use wins over one of the program folder, and every
// answer, also "none", is kept for the rest of the run. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/gui/image/Image.h"

namespace lvx {

class CNamedImages : public korvo::CObject {
public:
    CNamedImages(korvo::P<korvo::IURI> programFolder, korvo::P<korvo::IURI> skinFolder);

    // Looks in the program folder for "images/" + id and in the skin folder
    // for id, each with ".png", ".jpeg", ".tga" and ".jng" in this order;
    // null, with a warning on the channel "lvx", when neither has the
    // picture. A file that is there but does not load throws the loader's
    // error.
    korvo::P<korvo::gui::IImage> findImage(const korvo::String& id);
    // As findImage, but CError "The image with the id '%ID%' was not found."
    // instead of null.
    korvo::P<korvo::gui::IImage> getImage(const korvo::String& id);

private:
    korvo::P<korvo::gui::IImage> loadFirstOf(const korvo::String& path, const korvo::IURI& folder);

    korvo::P<korvo::IURI> m_programFolder;
    korvo::P<korvo::IURI> m_skinFolder;
    korvo::TSimpleHashTable<korvo::String, korvo::P<korvo::gui::IImage>> m_cache{0.8, 2.0};
};

}
