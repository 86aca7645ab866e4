// The skin the program starts with: the user's stored choice when it is
// installed, else the installation's default, else the first skin of the
// list. With no choice of the user's and more than one skin, the user is
// asked at start. Every step is logged on the channel "lvx".
#pragma once

#include "korvo/String.h"

#include <functional>

namespace lvx {

class CSkinInfoList;

struct SStartSkin {
    // The folder name of the skin to start with.
    korvo::String folderName;
    // The skin dialog opens before the main window.
    bool askUser = false;
};

// CError "No skins were found." (key "lvx.noSkins") for an empty list.
// readDefaultSkin is asked only when the stored name is unusable.
SStartSkin chooseStartSkin(const CSkinInfoList& skins, const korvo::String& storedName,
                           const std::function<korvo::String()>& readDefaultSkin);

}
