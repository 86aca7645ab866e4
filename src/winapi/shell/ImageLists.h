// The layer's table of image lists behind HIMAGELIST values.
#pragma once

#include "winapi/comctl32.h"
#include "winapi/linux.h"

#include <vector>

namespace winapi {

struct ImageListObject {
    int width = 0;
    int height = 0;
    // Each image's width and height are the list's.
    std::vector<IconImage> images;
    // The shell's system list, which ImageList_Destroy leaves alone.
    bool system = false;
};

// Null with ERROR_NO_SYSTEM_RESOURCES when the handles are used up.
HIMAGELIST addImageList(ImageListObject list);

}
