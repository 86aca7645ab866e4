// The enhancement library as the program reaches it: loaded beside the test
// program through the Win32 layer, its objects made through its entry
// point, released when the object goes.
#pragma once

#include "lumivex/hdx4client/HDX4Objects.h"

namespace hdx4test {

inline hdx4::GetClassObjectFunction libraryEntryPoint()
{
    return hdx4::loadEntryPoint(hdx4::libraryName).getClassObject;
}

class HDX4Objects : public hdx4::CLibraryObjects {
public:
    HDX4Objects() : CLibraryObjects(libraryEntryPoint()) {}
};

}
