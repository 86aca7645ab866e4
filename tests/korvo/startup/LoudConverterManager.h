// A scan converter manager that says on stderr when it is released, for the
// death tests of the static set-up's order of release at exit.
#pragma once

#include "korvo/gui/image/ImageScanConverterManager.h"

#include <cstdio>

namespace korvotest {

class CLoudConverterManager : public korvo::gui::CImageScanConverterManager {
public:
    ~CLoudConverterManager() override { std::fputs("converter manager released\n", stderr); }
};

}
